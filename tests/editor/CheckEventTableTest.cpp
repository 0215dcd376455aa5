/*
 * Checks the table that turns a document check's message codes into a place to focus, a repair, a
 * side and a re-check flag. The first test goes through the model: it builds a draft, spoils it in
 * one way, runs checkInvoice under a key prefix, finds the message by prefix plus code and hands
 * that message's full code to rowFor. The second test calls the rate check directly and then feeds
 * rowFor plain strings, among them codes that must match no row. Fixture changes made with SQL
 * must be in place before the check runs, because the check is given the database as well as the
 * draft.
 */
#include "CheckEventTable.h"
#include "CheckTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using namespace Korvane::CheckEventTable;
using namespace KorvaneTest;

namespace {

class CheckEventTableTest : public DocumentCheckTest {
protected:
  // A line typed without the catalogue.
  static InvoiceItem* freeLine(Invoice& owner, const char* unit, const char* vtsz, const char* vat, const char* price) {
    // The line is built for the invoice and then added to it, so the pointer returned is only a
    // handle on a line already in the invoice's list. It must not be deleted by the caller.
    InvoiceItem* line = new InvoiceItem(&owner);
    // Name and quantity are fixed while unit, VTSZ, VAT name and price are parameters, so a case
    // can leave out exactly one of them. An empty unit, for example, is the NO_MEASUREMENT case,
    // and a price of 0 is the NO_ITEMPRICE case.
    line->setName("Egyedi munka");
    line->setQuantity(dec("1"));
    line->setMeasurement(unit);
    line->setVtsz(vtsz);
    line->setVATName(vat);
    line->setItemPrice(dec(price));
    owner.addInvoiceItem(line);
    return line;
  }
};

// Each case makes the model's checks give one code on a small fixture
// document; the code must reach the row that carries its focus and repair.
TEST_F(CheckEventTableTest, TheModelsCodesReachTheRowsOfTheirFocusAndRepair) {
  // A column of -1 means that the row names no column; the LINE_CELL cases expect 0 to 5. A side
  // is expected just where the focus is in a partner panel, and NO_SIDE elsewhere.
  struct Case {
    const char* code;
    Invoice::STATUS_TYPE status;
    std::function<void(Invoice&)> spoil;
    Focus focus;
    int column;
    Repair repair;
    Side side;
    bool recheck;
  };
  // The lambdas that capture this change the fixture database; the others touch only the draft.
  // Partner 2 is the buyer of an OPEN_INVOICE draft but the seller of an OPEN_INCOMING one, which
  // is why FROM_CONTRACTOR changes partner 2 and expects SELLER. The created date gives the
  // warning on the 14th and the future code on the 16th, so the 15th is today for these cases.
  const Case cases[] = {
    {"DEADLINE_WARNING", Invoice::OPEN_INVOICE, [](Invoice& d) { d.deadline = "2024.03.16"; }, DEADLINE_INPUT, -1,
     DEADLINE_DATE, NO_SIDE, true},
    {"DEADLINE_FORMATERROR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.deadline = "holnap"; }, DEADLINE_INPUT, -1,
     NO_REPAIR, NO_SIDE, true},
    {"CREATEDATE_WARNING", Invoice::OPEN_INVOICE, [](Invoice& d) { d.created = "2024.03.14"; }, CREATED_INPUT, -1,
     TODAY_CREATED, NO_SIDE, true},
    {"CREATEDATE_ERROR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.lastGeneratedDate = "2024.03.20"; },
     CREATED_INPUT, -1, LATEST_CREATED, NO_SIDE, true},
    {"CREATEDATE_FORMATERROR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.created = "2024-03-15"; }, CREATED_INPUT,
     -1, NO_REPAIR, NO_SIDE, true},
    {"CREATEDATECOMPILANCE_DIFFERENCE", Invoice::OPEN_INVOICE, [](Invoice& d) { d.compilance = "2024.02.01"; },
     FULFILMENT_INPUT, -1, NO_REPAIR, NO_SIDE, true},
    {"CREATEDATE_FUTURE", Invoice::OPEN_INVOICE,
     [](Invoice& d) {
       // The last generated date lies before the created date here. In the CREATEDATE_ERROR case
       // it is 2024.03.20, after the draft's date, and that order is what brings the other code.
       d.created = "2024.03.16";
       d.lastGeneratedDate = "2024.03.10";
     },
     CREATED_INPUT, -1, FUTURE_DATE, NO_SIDE, true},
    {"COMPILANCE_FORMATERROR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.compilance = "tegnap"; },
     FULFILMENT_INPUT, -1, NO_REPAIR, NO_SIDE, true},
    {"COMPILANCE_WARNING", Invoice::OPEN_STORNO, [](Invoice&) {}, FULFILMENT_INPUT, -1, NO_REPAIR, NO_SIDE, true},
    {"COMPILANCE_ADVANCE_ERROR", Invoice::OPEN_ADVANCE,
     [this](Invoice& d) {
       // The settlement belongs to document 90, the same id that becomes the base below. Its date,
       // 2024-03-01, gives the repair a date to offer.
       sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-01', 100, 90);");
       d.isNew = true;
       d.baseStatus = Invoice::ADVANCE_REQUEST;
       d.baseInvoiceId = 90;
     },
     FULFILMENT_INPUT, -1, ADVANCE_DATE, NO_SIDE, true},
    {"COMPILANCE_ADVANCE_NODATE_ERROR", Invoice::OPEN_ADVANCE,
     [](Invoice& d) {
       // Base 91 gets no settlement in this case, so there is no payment date to take over. The
       // focus therefore moves from the fulfilment date to the settlement amount, and no repair is
       // expected.
       d.isNew = true;
       d.baseStatus = Invoice::ADVANCE_REQUEST;
       d.baseInvoiceId = 91;
     },
     SETTLEMENT_AMOUNT, -1, NO_REPAIR, NO_SIDE, false},
    {"CHANGE_CURRENCY_ERROR", Invoice::OPEN_INVOICE,
     [](Invoice& d) {
       // Two conditions are set together: a held previous currency and a line that came from a
       // delivery note. The currency repair later in the flow tests has to settle both.
       d.previousCurrency = "EUR";
       d.items[0]->sourceType = InvoiceItem::SOURCE_DELIVERY;
     },
     CURRENCY_COMBO, -1, CURRENCY, NO_SIDE, true},
    {"BASEPRICE_WARNING", Invoice::OPEN_INVOICE, [](Invoice& d) { d.items[0]->setItemPrice(dec("900")); },
     LINE_CELL, 1, NO_REPAIR, NO_SIDE, false},
    {"NEGATIVE_ERROR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.payable = dec("-5"); }, NO_FOCUS, -1, NO_REPAIR,
     NO_SIDE, true},
    {"COMMENT_ERROR", Invoice::OPEN_CORRECTION, [](Invoice&) {}, COMMENT_BOX, -1, NO_REPAIR, NO_SIDE, true},
    {"ZERO_QUANTITY", Invoice::OPEN_INVOICE, [](Invoice& d) { d.items[0]->setQuantity(dec("0")); }, LINE_CELL, 2,
     NO_REPAIR, NO_SIDE, false},
    {"MUCH_ITEM", Invoice::OPEN_INVOICE, [](Invoice& d) { d.items[0]->setQuantity(dec("150")); }, LINE_CELL, 2,
     NO_REPAIR, NO_SIDE, false},
    {"NEW_ITEM", Invoice::OPEN_INVOICE, [](Invoice& d) { freeLine(d, "db", "9999", "27%", "100"); }, LINE_CELL, 0,
     ITEM, NO_SIDE, true},
    {"NO_MEASUREMENT", Invoice::OPEN_INVOICE, [](Invoice& d) { freeLine(d, "", "9999", "27%", "100"); },
     LINE_CELL, 3, NO_REPAIR, NO_SIDE, true},
    {"NO_VTSZJ", Invoice::OPEN_INVOICE, [](Invoice& d) { freeLine(d, "db", "", "27%", "100"); }, LINE_CELL, 4,
     NO_REPAIR, NO_SIDE, true},
    {"NO_VATKEY", Invoice::OPEN_INVOICE, [](Invoice& d) { freeLine(d, "db", "9999", "", "100"); }, LINE_CELL, 5,
     NO_REPAIR, NO_SIDE, true},
    {"NO_ITEMPRICE", Invoice::OPEN_INVOICE, [](Invoice& d) { freeLine(d, "db", "9999", "27%", "0"); }, LINE_CELL,
     1, NO_REPAIR, NO_SIDE, true},
    {"EMPTY_ITEMLIST", Invoice::OPEN_INVOICE, [](Invoice& d) { d.clearInvoiceItems(InvoiceItem::SOURCE_ENTERED); },
     LINE_TABLE, -1, NO_REPAIR, NO_SIDE, false},
    {"TO_INACTIVE", Invoice::OPEN_INVOICE, [this](Invoice&) { sql("update t_partner set active=0 where t_partner_id=2;"); },
     PANEL_NAME, -1, NO_REPAIR, BUYER, false},
    {"FROM_INACTIVE", Invoice::OPEN_INVOICE,
     [this](Invoice&) { sql("update t_partner set active=0 where t_partner_id=1;"); }, PANEL_NAME, -1, NO_REPAIR,
     SELLER, false},
    {"TO_CHANGED", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->city = "Pécs"; }, PANEL_NAME, -1, ACTOR, BUYER,
     true},
    {"FROM_CHANGED", Invoice::OPEN_INVOICE, [](Invoice& d) { d.seller->city = "Pécs"; }, PANEL_NAME, -1, ACTOR,
     SELLER, true},
    {"TO_COUNTDEBT", Invoice::OPEN_INVOICE,
     [this](Invoice&) {
       // An issued document of 100 for partner 2 that fell due on 1 March, two weeks before the
       // fixture's today, is what makes the buyer a debtor.
       document(92, 151, "t_partner_2=2, deadline='2024-03-01', sum=100");
     },
     PANEL_NAME, -1, NO_REPAIR, BUYER, false},
    {"TO_BUYER", Invoice::OPEN_INVOICE, [this](Invoice&) { sql("update t_partner set buyer=0 where t_partner_id=2;"); },
     PANEL_NAME, -1, ACTOR_TYPE, BUYER, false},
    {"FROM_CONTRACTOR", Invoice::OPEN_INCOMING,
     [this](Invoice&) { sql("update t_partner set contractor=0 where t_partner_id=2;"); }, PANEL_NAME, -1,
     ACTOR_TYPE, SELLER, false},
    {"TO_ENTREPRENEUR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->name = "Kovács János e.v."; }, PANEL_NAME,
     -1, ACTOR_TYPE, BUYER, false},
    {"TO_ENTREPRENAME", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->entrepreneur = 1; }, PANEL_NAME, -1,
     ACTOR_TYPE, BUYER, false},
    {"FROM_ENTREPREREGNO", Invoice::OPEN_INVOICE,
     [](Invoice& d) {
       // Name and flag agree here, so neither the missing flag of TO_ENTREPRENEUR nor the missing
       // wording of TO_ENTREPRENAME is in play. What is left to report is the empty registration
       // number.
       d.seller->name = "Saját János egyéni vállalkozó";
       d.seller->entrepreneur = 1;
       d.seller->companyregno = "";
     },
     PANEL_NAME, -1, NO_REPAIR, SELLER, false},
    {"TO_NAME", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->name = ""; }, PANEL_NAME, -1, NO_REPAIR, BUYER,
     false},
    {"TO_NEW", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->setId(-1); }, PANEL_NAME, -1, ACTOR_INSERT, BUYER,
     true},
    {"TO_ZIPCODE", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->zip = "90"; }, PANEL_ZIP, -1, NO_REPAIR, BUYER,
     false},
    {"FROM_CITY", Invoice::OPEN_INVOICE, [](Invoice& d) { d.seller->city = ""; }, PANEL_CITY, -1, NO_REPAIR, SELLER,
     false},
    {"TO_PLACENAME", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->placename = ""; }, PANEL_PLACENAME, -1,
     NO_REPAIR, BUYER, false},
    {"TO_BANKACCOUNT", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->bankaccount = "123"; }, PANEL_BANKACCOUNT,
     -1, NO_REPAIR, BUYER, false},
    {"TO_MULTIPLEBANKACCOUNT", Invoice::OPEN_INVOICE,
     [](Invoice& d) { d.buyer->bankaccount = "22222222-33333333,11111111-22222222"; }, PANEL_BANKACCOUNT, -1,
     NO_REPAIR, BUYER, false},
    {"FROM_NO_BANKACCOUNT", Invoice::OPEN_INVOICE, [](Invoice& d) { d.seller->bankaccount = ""; },
     PANEL_BANKACCOUNT, -1, NO_REPAIR, SELLER, false},
    {"TO_TAXNR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->taxnr = "12345678-1-23"; }, PANEL_TAXNR, -1,
     NO_REPAIR, BUYER, false},
    {"FROM_NO_TAXNR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.seller->taxnr = ""; }, PANEL_TAXNR, -1, NO_REPAIR,
     SELLER, false},
    {"TO_EUTAXNR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->eutaxnr = "HU1"; }, PANEL_EUTAXNR, -1,
     NO_REPAIR, BUYER, false},
    {"TO_COUNTRYEUTAXNR", Invoice::OPEN_INVOICE, [](Invoice& d) { d.buyer->eutaxnr = "DE123456789"; },
     PANEL_EUTAXNR, -1, EUTAX_COUNTRY, BUYER, true},
    {"CHOOSE_PAYMENT", Invoice::OPEN_INVOICE, [](Invoice& d) { d.setPayment(""); }, PAYMENT_COMBO, -1, NO_REPAIR,
     NO_SIDE, false},
    {"TO_PAYMENT", Invoice::OPEN_INVOICE,
     [this](Invoice&) { sql("update t_partner set t_payment_1=NULL where t_partner_id=2;"); }, PANEL_NAME, -1,
     ACTOR_TYPE, BUYER, false},
  };
  // The trailing dash is part of the prefix: a full code reads INV-7-TO_NAME, while the table's
  // word is TO_NAME.
  const FX::FXString key = "INV-7-";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Lives for one turn of the loop and is declared before the draft, so it is destroyed after
    // it. Without the undoing, the partner made inactive for TO_INACTIVE would still be inactive
    // in the cases that follow.
    UndoneChanges undone(db);
    std::unique_ptr<Invoice> made = draft(c.status);
    // Spoiling comes after the draft is complete and before the check, so the code found can be
    // put down to this one change.
    c.spoil(*made);
    CheckMessages messages;
    made->checkInvoice(db, messages.list, key, c.status);
    // Only the presence of the expected code is tested. One change may bring further messages, and
    // those do not fail the case.
    const Korvane::Message* found = messages.find(str(key) + c.code);
    // A failed ASSERT leaves the whole test, so the remaining cases are not run; the codes that
    // did arrive are printed to show what the check reported instead.
    ASSERT_NE(nullptr, found) << ::testing::PrintToString(messages.codes());
    const Row* row = rowFor(found->code);
    ASSERT_NE(nullptr, row);
    // The std::string makes this a comparison of the text and not of two pointers.
    EXPECT_EQ(c.code, std::string(row->word));
    EXPECT_EQ(c.focus, row->focus);
    EXPECT_EQ(c.column, row->column);
    EXPECT_EQ(c.repair, row->repair);
    EXPECT_EQ(c.side, row->side);
    EXPECT_EQ(c.recheck, row->recheck);
  }
}

