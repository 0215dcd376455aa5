/*
 * Checks how an invoice takes over lines from advance invoices and delivery notes, and how its
 * deductions are compared with what is left of the advance when it is opened again. The tests
 * write documents, lines and usable amounts straight into the tables, build or reopen an Invoice
 * and let it load or check its lines. The user's decision comes from a callback that also records
 * the question. The outcome is mostly compared as short texts, one for each line.
 */
#include "AdvanceItemLoader.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

class InvoiceAdvancesTest : public InvoiceDatabaseTest {
protected:
  // Title and text of the questions put so far, joined by a bar. It lasts for the whole test, so
  // loops over several cases clear it before each check.
  std::vector<std::string> asked;

  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
  }

  // A question that records what it was asked and gives `answer`.
  Invoice::Question answering(FX::FXuint answer) {
    // The callback keeps a pointer to the fixture and its own copy of the answer, so it may be
    // called only while the test object lives.
    return [this, answer](const FX::FXString& title, const FX::FXString& text) {
      asked.push_back(str(title) + "|" + str(text));
      return answer;
    };
  }

  // An issued advance invoice of partner 2 whose advance line is `lineId`,
  // with `usable` of it left.
  void advanceInvoice(int id, int lineId, const char* net, const char* usable) {
    document(id, 154, std::string("t_partner_2=2, novat=0, reference='E-") + std::to_string(id) + "', created='2024-02-01'");
    line(lineId, id, std::string("productname='Előleg', quantity=1, vatrate='27%', t_vatrate_1=15, itemprice=") + net +
                         ", value=" + net);
    // The amount goes into the statement unquoted, as the net price does above, so both must be
    // written as plain SQL numbers. The usable amount is a row of its own and may be lower than
    // the net price of the line.
    sql(std::string("insert into t_advance (t_invoice_1, value) values (") + std::to_string(id) + ", " + usable + ");");
  }

  // Gives one text for each line in the order of the document: quantity, x, unit price, and an "a"
  // if the line comes from an advance. A deduction of 100 reads "1x-100a", and the same deduction
  // taken back by a correction reads "-1x-100a".
  std::vector<std::string> prices(const Invoice& document) {
    std::vector<std::string> result;
    for (FX::FXint i = 0; i < document.items.no(); i++) {
      const InvoiceItem* line = document.items[i];
      result.push_back(str(line->quantity.toString()) + "x" + str(line->itemPrice.toString()) +
                       (line->sourceType == InvoiceItem::SOURCE_ADVANCE ? "a" : ""));
    }
    return result;
  }
};

