#include "NavTestSupport.h"

#include "Invoice.h"
#include "InvoiceItem.h"
#include "NAVInvoiceModel.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::NAV::Reply;
namespace Store = Korvane::Plugin::NAVInvoice::Model;

namespace {

class NavInvoiceCycle : public NavTestOn<InvoiceDatabaseTest> {
protected:
  void SetUp() override {
    NavTestOn<InvoiceDatabaseTest>::SetUp();
    companies();
    sql("update t_settings set value='SZ-2024/.:N:.' where name='ReferenceFormat';");
    Store::initDb(db);
  }

  // A new outgoing invoice to partner 2 of two lines with accented names.
  std::unique_ptr<Invoice> draft() {
    std::unique_ptr<Invoice> document(new Invoice(0));
    document->setStatus(Invoice::OPEN_INVOICE);
    document->setPayment("Átutalás");
    document->init(db);
    document->loadInvoice(db);
    document->loadInvoiceItems(db);
    document->buyer->setId(2);
    document->buyer->name = "Vevő Bt.";
    addLine(*document, 0, "Árvíztűrő tükörfúrógép", "8467", "db", "2", "15000", "27%");
    addLine(*document, 0, "Őrzés és szállítás", "", "óra", "3", "4500.50", "27%");
    return document;
  }

  // Raises the status to its issued form and stores the document.
  void issue(Invoice& document) {
    document.calculate();
    document.setStatus(Invoice::getStatus4Save(document.status));
    ASSERT_TRUE(document.store(db));
  }

  // Copies the base as a new document: its own id is reset to 0 and baseInvoiceId ties it to the
  // base. Each quantity is multiplied by the factor, so the draft's lines of 2 and 3 become -1 and
  // -1.5 with "-0.5", and -2 and -3 with "-1".
  std::unique_ptr<Invoice> modification(const Invoice& base, Invoice::STATUS_TYPE status, const char* factor) {
    std::unique_ptr<Invoice> made(new Invoice(base, status));
    made->setId(0);
    made->baseInvoiceId = base.getId();
    for (FX::FXint i = 0; i < made->items.no(); i++) made->items[i]->setQuantity(made->items[i]->quantity * dec(factor));
    return made;
  }
};

TEST_F(NavInvoiceCycle, AnInvoiceItsCorrectionAndItsStornoAreReportedAndDone) {
  std::unique_ptr<Invoice> invoice = draft();
  issue(*invoice);
  std::unique_ptr<Invoice> correction = modification(*invoice, Invoice::OPEN_CORRECTION, "-0.5");
  issue(*correction);
  // Made from the invoice and not from the correction, so both are modifications of one base and
  // are expected to carry the indexes 1 and 2.
  std::unique_ptr<Invoice> storno = modification(*invoice, Invoice::OPEN_STORNO, "-1");
  issue(*storno);

  auto nav = client();
  ASSERT_EQ(200, nav->ping().first);
  const struct {
    int id;
    const char* operation;
    const char* modificationIndex;
  } sendings[] = {
      {invoice->getId(), "CREATE", "(none)"},
      {correction->getId(), "MODIFY", "1"},
      {storno->getId(), "STORNO", "2"},
  };
  std::vector<std::string> sent;
  service->statuses({"RECEIVED", "PROCESSING", "DONE"});
  for (const auto& sending : sendings) {
    const FX::FXString xml = Store::getXMLStringForInvoice(db, sending.id);
    sent.push_back(str(xml));
    EXPECT_EQ(sending.modificationIndex, textOf(sent.back(), "modificationIndex")) << sending.operation;
    FX::FXString transaction;
    ASSERT_EQ(200, nav->sendInvoice(xml, sending.operation, transaction).first) << sending.operation;
    EXPECT_EQ(service->transactionIds().back(), str(transaction));
    FX::FXString status;
    for (int poll = 0; poll < 5 && status != "DONE"; poll++) {
      // Emptied so that the loop can end only on a status that this poll delivered.
      status.clear();
      ASSERT_EQ(200, nav->checkStatus(transaction, status).first);
    }
    EXPECT_EQ("DONE", str(status)) << sending.operation;
  }
  EXPECT_TRUE(service->rejections().empty());
  EXPECT_EQ(std::string::npos, sent[0].find("<?xml"));
  // A search backwards from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(0u, sent[0].rfind("<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/2.0/data\">", 0));
  EXPECT_NE(std::string::npos, sent[0].find("Árvíztűrő tükörfúrógép"));

  std::vector<std::string> operations;
  std::vector<std::string> data;
  const std::vector<std::string> bodies = service->bodies();
  for (const std::string& body : bodies) {
    const ElementList elements = readElements(body);
    if (elements.at(0).first != "ManageInvoiceRequest") continue;
    // The outer invoiceOperation comes first and holds only elements; the inner one, at position
    // 1, has the operation's text.
    operations.push_back(textsOf(elements, "invoiceOperation").at(1));
    data.push_back(unbase64(textOf(elements, "invoiceData")));
  }
  EXPECT_EQ((std::vector<std::string>{"CREATE", "MODIFY", "STORNO"}), operations);
  EXPECT_EQ(sent, data);
  // Counts every request, so an extra or missing round trip shows even when all results are right.
  EXPECT_EQ(17u, bodies.size());

  // Kept last so that the checks above have run before this can end the test.
  SKIP_WITHOUT_SCHEMAS();
  EXPECT_EQ("", schemaErrors(bodies, "invoiceApi.xsd"));
  EXPECT_EQ("", schemaErrors(data, "invoiceData.xsd"));
}

}