// Covers rows that checkInvoice is not driven to in the test above, and the lookups that must come
// back null.
TEST_F(CheckEventTableTest, RowsTheModelDoesNotReachStillMatchAndOtherCodesMatchNone) {
  // The rate check of the fulfilment date.
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  made->compilance = "2009.06.30";
  CheckMessages messages;
  std::map<double, FX::FXArray<int>> rows;
  rows[0.25];  // built in place: FOX's copy of an empty array is undefined
  // This call meets a rate without lines. Its messages are not asserted, so it shows only that an
  // empty array is coped with; the warning is looked for after the second call.
  made->checkCompilanceVatRateChange(db, messages.list, "INV-7-", rows);
  rows[0.25].append(0);
  made->checkCompilanceVatRateChange(db, messages.list, "INV-7-", rows);
  ASSERT_NE(nullptr, messages.find("INV-7-COMPILANCE_VATRATE_WARNING"));
  const Row* rate = rowFor("INV-7-COMPILANCE_VATRATE_WARNING");
  ASSERT_NE(nullptr, rate);
  // A row may ask for a re-check without naming any place to focus.
  EXPECT_EQ(NO_FOCUS, rate->focus);
  EXPECT_TRUE(rate->recheck);

  // The first three cases expect a non-zero what, the others 0. A null word marks a code without a
  // row: FROM_VENDOR has a known side but an unknown rest, INV-7- is the prefix with nothing after
  // it, and PLUGIN-SOMETHING has a foreign prefix.
  struct Case {
    const char* code;
    const char* word;  // null: no row
    unsigned what;
  } cases[] = {
    {"INV-7-TO_CONTRACTOR", "TO_CONTRACTOR", 3},
    {"INV-7-FROM_PAYMENT", "FROM_PAYMENT", 1},
    {"INV-7-FROM_ENTREPRENAME", "FROM_ENTREPRENAME", 5},
    {"INV-7-LESS_ITEM", "LESS_ITEM", 0},
    {"INV-7-TO_HOUSENUMBER", "TO_HOUSENUMBER", 0},
    {"INV-7-FROM_PLACETYPE", "FROM_PLACETYPE", 0},
    {"INV-7-TO_ADDRESS", "TO_ADDRESS", 0},
    {"INV-7-FROM_VENDOR", nullptr, 0},
    {"INV-7-", nullptr, 0},
    {"PLUGIN-SOMETHING", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Row* row = rowFor(c.code);
    // Must come before the row is read, since for these cases the row is expected to be null.
    if (!c.word) {
      EXPECT_EQ(nullptr, row);
      continue;
    }
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(c.word, std::string(row->word));
    EXPECT_EQ(c.what, row->what);
  }
}

}
