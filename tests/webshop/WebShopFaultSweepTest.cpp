#include "WebShopProgramSupport.h"

#include "FaultSweep.h"
#include "Invoice.h"
#include "InvoiceSync.h"
#include "InvoiceXML.h"
#include "InvoiceXMLTestSupport.h"
#include "WebShopId.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::Plugin::WebShop::API::InvoiceSync;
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
