/*
 * Takes invoices through payment under a fixed document date, comparing the windows, the database
 * and, for advances, the printed PDF. One test lets a transfer invoice pass its deadline and then
 * pays it; the other turns a paid advance request into an advance invoice and deducts that from a
 * final invoice. Each step works on what the step before it saved, so their order matters. The
 * fixed date is shared static state, set before the first start and released on teardown.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "DocumentClock.h"
#include "FXDateInput.h"
#include "InvoiceListWindow.h"
#include "SettlementListTable.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::SettlementListTable;

namespace {

class SettlementWalk : public Walkthrough {
protected:
  // The document clock is static, so a date left fixed would carry over into later tests of the
  // same process. The base teardown runs first, while the date is still fixed.
  void TearDown() override {
    Walkthrough::TearDown();
    Korvane::DocumentClock::followSystemClock();
  }
  // Gives the dotted, zero-padded form the windows use: day(3, 10) ends in ".03.10". The database
  // keeps dashes, which is why the queries below replace '-' with '.' before they compare.
  std::string day(int month, int dayOfMonth) {
    return FX::FXStringFormat("%04d.%02d.%02d", currentYear(), month, dayOfMonth).text();
  }
  // The rows a debt list shows, each as its tab-separated texts.
  std::vector<std::vector<std::string>> shownRows(Korvane::DocumentListWindow* list) {
    std::vector<std::vector<std::string>> shown;
    for (FX::FXint i = 0; i < list->getList()->getNumItems(); i++) {
      const FX::FXString row = list->getList()->getItemText(i);
      std::vector<std::string> cells;
      // contains() counts the tabs and a row has one more cell than tabs, so six tabs give seven
      // cells. Empty cells keep their place, and the column indexes stay valid.
      for (FX::FXint c = 0; c < row.contains('\t') + 1; c++) cells.push_back(text(row.section('\t', c)));
      shown.push_back(cells);
    }
    return shown;
  }
  // Opens the named debt list and sends it SEL_SELECTED so that it loads its rows. The result is
  // null when the list could not be opened, so callers assert it before use.
  Korvane::UnsettledInvoiceListWindow* debts(const std::string& which) {
    auto* list = openFromTree<Korvane::UnsettledInvoiceListWindow>({"Követeléseim", which}, window->getDebtTree());
    if (list) send(list, FX::SEL_SELECTED, 0);
    return list;
  }
};

TEST_F(SettlementWalk, ATransferInvoiceIsUnsettledThenOverdueThenPaidOnItsSettlementsPage) {
  Korvane::DocumentClock::fixToday(currentYear(), 3, 2);
  firstStart();
  InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
  ASSERT_NE(nullptr, editor);
  addCatalogueLine(editor, "Másoló", "3");
  Korvane::DBComboBox* payment = editor->getPaymentCombo();
  choose(payment, payment->findItem("Átutalás"));
  events();
  pauseForCheck(editor);
  shot(window, "transfer-invoice");
  // A transfer is due eight days after the invoice's date: the check offers that deadline.
  const std::vector<std::string> codes = shownCodes(editor, editor->getMessageKey());
  ASSERT_NE(codes.end(), std::find(codes.begin(), codes.end(), "DEADLINE_WARNING")) << ::testing::PrintToString(codes);
  repair(editor, editor->getMessageKey(), "DEADLINE_WARNING", -1);
  pauseForCheck(editor);
  EXPECT_EQ(day(3, 10), text(editor->getDeadlineInput()->getValue()));
  // The 27% tax gives 5 670 × 1.27 = 7 200.9, and the amount to pay is rounded to whole forints, 7
  // 201. The rounded figure is the one stored as the sum and paid later.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 5 670 HUF Végösszeg: 7 200.9 HUF Fizetendő: 7 201 HUF", summary(editor));
  const auto issuing = ok(editor, {FX::MBOX_CLICKED_YES}, "transfer-issue");
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, issuing.first);
  // The editor closes once the invoice is issued, so a window still open here means the issue did
  // not go through.
  ASSERT_TRUE(children<InvoiceDataWindow>().empty());
  const std::string reference = std::to_string(currentYear()) + "/000001";
  // coalesce turns a missing settlement into 0, so an unpaid invoice reads "0.00" whether the
  // column holds null or zero.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "151", "7201.00", "0.00", day(3, 10)}}),
            rows("select reference, t_invoicestatus_1, printf('%.2f', sum), printf('%.2f', coalesce(settlement, 0)), "
                 "replace(deadline, '-', '.') from t_invoice"));
  EXPECT_EQ("0", value("select count(*) from t_settlement"));

  // Before its deadline it is among all the unsettled, not the overdue.
  auto* all = debts("Összes");
  ASSERT_NE(nullptr, all);
  shot(window, "unsettled-all");
  ASSERT_EQ(1, all->getList()->getNumItems());
  const std::vector<std::string> row = shownRows(all)[0];
  // The size is asserted before cells are indexed, since row[6] below is the last of the seven.
  ASSERT_EQ(7u, row.size()) << ::testing::PrintToString(row);
  EXPECT_EQ(reference, row[0]);
  EXPECT_EQ("Minta Építő Kft.", row[2]);
  // Compared as a number, so "7201" and "7201.00" both pass. A cell that does not start with a
  // number makes std::stod throw, which also fails the test.
  EXPECT_EQ(7201.0, std::stod(row[6])) << row[6];
  auto* overdue = debts("Késedelmes");
  ASSERT_NE(nullptr, overdue);
  shot(window, "overdue-before");
  EXPECT_EQ(0, overdue->getList()->getNumItems());

  // Ten days after the deadline it is overdue.
  Korvane::DocumentClock::fixToday(currentYear(), 3, 20);
  // The list was opened under the earlier date. It is told to select again after the clock moves,
  // and the same window must now show the invoice.
  send(overdue, FX::SEL_SELECTED, 0);
  shot(window, "overdue-after");
  ASSERT_EQ(1, overdue->getList()->getNumItems());
  EXPECT_EQ(reference, shownRows(overdue)[0][0]);

  // The payment on its settlements page, opened from the overdue list.
  openRow(overdue, 0);
  InvoiceDataWindow* issued = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, issued);
  press(issued->getSettlementPageButton());
  SettlementListTable* payments = issued->getSettlementTable();
  ASSERT_NE(nullptr, payments);
  ASSERT_TRUE(payments->isEnabled());
  send(payments, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  // Drops any cell input the new row has open, so that typeCell starts from a plain table. The row
  // itself must survive this, as the row count below confirms.
  payments->cancelInput();
  ASSERT_EQ(1, payments->getNumRows());
  typeCell(payments, 0, SettlementListTable::DATE, day(3, 18).c_str());
  typeCell(payments, 0, SettlementListTable::AMOUNT, "7201");
  shot(window, "settlement-entered");
  EXPECT_NE(std::string::npos, summary(issued).find("Fizetve: 7 201 HUF")) << summary(issued);
  // No answers are scripted because saving a payment that covers the full amount must ask nothing.
  const auto asked = ok(issued, {}, "settlement-save", 0);
  EXPECT_TRUE(asked.first.empty()) << ::testing::PrintToString(asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{day(3, 18), "7201.00"}}),
            rows("select replace(date, '-', '.'), printf('%.2f', amount) from t_settlement"));
  // The invoice row carries the paid total too. It read 0.00 at issue and now equals the 7201.00
  // entered in t_settlement.
  EXPECT_EQ("7201.00", value("select printf('%.2f', settlement) from t_invoice"));

  // Paid: it leaves both unsettled lists.
  send(overdue, FX::SEL_SELECTED, 0);
  EXPECT_EQ(0, overdue->getList()->getNumItems());
  // Both lists stayed open during the payment, so each is reloaded before its rows are counted.
  send(all, FX::SEL_SELECTED, 0);
  shot(window, "unsettled-after-payment");
  EXPECT_EQ(0, all->getList()->getNumItems());
}

}

namespace {

TEST_F(SettlementWalk, AnAdvanceRequestPaidBecomesAnAdvanceInvoiceThatTheFinalInvoiceDeducts) {
  Korvane::DocumentClock::fixToday(currentYear(), 4, 1);
  firstStart();
  InvoiceDataWindow* request = newDocument(
      openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Előlegbekérő", "Előlegbekérő szerkesztés alatt"}),
      "Minta");
  ASSERT_NE(nullptr, request);
  // The request has its one advance line: the bookkeeper types its amount.
  ASSERT_EQ(1, request->getItemTable()->getNumRows());
  EXPECT_EQ("Előleg", text(request->getItemTable()->getItemText(0, Korvane::InvoiceItemListTable::NAME)));
  typeCell(request->getItemTable(), 0, Korvane::InvoiceItemListTable::PRICE, "10000");
  pauseForCheck(request);
  shot(window, "advance-request");
  // 10 000 typed as the net price gives 10 000 × 1.27 = 12 700, the amount the payment below has
  // to match.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 10 000 HUF Végösszeg: 12 700 HUF Fizetendő: 12 700 HUF", summary(request));
  const auto issuing = ok(request, {FX::MBOX_CLICKED_YES}, "advance-request-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(issuing);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"353", "12700.00"}}),
            rows("select t_invoicestatus_1, printf('%.2f', sum) from t_invoice"));

  // Paid: saving the payment offers the advance invoice.
  auto* issuedRequests = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Előlegbekérő", "Rögzített előlegbekérő"});
  ASSERT_NE(nullptr, issuedRequests);
  ASSERT_EQ(1, issuedRequests->getList()->getNumItems());
  openRow(issuedRequests, 0);
  InvoiceDataWindow* paid = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, paid);
  press(paid->getSettlementPageButton());
  SettlementListTable* payments = paid->getSettlementTable();
  ASSERT_TRUE(payments->isEnabled());
  send(payments, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  payments->cancelInput();
  typeCell(payments, 0, SettlementListTable::DATE, day(4, 1).c_str());
  typeCell(payments, 0, SettlementListTable::AMOUNT, "12700");
  // The single Yes accepts the offer, and the advance invoice then opens as the newest window.
  const auto offered = ok(paid, {FX::MBOX_CLICKED_YES}, "advance-request-paid", 0);
  EXPECT_EQ(std::vector<std::string>{"Számlakiállítás (figyelmeztetés)"}, offered.first);
  InvoiceDataWindow* advance = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, advance);
  pauseForCheck(advance);
  shot(window, "advance-invoice");
  // Same amounts as the request, with the payment carried over: "Fizetve" already shows the full
  // 12 700.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 10 000 HUF Végösszeg: 12 700 HUF Fizetendő: 12 700 HUF Fizetve: 12 700 HUF",
            summary(advance));
  const auto advanceIssued = ok(advance, {}, "advance-invoice-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(advanceIssued);
  // Issued, the advance invoice is numbered with the invoices and keeps the advance's balance.
  const std::string advanceReference = std::to_string(currentYear()) + "/000001";
  // The left join keeps the request, which has no t_advance row and so shows an empty text. The
  // advance is stored net, 10000.00 rather than 12700.00. The request is numbered in its own "EB:"
  // series, which leaves 000001 free for the advance invoice.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"353", "EB:" + std::to_string(currentYear()) + "/00000001", "12700.00", ""},
                                                    {"154", advanceReference, "12700.00", "10000.00"}}),
            rows("select i.t_invoicestatus_1, i.reference, printf('%.2f', i.sum), "
                 "case when a.value is null then '' else printf('%.2f', a.value) end from t_invoice i "
                 "left join t_advance a on a.t_invoice_1 = i.t_invoice_id order by i.t_invoice_id"));
  const std::string advancePage = pdfText(printed(advanceReference), 1);
  for (const std::string& shown : {advanceReference, std::string("12 700")})
    EXPECT_NE(std::string::npos, advancePage.find(shown)) << shown << "\n" << advancePage;

  // The final invoice takes over the advance as a deduction line.
  InvoiceDataWindow* final = newOutgoingInvoice("Minta");
  ASSERT_NE(nullptr, final);
  addTypedLine(final, "Irodabútor szerelés", "30000", "1", "db", "27%");
  FX::FXMenuCommand* takeOver = withText<FX::FXMenuCommand>(final->getItemTable()->getPopupMenu(),
                                                              "Tételek hozzáadása előlegszámla alapján");
  ASSERT_NE(nullptr, takeOver);
  // FOX enables or disables a command while handling SEL_UPDATE. The popup is not opened here, so
  // the message is sent by hand before isEnabled() is read; otherwise the state could be out of
  // date.
  takeOver->handle(takeOver, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  ASSERT_TRUE(takeOver->isEnabled());
  press(takeOver);
  pauseForCheck(final);
  shot(window, "final-invoice");
  ASSERT_EQ(2, final->getItemTable()->getNumRows());
  // The deduction is made on the net amount: 30 000 - 10 000 = 20 000, and 20 000 × 1.27 = 25 400.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 20 000 HUF Végösszeg: 25 400 HUF Fizetendő: 25 400 HUF", summary(final));
  const std::vector<std::string> codes = shownCodes(final, final->getMessageKey());
  // The repair runs only when the check reports this code. The check has to finish again
  // afterwards, so that the invoice is issued on its new result.
  if (std::find(codes.begin(), codes.end(), "NEW_ITEM") != codes.end()) {
    repair(final, final->getMessageKey(), "NEW_ITEM", 2);
    pauseForCheck(final);
  }
  const auto finalIssued = ok(final, {FX::MBOX_CLICKED_YES}, "final-invoice-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(finalIssued);
  // Three documents exist by now. The status filter leaves out the request (353) and the advance
  // invoice (154), so only the final invoice may answer.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"25400.00"}}),
            rows("select printf('%.2f', sum) from t_invoice where t_invoicestatus_1 = 151"));
  // The final invoice used up the whole balance: 10000.00 - 10000.00 = 0.00.
  EXPECT_EQ("0.00", value("select printf('%.2f', value) from t_advance"));
  // The advance invoice took 000001, so the final invoice is 000002 in the same series.
  const std::string finalPage = pdfText(printed(std::to_string(currentYear()) + "/000002"), 1);
  for (const std::string& shown : {std::string("Előleg"), std::string("25 400"), std::string("-10 000")})
    EXPECT_NE(std::string::npos, finalPage.find(shown)) << shown << "\n" << finalPage;
}

}
