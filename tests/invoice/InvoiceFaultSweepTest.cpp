/*
 * Runs the storing and removal of invoices through FaultSweep and gives it a way to compare the
 * document object between attempts. A sweep gets three callables: one builds the invoice in
 * subject, one stores or removes it, and one renders its state as text. The fixtures supply
 * database rows and helpers for drafts and their lines. The follow-up tests start from an issued
 * invoice that SetUp has stored and find it again by its id.
 */
#include "FaultSweep.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

// What a save changes in the document object.
std::string stateOf(const Invoice& document) {
  std::string text = std::to_string(document.getId()) + "|" + std::to_string(document.isNew) + "|" +
                     std::to_string(document.serialNumber) + "|" + str(document.reference) + "|" +
                     std::to_string(document.paymentId) + "|" + std::to_string(document.currencyId) + "|" +
                     std::to_string(document.status) + "|lines";
  for (FX::FXint i = 0; i < document.items.no(); i++) text += " " + std::to_string(document.items[i]->getId());
  return text;
}

class InvoiceFaultSweepTest : public InvoiceDatabaseTest {
protected:
  // A member rather than a local, because the callables of a sweep share it: the preparing one
  // replaces it, the others read it.
  std::unique_ptr<Invoice> subject;

  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    // An update changes nothing when the row is absent, so this relies on the test database
    // already having a ReferenceFormat row.
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  }

  std::unique_ptr<Invoice> draft(Invoice::STATUS_TYPE status, const char* payment) {
    std::unique_ptr<Invoice> made(new Invoice(0));
    made->setStatus(status);
    // Status and payment come before init, which derives defaults such as the deadline and the
    // round type from them.
    made->setPayment(payment);
    made->init(db);
    made->loadInvoice(db);
    made->loadInvoiceItems(db);
    // The owning company sits on one side of the document; the partner with id 2 goes on the
    // opposite one.
    Korvane::Partner* other = made->ownerIsSeller ? made->buyer : made->seller;
    other->setId(2);
    other->name = "Vevő Bt.";
    return made;
  }

  static InvoiceItem* item(Invoice& to, const char* price, const char* quantity, const char* name) {
    // The line is handed over to the invoice; the returned pointer is for further settings and is
    // not to be deleted.
    InvoiceItem* line = new InvoiceItem(&to);
    line->setName(name);
    line->setItemPrice(dec(price));
    line->setQuantity(dec(quantity));
    line->setVATName("27%");
    line->setMeasurement("db");
    to.addInvoiceItem(line);
    return line;
  }

  // Calculated and raised to its issued form, as the editor saves it.
  void raise(Invoice& to) {
    // The amounts are calculated while the status is still the open one; the issued status
    // replaces it afterwards.
    to.calculate();
    to.setStatus(Invoice::getStatus4Save(to.status));
  }

  FaultSweep::Steps storing(std::function<void()> prepare) {
    // The lambdas capture this, not the invoice, so they work on whatever the preparing step last
    // put into subject.
    return {prepare, [this] { return subject->store(db); }, [this] { return stateOf(*subject); }};
  }
};

TEST_F(InvoiceFaultSweepTest, IssuingACashInvoiceOfFiveLines) {
  FaultSweep sweep(settings->database);
  const FaultSweep::Result result = sweep.run(storing([this] {
    subject = draft(Invoice::OPEN_INVOICE, "Készpénz");
    const char* names[] = {"Csavar", "Anya", "Alátét", "Szeg", "Tipli"};
    for (int i = 0; i < 5; i++) item(*subject, "100", "2", names[i]);
    raise(*subject);
  }));
  // The lower bound keeps the test from passing when the sweep counted hardly any faults during
  // the save.
  EXPECT_GT(result.fired, 20u);
}

// The richest save: a card invoice settled at once, taking a delivery-note
// line from another draft and using up part of an advance.
TEST_F(InvoiceFaultSweepTest, IssuingAnInvoiceThatTakesDeliveredGoodsAndAnAdvance) {
  document(1, 451);
  line(10, 1, "quantity=10");
  document(2, 101);
  line(20, 2, "t_invoiceitem_1=10, quantity=3");
  document(3, 154, "t_partner_2=2");
  line(30, 3, "quantity=1, itemprice=500, value=500");
  // The deduction below is -200, so it uses up 200 of this 500 and leaves part of the advance
  // open.
  sql("insert into t_advance (t_invoice_1, value) values (3, 500);"
      "insert into t_payment (t_payment_id, name, delay) values (40, 'Kártya', 0);");
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    subject = draft(Invoice::OPEN_INVOICE, "Kártya");
    // Back to the value a new document starts with, so the payment mode is given by its name
    // alone.
    subject->paymentId = -1;
    item(*subject, "1000", "1", "Csavar");
    InvoiceItem* delivered = item(*subject, "10", "7", "Anya");
    delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
    delivered->setInvoiceItem(10);
    InvoiceItem* deduction = item(*subject, "-200", "1", "Előleg");
    deduction->sourceType = InvoiceItem::SOURCE_ADVANCE;
    deduction->setInvoiceItem(30);
    raise(*subject);
  }));
}

// An issued invoice of two lines, stored before the sweeps of its follow-ups.
class FollowUpFaultSweepTest : public InvoiceFaultSweepTest {
protected:
  void SetUp() override {
    InvoiceFaultSweepTest::SetUp();
    std::unique_ptr<Invoice> base = draft(Invoice::OPEN_INVOICE, "Átutalás");
    item(*base, "100", "2", "Csavar");
    item(*base, "50", "4", "Anya");
    raise(*base);
    // If this fails, SetUp returns before baseId is set, and GoogleTest does not run the test
    // body.
    ASSERT_TRUE(base->store(db));
    baseId = base->getId();
  }
  int baseId = 0;
};

TEST_F(FollowUpFaultSweepTest, IssuingAStorno) {
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    // The loop erases the first line until none is left, so no index goes stale. The storno is
    // then prepared from an invoice without lines.
    subject = reopen(baseId);
    while (subject->items.no() > 0) subject->eraseItem(0);
    subject->repairStornoPrepareInvoice(db, "Hibás tétel.");
    raise(*subject);
  }));
}

TEST_F(FollowUpFaultSweepTest, IssuingACorrection) {
  FaultSweep sweep(settings->database);
  sweep.run(storing([this] {
    // The base lives only until this lambda returns, before the store runs, so the follow-up has
    // to hold its own data.
    std::unique_ptr<Invoice> base = reopen(baseId);
    subject = followUp(*base, Invoice::OPEN_CORRECTION);
    item(*subject, "100", "-1", "Csavar");
    raise(*subject);
  }));
}

TEST_F(FollowUpFaultSweepTest, DeletingAnEditedDraft) {
  std::unique_ptr<Invoice> kept = draft(Invoice::OPEN_INVOICE, "Átutalás");
  item(*kept, "100", "2", "Csavar");
  item(*kept, "20", "1", "Alátét");
  kept->calculate();
  ASSERT_TRUE(kept->store(db));
  const int draftId = kept->getId();
  // A settlement row refers to the draft, so the removal is swept on an invoice that another table
  // points to.
  sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-01', 100, " + std::to_string(draftId) + ");");
  FaultSweep sweep(settings->database);
  // The draft is read from the database in the preparing step, so the removal works on a reopened
  // document and not on the object that stored it.
  const FaultSweep::Result result = sweep.run({[&] { subject = reopen(draftId); },
                                               [&] { return subject->remove(db); },
                                               [&] { return stateOf(*subject); }});
  EXPECT_GT(result.fired, 2u);
}

}
