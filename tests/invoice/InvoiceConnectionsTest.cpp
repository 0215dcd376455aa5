/*
 * Checks what an invoice learns about the documents made from it, how a document is found by its
 * number, and what an advance line starts with. The tests store documents that point back to
 * document 1 or to its lines, then load the connected information and compare counts and flags.
 * Issued and draft statuses are mixed on purpose, because drafts must not count.
 */
#include "Invoice.h"
#include "InvoiceTestSupport.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

class InvoiceConnectionsTest : public InvoiceDatabaseTest {
protected:
  // What loading a stored document fills in about the documents made from it.
  std::unique_ptr<Invoice> connected(int id, Invoice::STATUS_TYPE status, const char* net = "0") {
    std::unique_ptr<Invoice> document(new Invoice(id));
    document->setStatus(status);
    document->value = dec(net);
    document->loadConnectedInvoiceInfo(db);
    return document;
  }
};

// Document 5 is a draft and is left out, which makes two corrections. Document 8 is the storno of
// correction 2, not of invoice 1, so it sets correctionHasStorno but does not raise the storno
// count.
TEST_F(InvoiceConnectionsTest, TheDocumentsMadeFromOneAreCountedByIssuedStatus) {
  document(1, 151);
  document(2, 153, "t_invoice_1=1");
  document(3, 153, "t_invoice_1=1");
  document(4, 152, "t_invoice_1=1");
  document(5, 103, "t_invoice_1=1");
  document(6, 154, "t_invoice_1=1");
  document(7, 151, "t_invoice_1=1");
  document(8, 152, "t_invoice_1=2");
  std::unique_ptr<Invoice> invoice = connected(1, Invoice::INVOICE);
  EXPECT_EQ(2, invoice->correctionCount);
  EXPECT_EQ(1, invoice->stornoCount);
  EXPECT_EQ(1, invoice->advanceCount);
  EXPECT_EQ(1, invoice->invoiceCount);
  EXPECT_TRUE(invoice->correctionHasStorno);
  EXPECT_FALSE(invoice->advanceUntouched);
  EXPECT_EQ(0, invoice->deliveryToRevoke);
  std::unique_ptr<Invoice> correction = connected(2, Invoice::CORRECTION);
  EXPECT_EQ(1, correction->stornoCount);
  EXPECT_FALSE(correction->correctionHasStorno);
}

TEST_F(InvoiceConnectionsTest, AnAdvanceInvoiceIsUntouchedWhileItsWholeAmountIsUsable) {
  document(1, 154);
  sql("insert into t_advance (t_invoice_1, value) values (1, 100.50);");
  EXPECT_TRUE(connected(1, Invoice::ADVANCE, "100.50")->advanceUntouched);
  sql("update t_advance set value=100.00;");
  EXPECT_FALSE(connected(1, Invoice::ADVANCE, "100.50")->advanceUntouched);
  // Only an issued advance invoice can be untouched.
  sql("update t_advance set value=100.50;");
  EXPECT_FALSE(connected(1, Invoice::OPEN_ADVANCE, "100.50")->advanceUntouched);
  sql("delete from t_advance;");
  // Without a row the usable amount counts as 0, which differs from 100.50 but equals the whole
  // amount of an empty advance.
  EXPECT_FALSE(connected(1, Invoice::ADVANCE, "100.50")->advanceUntouched);
  EXPECT_TRUE(connected(1, Invoice::ADVANCE, "0")->advanceUntouched);
}

TEST_F(InvoiceConnectionsTest, ADeliveryNoteCountsTheLinesThatIssuedDocumentsTookOver) {
  document(1, 451);
  line(11, 1, "quantity=10");
  line(12, 1, "quantity=5");
  line(13, 1, "quantity=1");
  document(2, 151);
  line(21, 2, "t_invoiceitem_1=11, quantity=4");
  document(3, 101);
  line(31, 3, "t_invoiceitem_1=12, quantity=5");
  document(4, 152);
  line(41, 4, "t_invoiceitem_1=13, quantity=-1");
  document(5, 151);
  line(51, 5, "t_invoiceitem_1=13, quantity=1");
  // Line 11 is on an issued invoice; 12 only on a draft; 13 was invoiced and stornoed.
  EXPECT_EQ(1, connected(1, Invoice::DELIVERY)->deliveryToRevoke);
  EXPECT_EQ(0, connected(1, Invoice::OPEN_DELIVERY)->deliveryToRevoke);
}

TEST_F(InvoiceConnectionsTest, AnIncomingDeliveryNoteCountsOnlyIssuedIncomingInvoices) {
  document(1, 252);
  line(11, 1, "quantity=10");
  line(12, 1, "quantity=3");
  document(2, 251);
  line(21, 2, "t_invoiceitem_1=11, quantity=10");
  document(3, 201);
  line(31, 3, "t_invoiceitem_1=12, quantity=3");
  EXPECT_EQ(1, connected(1, Invoice::INCOMING_DELIVERY)->deliveryToRevoke);
}

// Two documents share a number, so the status decides which is found, and -1 means none. The
// quotes in the last number are part of the text searched for and match nothing.
TEST_F(InvoiceConnectionsTest, ADocumentIsFoundByItsNumberOnlyWithItsStatus) {
  document(1, 151, "reference='2024/000001'");
  document(2, 352, "reference='2024/000001'");
  EXPECT_EQ(1, Invoice::detectBaseinvoice(db, "2024/000001", 151));
  EXPECT_EQ(2, Invoice::detectBaseinvoice(db, "2024/000001", 352));
  EXPECT_EQ(-1, Invoice::detectBaseinvoice(db, "2024/000001", 152));
  EXPECT_EQ(-1, Invoice::detectBaseinvoice(db, "x' or '1'='1", 151));
}

// The class of the document goes into sourceNovat, while the line's own novat stays 0. The rate
// comes from the table by the key 27%, so the table must be filled before the line is added.
TEST_F(InvoiceConnectionsTest, TheAdvanceLineTakesTheDocumentsExemptionClassAndRate) {
  Invoice advance(0);
  advance.setStatus(Invoice::OPEN_ADVANCE);
  advance.novat = Invoice::NOVAT_REVERSE_CHARGE;
  advance.vatRates.replace("27%", dec("0.27"));
  advance.addAdvanceItem();
  ASSERT_EQ(1, advance.items.no());
  const InvoiceItem* line = advance.items[0];
  EXPECT_EQ("Előleg", str(line->name));
  EXPECT_DEC("1", line->quantity);
  EXPECT_EQ("db", str(line->measurement));
  EXPECT_EQ("27%", str(line->vatName));
  EXPECT_DEC("0.27", line->vatRate);
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, line->sourceType);
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, line->itemType);
  EXPECT_EQ(Invoice::NOVAT_REVERSE_CHARGE, line->sourceNovat);
  EXPECT_EQ(0, line->novat);
  EXPECT_TRUE(line->repriceable);
  EXPECT_EQ(&advance, line->invoice);
}

}
