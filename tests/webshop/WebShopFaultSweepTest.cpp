#include "WebShopProgramSupport.h"

#include "FaultSweep.h"
#include "Invoice.h"
#include "InvoiceSync.h"
#include "InvoiceXML.h"
#include "InvoiceXMLTestSupport.h"
#include "Product.h"
#include "ProductParser.h"
#include "ProductSync.h"
#include "WebShopId.h"
#include "XMLBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::Plugin::WebShop::API::InvoiceSync;
using Korvane::Plugin::WebShop::API::ProductSync;
using Korvane::Plugin::WebShop::Entity::WebShopId;

namespace {

// Two orders of the shop, their buyers saved with them.
std::string twoOrders() {
  std::string body = "<szamlak xmlns=\"" + std::string(Korvane::InvoiceXML::NAMESPACE) + "\" partnertment=\"1\">";
  for (const char* id : {"S-1", "S-2"}) {
    Invoice document(0);
    fillDocument(document);
    document.buyer->name = FX::FXString("Vevő ") + id;
    std::string xml = str(document.getXML());
    xml = xml.substr(xml.find("<szamla "));
    xml.insert(xml.find("</szamlainfo>"), std::string("<w:Id xmlns:w=\"urn:korvane:webshop\">") + id + "</w:Id>");
    body += xml;
  }
  return body + "</szamlak>";
}

class WebShopFaultSweepTest : public WebShopProgramTest {
protected:
  void SetUp() override {
    WebShopProgramTest::SetUp();
    if (IsSkipped()) return;
    startShop();
    sql(COMPANIES);
    // No kind announced: the requests made for the sweep send nothing.
    shop->announce({});
    ASSERT_TRUE(login());
  }
};

}

// The import of two orders is one unit: a refused insert into any table it
// writes leaves nothing of it, and the next download saves each order once.
// (The statement-by-statement sweep cannot cover it while the document's
// look-ups of its references take a failed query for "not found".)
TEST_F(WebShopFaultSweepTest, ImportingOrdersIsOneUnit) {
  shop->announce({"Order"});
  ASSERT_TRUE(login());
  const char* const COUNTS = "select (select count(*) from t_partner) || '/' || (select count(*) from t_invoice) || "
                             "'/' || (select count(*) from t_webshopinvoice) || '/' || (select count(*) from "
                             "t_webshopstate where entity='Order')";
  const std::string before = query(COUNTS);
  for (const char* table : {"t_partner", "t_invoice", "t_invoiceitem", "t_webshopinvoice", "t_webshopstate"}) {
    SCOPED_TRACE(table);
    sql(std::string("create trigger refuse after insert on ") + table + " begin select raise(abort, 'tele'); end;");
    HttpResponse orders;
    orders.body = twoOrders();
    shop->answerNext("orders/", orders);
    ScriptedAnswers refused;
    InvoiceSync sync(container()->getSession(), nullptr);
    ASSERT_EQ(1u, refused.asked.size());
    EXPECT_EQ("A megrendeléseket nem sikerült menteni, egyik sem került mentésre.", refused.asked[0].text);
    EXPECT_EQ(before, query(COUNTS));
    sql("drop trigger refuse;");
  }
  HttpResponse orders;
  orders.body = twoOrders();
  shop->answerNext("orders/", orders);
  InvoiceSync retry(container()->getSession(), nullptr);
  EXPECT_EQ("S-1,S-2", query("select group_concat(webshopid) from (select webshopid from t_webshopinvoice order by 1)"));
}

// A document's save with its shop id.
TEST_F(WebShopFaultSweepTest, SavingADocumentWithItsShopId) {
  std::unique_ptr<Invoice> document;
  FaultSweep sweep(db());
  const FaultSweep::Result result = sweep.run({[&] {
                                                 document.reset(new Invoice(0));
                                                 document->setStatus(Invoice::OPEN_INVOICE);
                                                 document->setPayment("Átutalás");
                                                 document->init(db());
                                                 document->loadInvoice(db());
                                                 document->buyer->setId(2);
                                                 document->buyer->name = "Vevő Bt.";
                                                 document->addMiscData(WebShopId::KEY,
                                                                       new WebShopId(document.get(), "S-9", 0));
                                                 document->calculate();
                                               },
                                               [&] { return document->store(db()); },
                                               [&] { return savedState(*document); }});
  EXPECT_EQ(1u, result.clean.at("t_webshopinvoice").size());
}

// The shop ids of a product answer: every row of the answer or none.
TEST_F(WebShopFaultSweepTest, SavingTheShopIdsOfAProductAnswer) {
  sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
      "(1, 1, 'Csavar', 9, 15, 100, 1), (2, 1, 'Anya', 9, 15, 50, 1);"
      "insert into t_webshopproduct (webshopid, t_product_1) values ('régi', 2);");
  // The answer as the shop sends it back: the products with their ids in the shop.
  XMLBuilder::Document answer;
  {
    Korvane::ProductList sent;
    for (int id : {1, 2}) {
      Korvane::Product* product = new Korvane::Product(id);
      product->load(db());
      product->addMiscData(WebShopId::KEY, new WebShopId(product, ("W-" + std::to_string(id)).c_str(), 0));
      sent.append(product);
    }
    sent.toXml(&program.app(), answer.createDocumentElement("Products"));
  }
  const std::string body = str(answer.getXML());
  std::unique_ptr<Korvane::ProductList> read;
  FaultSweep sweep(db());
  const FaultSweep::Result result = sweep.run({[&] {
                                                 read.reset(new Korvane::ProductList);
                                                 std::unique_ptr<Korvane::ProductListParser> parser(
                                                     read->getParser(&program.app()));
                                                 ASSERT_TRUE(XMLHelper::parseWithSAX(body, parser.get()));
                                                 ASSERT_EQ(2, read->no());
                                               },
                                               [&] { return ProductSync::saveAnswer(db(), *read); },
                                               {}});
  EXPECT_LT(0u, result.fired);
  // The old id updated, the new one inserted.
  const std::vector<std::string>& rows = result.clean.at("t_webshopproduct");
  ASSERT_EQ(2u, rows.size());
  std::string all;
  for (const std::string& row : rows) all += row + ";";
  EXPECT_NE(std::string::npos, all.find("W-1")) << all;
  EXPECT_NE(std::string::npos, all.find("W-2")) << all;
  EXPECT_EQ(std::string::npos, all.find("régi")) << all;
}