// The invoice deducts 100. With 70 left, yes lowers the deduction to 70, no removes the line and
// cancel leaves it at 100. With 100 or 150 left the deduction is covered, so nothing is asked and
// the prepared answer has no effect.
TEST_F(InvoiceAdvancesTest, ADeductionLargerThanWhatIsLeftIsOfferedForRefresh) {
  const struct {
    const char* usable;
    FX::FXuint answer;
    bool asks;
    std::vector<std::string> lines;
  } cases[] = {
    {"70", FX::MBOX_CLICKED_YES, true, {"1x500", "1x-70a"}},
    {"70", FX::MBOX_CLICKED_NO, true, {"1x500"}},
    {"70", FX::MBOX_CLICKED_CANCEL, true, {"1x500", "1x-100a"}},
    {"100", FX::MBOX_CLICKED_NO, false, {"1x500", "1x-100a"}},
    {"150", FX::MBOX_CLICKED_NO, false, {"1x500", "1x-100a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.usable) + "/" + std::to_string(c.answer));
    // The cases use the same document and line ids again, so the rows of the case before must go
    // first.
    sql("delete from t_invoice; delete from t_invoiceitem; delete from t_advance;");
    advanceInvoice(1, 10, "100", c.usable);
    document(2, 101, "t_partner_2=2");
    line(20, 2, "productname='Áru', quantity=1, itemprice=500, vatrate='27%'");
    line(21, 2, "productname='Előleg', quantity=1, itemprice=-100, vatrate='27%', t_invoiceitem_1=10");
    std::unique_ptr<Invoice> invoice = reopen(2);
    invoice->calculate();
    asked.clear();
    EXPECT_EQ(0, invoice->checkAdvanceItems(db, answering(c.answer)));
    // This has to stop the test when the count differs, because the text of the first question is
    // read right after it.
    ASSERT_EQ(c.asks ? 1u : 0u, asked.size());
    if (c.asks) {
      EXPECT_EQ("Előlegek változása (figyelmeztetés)!|A számla legutóbbi megtekintése óta a felhasználható előleg összege "
                "megváltozott. Kívánja frissíteni az előlegeket?\nIGEN: az előlegek frissítése\nNEM: az előlegek törlése a "
                "számlából",
                asked[0]);
    }
    EXPECT_EQ(c.lines, prices(*invoice));
    // After a refresh the base price and the value of the line must follow the new price, and the
    // document must be summed again: 500 - 70 = 430.
    if (c.answer == FX::MBOX_CLICKED_YES) {
      EXPECT_DEC("-70", invoice->items[1]->basePrice);
      EXPECT_DEC("-70", invoice->items[1]->value);
      EXPECT_DEC("430", invoice->value);
    }
  }
}

// Nothing is left of the advance and the answer is no, which would remove the deduction if the
// document were checked. Status 151 is an issued invoice, so the line stays and no question is
// put.
TEST_F(InvoiceAdvancesTest, OnlyInvoicesAndCorrectionsBeingEditedAreChecked) {
  advanceInvoice(1, 10, "100", "0");
  document(2, 151, "t_partner_2=2");
  line(21, 2, "productname='Előleg', quantity=1, itemprice=-100, t_invoiceitem_1=10");
  std::unique_ptr<Invoice> issued = reopen(2);
  issued->checkAdvanceItems(db, answering(FX::MBOX_CLICKED_NO));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(1, issued->items.no());
}

// Of four advance invoices two are taken over. The first has 400 left of 1000 and the fourth 50 of
// 50. The second belongs to another buyer and has nothing left, and the third is in another
// currency.
TEST_F(InvoiceAdvancesTest, TheBuyersOpenAdvancesBecomeDeductionLines) {
  advanceInvoice(1, 10, "1000", "400");
  advanceInvoice(2, 20, "300", "0");
  sql("update t_invoice set t_partner_2=1 where t_invoice_id=2;");
  advanceInvoice(3, 30, "200", "200");
  sql("update t_invoice set t_currency_1=2 where t_invoice_id=3;");
  advanceInvoice(4, 40, "50", "50");
  sql("update t_invoice set novat=4, currencyrate=385.12 where t_invoice_id=4;");
  std::unique_ptr<Invoice> invoice = reopen(0);
  invoice->buyer->setId(2);
  // The class of the invoice differs from the 0 and 4 of the two advance invoices, so the checks
  // below show that a line carries the class of its source and not that of the document it is put
  // on.
  invoice->novat = 1;
  EXPECT_EQ(2, invoice->loadAdvanceInvoiceItems(db));
  ASSERT_EQ(2, invoice->items.no());
  const InvoiceItem* first = invoice->items[0];
  EXPECT_EQ(0, first->getId());
  EXPECT_DEC("-400", first->itemPrice);
  EXPECT_DEC("-400", first->basePrice);
  EXPECT_DEC("-400", first->origPrice);
  EXPECT_DEC("-400", first->value);
  EXPECT_DEC("1", first->quantity);
  EXPECT_DEC("0.27", first->vatRate);
  EXPECT_EQ(10, first->invoiceItem);
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, first->itemType);
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, first->sourceType);
  EXPECT_EQ(0, first->sourceNovat);
  EXPECT_TRUE(first->stockCount.noValue);
  EXPECT_EQ("A(z) E-1 azonosítójú, 2024.02.01. keltezésű előlegszámlából", str(first->groupName));
  EXPECT_EQ("HUF", str(first->basePriceCurrency));
  const InvoiceItem* second = invoice->items[1];
  EXPECT_EQ(4, second->sourceNovat);
  EXPECT_EQ(4, second->novat);
  EXPECT_DEC("385.12", second->currencyRate);
  // The sum is -400 - 50. The rate of 385.12 kept on the second line does not change it, since
  // both lines are in the currency of the document.
  EXPECT_DEC("-450", invoice->value);
}

