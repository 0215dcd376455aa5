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
  void TearDown() override {
    Walkthrough::TearDown();
    Korvane::DocumentClock::followSystemClock();
  }
  std::string day(int month, int dayOfMonth) {
    return FX::FXStringFormat("%04d.%02d.%02d", currentYear(), month, dayOfMonth).text();
  }
  // The rows a debt list shows, each as its tab-separated texts.
  std::vector<std::vector<std::string>> shownRows(Korvane::DocumentListWindow* list) {
    std::vector<std::vector<std::string>> shown;
    for (FX::FXint i = 0; i < list->getList()->getNumItems(); i++) {
      const FX::FXString row = list->getList()->getItemText(i);
      std::vector<std::string> cells;
      for (FX::FXint c = 0; c < row.contains('\t') + 1; c++) cells.push_back(text(row.section('\t', c)));
      shown.push_back(cells);
    }
    return shown;
  }
  Korvane::UnsettledInvoiceListWindow* debts(const std::string& which) {
    auto* list = openFromTree<Korvane::UnsettledInvoiceListWindow>({"Követeléseim", which}, window->getDebtTree());
    if (list) send(list, FX::SEL_SELECTED, 0);
    return list;
  }
};

TEST_F(SettlementWalk, ATransferInvoiceIsUnsettledThenOverdueThenPaidOnItsSettlementsPage) {
  Korvane::DocumentClock::fixToday(currentYear(), 3, 2);
  firstStart();
  auto* drafts = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Nyitott számlák", "Kimenő"});
  ASSERT_NE(nullptr, drafts);
  send(drafts->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  InvoiceDataWindow* editor = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  pickPartner(editor->getBuyerPanel(), "Minta");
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
  EXPECT_EQ("Számlaérték ÁFA nélkül: 5 670 HUF Végösszeg: 7 200.9 HUF Fizetendő: 7 201 HUF", summary(editor));
  const auto issuing = ok(editor, {FX::MBOX_CLICKED_YES}, "transfer-issue");
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, issuing.first);
  ASSERT_TRUE(children<InvoiceDataWindow>().empty());
  const std::string reference = std::to_string(currentYear()) + "/000001";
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
  ASSERT_EQ(7u, row.size()) << ::testing::PrintToString(row);
  EXPECT_EQ(reference, row[0]);
  EXPECT_EQ("Minta Építő Kft.", row[2]);
  EXPECT_EQ(7201.0, std::stod(row[6])) << row[6];
  auto* overdue = debts("Késedelmes");
  ASSERT_NE(nullptr, overdue);
  shot(window, "overdue-before");
  EXPECT_EQ(0, overdue->getList()->getNumItems());

  // Ten days after the deadline it is overdue.
  Korvane::DocumentClock::fixToday(currentYear(), 3, 20);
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
  payments->cancelInput();
  ASSERT_EQ(1, payments->getNumRows());
  typeCell(payments, 0, SettlementListTable::DATE, day(3, 18).c_str());
  typeCell(payments, 0, SettlementListTable::AMOUNT, "7201");
  shot(window, "settlement-entered");
  EXPECT_NE(std::string::npos, summary(issued).find("Fizetve: 7 201 HUF")) << summary(issued);
  const auto asked = ok(issued, {}, "settlement-save", 0);
  EXPECT_TRUE(asked.first.empty()) << ::testing::PrintToString(asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{day(3, 18), "7201.00"}}),
            rows("select replace(date, '-', '.'), printf('%.2f', amount) from t_settlement"));
  EXPECT_EQ("7201.00", value("select printf('%.2f', settlement) from t_invoice"));

  // Paid: it leaves both unsettled lists.
  send(overdue, FX::SEL_SELECTED, 0);
  EXPECT_EQ(0, overdue->getList()->getNumItems());
  send(all, FX::SEL_SELECTED, 0);
  shot(window, "unsettled-after-payment");
  EXPECT_EQ(0, all->getList()->getNumItems());
}

}