// Each row of the table leaves one of id, buyer and currency at 0 and sets the other two. The
// stored advance and delivery note belong to buyer 2, so a missing condition would let lines
// through.
TEST_F(InvoiceAdvancesTest, NothingIsLoadedWithoutIdBuyerCurrencyOrBaseCurrencyRow) {
  advanceInvoice(1, 10, "1000", "400");
  document(5, 451, "t_partner_2=2");
  line(50, 5, "quantity=3");
  struct Case {
    const char* name;
    int id, buyer, currency;
  } cases[] = {{"no id", 0, 2, 1}, {"no buyer", 7, 0, 1}, {"no currency", 7, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invoice invoice(c.id);
    invoice.buyer->setId(c.buyer);
    invoice.currencyId = c.currency;
    EXPECT_EQ(0, invoice.loadAdvanceInvoiceItems(db));
    EXPECT_EQ(0, invoice.loadDeliveryInvoiceItems(db));
    EXPECT_EQ(0, invoice.items.no());
  }
  // Here id, buyer and currency are all set, so what stops the loading is the base currency
  // setting, which names a code without a currency row.
  sql("update t_settings set value='XXX' where name='InvoiceCurrency';");
  Invoice invoice(7);
  invoice.buyer->setId(2);
  invoice.currencyId = 1;
  EXPECT_EQ(0, invoice.loadAdvanceInvoiceItems(db));
  EXPECT_EQ(0, invoice.loadDeliveryInvoiceItems(db));
}

// The invoice deducted 100 from an advance of 150, and the correction gives that back with a line
// of quantity -1. If 50 is still usable, the new deduction is 50 + 100 = 150. If nothing is left,
// the old deduction of 100 is made again.
TEST_F(InvoiceAdvancesTest, ACorrectionDeductsAgainWhatItsInvoiceDeductedAndWhatIsStillUsable) {
  const struct {
    const char* usable;
    std::vector<std::string> lines;
    int copies;
  } cases[] = {
    {"50", {"-1x1000", "-1x-100a", "1x-150a"}, 0},
    {"0", {"-1x1000", "-1x-100a", "1x-100a"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usable);
    sql("delete from t_invoice; delete from t_invoiceitem; delete from t_advance;");
    advanceInvoice(3, 30, "150", c.usable);
    document(1, 151, "t_partner_2=2");
    line(10, 1, "productname='Áru', quantity=1, itemprice=1000, vatrate='27%'");
    line(11, 1, "productname='Előleg', quantity=1, itemprice=-100, vatrate='27%', t_vatrate_1=15, t_invoiceitem_1=30");
    std::unique_ptr<Invoice> invoice = reopen(1);
    std::unique_ptr<Invoice> correction = followUp(*invoice, Invoice::OPEN_CORRECTION);
    // The order matters: old deductions are cleared, the usable advances are loaded, and then the
    // deductions that the loading did not provide are copied. The last call returns the number of
    // copies, 0 when the advance was loaded and 1 when it had nothing left.
    correction->clearInvoiceItems(InvoiceItem::SOURCE_ADVANCE);
    correction->loadAdvanceInvoiceItems(db);
    EXPECT_EQ(c.copies, correction->addCorrigatedAdvanceItems(db));
    EXPECT_EQ(c.lines, prices(*correction));
    const InvoiceItem* deduction = correction->items[2];
    EXPECT_EQ(30, deduction->invoiceItem);
    EXPECT_TRUE(deduction->itemPrice == deduction->basePrice);
    if (c.copies == 1) {
      // A copied line has the id -1, the same that copyItemData gives, and can be told by it from
      // a loaded one.
      EXPECT_EQ(-1, deduction->getId());
    }

    // Opened again, the deductions match what the advance allows.
    asked.clear();
    correction->checkAdvanceItems(db, answering(FX::MBOX_CLICKED_NO));
    EXPECT_TRUE(asked.empty());
  }
}

// The advance has 20 left and the reversed line gives back 100, so the correction may deduct 120,
// less than the 150 it holds. Yes lowers the deduction to 120. No removes that line alone, while
// the reversed one with quantity -1 stays.
TEST_F(InvoiceAdvancesTest, ACorrectionWhoseAdvanceWasUsedMeanwhileIsOfferedTheRest) {
  advanceInvoice(3, 30, "150", "20");
  document(1, 151, "t_partner_2=2");
  document(2, 103, "t_partner_2=2, t_invoice_1=1");
  line(20, 2, "productname='Előleg', quantity=-1, itemprice=-100, t_invoiceitem_1=30");
  line(21, 2, "productname='Előleg', quantity=1, itemprice=-150, t_invoiceitem_1=30");
  line(22, 2, "productname='Áru', quantity=-1, itemprice=1000");
  const struct {
    FX::FXuint answer;
    std::vector<std::string> lines;
  } cases[] = {{FX::MBOX_CLICKED_YES, {"-1x-100a", "1x-120a", "-1x1000"}}, {FX::MBOX_CLICKED_NO, {"-1x-100a", "-1x1000"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each answer starts from the stored document, because the check changes the lines of the
    // object it is called on.
    std::unique_ptr<Invoice> correction = reopen(2);
    correction->calculate();
    asked.clear();
    correction->checkAdvanceItems(db, answering(c.answer));
    EXPECT_EQ(1u, asked.size());
    EXPECT_EQ(c.lines, prices(*correction));
    if (c.answer == FX::MBOX_CLICKED_YES) {
      EXPECT_DEC("-120", correction->items[1]->basePrice);
      EXPECT_DEC("-120", correction->items[1]->origPrice);
    }
  }
}

TEST_F(InvoiceAdvancesTest, ADeliveryNoteGivesTheRestOfEachLineNotYetInvoiced) {
  document(1, 451, "t_partner_2=2, reference='SZL-1', created='2024-03-01'");
  line(10, 1, "productname='Csavar', quantity=10, itemprice=5, vatrate='27%', t_product_1=NULL");
  line(11, 1, "productname='Anyag', quantity=2, itemprice=7, vatrate='5%'");
  line(12, 1, "productname='Cső', quantity=5, itemprice=9, vatrate='27%'");
  document(2, 151, "t_partner_2=2");
  line(20, 2, "t_invoiceitem_1=10, quantity=4");
  line(21, 2, "t_invoiceitem_1=11, quantity=2");
  document(3, 101, "t_partner_2=2");
  line(30, 3, "t_invoiceitem_1=10, quantity=3");
  document(4, 153, "t_partner_2=2");
  line(40, 4, "t_invoiceitem_1=12, quantity=1");
  document(5, 451, "t_partner_2=1");
  line(50, 5, "quantity=1");
  document(6, 252, "t_partner_1=2");
  line(60, 6, "quantity=1");
  std::unique_ptr<Invoice> invoice = reopen(0);
  invoice->buyer->setId(2);
  EXPECT_EQ(2, invoice->loadDeliveryInvoiceItems(db));
  ASSERT_EQ(2, invoice->items.no());
  const InvoiceItem* screws = invoice->items[0];
  EXPECT_EQ("Csavar", str(screws->name));
  EXPECT_DEC("6", screws->quantity);
  // The limit is the same rest of 6, not the 10 of the delivery note.
  EXPECT_DEC("6", screws->quantityLimit);
  EXPECT_DEC("30", screws->value);
  EXPECT_EQ(10, screws->invoiceItem);
  EXPECT_EQ(0, screws->getId());
  EXPECT_EQ(InvoiceItem::SOURCE_DELIVERY, screws->sourceType);
  EXPECT_EQ("A(z) SZL-1 azonosítójú, 2024.03.01. keltezésű szállítólevélből", str(screws->groupName));
  EXPECT_DEC("5", screws->origPrice);
  EXPECT_EQ("HUF", str(screws->origCurrency));
  EXPECT_EQ("Cső", str(invoice->items[1]->name));
  EXPECT_DEC("4", invoice->items[1]->quantity);
}

// For an incoming document the partner is matched as the seller. Of the 8 delivered, 3 are on an
// issued incoming invoice, which leaves 5. The outgoing invoice with status 151 takes nothing
// away, and the outgoing delivery note is not offered.
TEST_F(InvoiceAdvancesTest, AnIncomingInvoiceTakesOverOnlyFromIncomingDeliveryNotesOfItsSeller) {
  document(1, 252, "t_partner_1=2");
  line(10, 1, "productname='Cement', quantity=8, itemprice=3");
  document(2, 251, "t_partner_1=2");
  line(20, 2, "t_invoiceitem_1=10, quantity=3");
  document(3, 151, "t_partner_1=2");
  line(30, 3, "t_invoiceitem_1=10, quantity=1");
  document(4, 451, "t_partner_2=2");
  line(40, 4, "quantity=1");
  std::unique_ptr<Invoice> incoming = reopen(0);
  incoming->setStatus(Invoice::OPEN_INCOMING);
  incoming->seller->setId(2);
  EXPECT_EQ(1, incoming->loadDeliveryInvoiceItems(db));
  ASSERT_EQ(1, incoming->items.no());
  EXPECT_DEC("5", incoming->items[0]->quantity);
  // An offer takes nothing over from delivery notes, even with the same seller still set.
  incoming->setStatus(Invoice::OPEN_OFFER);
  EXPECT_EQ(0, incoming->loadDeliveryInvoiceItems(db));
}

// The quantity turns from -1 to 1 while the price stays -100, so the value becomes -100. The
// source is given class 4, rate 390, limit 2 and id 11 so that copying one of them by mistake
// would be seen; the new line has 0, -1, -1 and -1 there.
TEST_F(InvoiceAdvancesTest, ACopiedLineReversesTheQuantityAndKeepsTheNewLinesOwnRateAndLimit) {
  Invoice document(0);
  InvoiceItem from(&document);
  from.setName("Előleg");
  from.setQuantity(dec("-1"));
  from.setItemPrice(dec("-100"));
  from.setVATName("27%");
  from.setVATRate(dec("0.27"));
  from.sourceType = InvoiceItem::SOURCE_ADVANCE;
  from.itemType = InvoiceItem::ITEM_ADVANCE;
  from.setInvoiceItem(30);
  from.novat = 4;
  from.sourceNovat = 4;
  from.setCurrencyRate(dec("390"));
  from.quantityLimit = dec("2");
  from.setId(11);
  InvoiceItem to(&document);
  document.copyItemData(&from, &to);
  EXPECT_DEC("1", to.quantity);
  EXPECT_DEC("-100", to.itemPrice);
  EXPECT_DEC("-100", to.value);
  EXPECT_EQ(-1, to.getId());
  EXPECT_EQ(30, to.invoiceItem);
  EXPECT_EQ(0, to.novat);
  EXPECT_EQ(0, to.sourceNovat);
  EXPECT_DEC("-1", to.currencyRate);
  EXPECT_DEC("-1", to.quantityLimit);
}

// The columns are the key of the line, the id of its document and the usable value. Each row adds
// a document, so key 5 appears twice in the list, but its value stays 100.5 and the later 1 is
// ignored. Null cells are read as 0.
TEST(AdvanceItemLoaderTest, RowsAreCollectedByLineWithTheFirstValueKept) {
  Korvane::AdvanceItemLoader loader;
  const char* rows[][3] = {{"5", "50", "100.5"}, {"6", "60", "20"}, {"5", "70", "1"}, {"7", nullptr, nullptr}};
  for (const auto& row : rows) {
    for (int column = 0; column < 3; column++) EXPECT_EQ(1, loader.processValue(column, "", row[column]));
  }
  ASSERT_EQ(4, loader.documents.no());
  EXPECT_EQ(70, loader.documents[2]);
  EXPECT_EQ(0, loader.documents[3]);
  EXPECT_DEC("100.5", loader.values.find("5"));
  EXPECT_DEC("20", loader.values.find("6"));
  EXPECT_DEC("0", loader.values.find("7"));
}

}
