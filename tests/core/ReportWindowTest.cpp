/*
 * Drives the report window inside a started program, with a test plug-in and three stored
 * invoices. Widgets are found by walking the window tree and are then clicked or sent FOX messages
 * directly; the event loop is run before new windows are looked up. The tests follow a report from
 * opening through querying, filtering and selecting to opening a row's document, and they read the
 * outcome from the list rows and the summary label.
 */
#include "DBIconList.h"
#include "FXMDIClient.h"
#include "GuiTestSupport.h"
#include "InvoiceDataWindow.h"
#include "ProgramWindowTest.h"
#include "ReportPlugin.h"
#include "ReportWindow.h"
#include "ScriptedAnswers.h"
#include "Statement.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Plugin::ReportWindow;
using Korvane::TobrelWindow;

namespace {

// Every window under `top` that `match` accepts, depth first.
void collect(FX::FXWindow* top, const std::function<bool(FX::FXWindow*)>& match, std::vector<FX::FXWindow*>& found) {
  // The top window itself is not tested, and a parent is added before its children. Matches are
  // appended to what the vector already holds, so several trees can be gathered into one result.
  for (FX::FXWindow* w = top->getFirst(); w; w = w->getNext()) {
    if (match(w)) found.push_back(w);
    collect(w, match, found);
  }
}

// The started program with the test report plug-in and three stored documents.
class ReportWindowTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked again
    // here before the program is used.
    if (IsSkipped()) return;
    // The plug-in is set up before the start, while the documents come after it because they are
    // inserted through the running program's own database.
    program.plugin("KorvanePluginTestReport", "[LoadInfo]\n");
    start(true);
    document(5, "Cukor Kft.", "HUF", "1000");
    document(6, "Csaba Bt.", "EUR", "20.5");
    document(7, "Alma Zrt.", "HUF", "250");
  }

  void document(int id, const char* buyer, const char* currency, const char* sum) {
    // The currency is stored by its id, looked up from the name. A name missing from t_currency
    // would make the subselect null.
    Statement insert(program.app().getDB(),
                     "insert into t_invoice (t_invoice_id, toname, t_currency_1, sum) values (%id, %buyer, "
                     "(select t_currency_id from t_currency where name=%currency), %sum)");
    insert.setInt("id", id);
    insert.setString("buyer", buyer);
    insert.setString("currency", currency);
    insert.setDouble("sum", FX::FXString(sum));
    // The assertion leaves just this helper; the caller goes on, with the failure recorded.
    ASSERT_EQ(0, insert.execute(nullptr, true));
  }

  std::vector<ReportWindow*> reports() const { return children<ReportWindow>(); }

  // Finds the summary by how its text begins, since position 0 is required, and returns the first
  // match. The result is null if no label fits, so a caller has to check it or be sure that the
  // report is filled.
  FX::FXLabel* summaryOf(ReportWindow* report) const {
    std::vector<FX::FXWindow*> found;
    collect(report, [](FX::FXWindow* w) {
      auto* label = dynamic_cast<FX::FXLabel*>(w);
      return label && label->getText().find("Összesen ") == 0;
    }, found);
    return found.empty() ? nullptr : static_cast<FX::FXLabel*>(found[0]);
  }

  // One string per row in display order, with the columns parted by tabs.
  std::vector<std::string> rows(ReportWindow* report) const {
    std::vector<std::string> texts;
    for (FX::FXint i = 0; i < report->getList()->getNumItems(); i++)
      texts.push_back(report->getList()->getItemText(i).text());
    return texts;
  }

  void pressQuery(ReportWindow* report) {
    click(report->getQueryButton());
  }
  void click(FX::FXWindow* widget, FXint x = -1, FXint y = -1) { leftClick(&program.app(), widget, x, y); }
};

TEST_F(ReportWindowTest, TheMenuEntryAndThePanelButtonOpenAFilledReport) {
  std::vector<FX::FXWindow*> entries;
  // FOX menu panes are top-level windows of their own, not children of the main window, so the
  // search covers each child of the root. The type of the target then tells the plug-in's entry
  // from other menu commands.
  for (FX::FXWindow* top = program.app().getRootWindow()->getFirst(); top; top = top->getNext()) {
    collect(top, [](FX::FXWindow* w) {
      auto* command = dynamic_cast<FX::FXMenuCommand*>(w);
      return command && dynamic_cast<Korvane::Plugin::ReportPlugin*>(command->getTarget());
    }, entries);
  }
  ASSERT_EQ(1u, entries.size());
  FX::FXMenuCommand* entry = static_cast<FX::FXMenuCommand*>(entries[0]);
  EXPECT_EQ("Teszt bizonylatok", std::string(entry->getText().text()));
  // Sends the target the same message that choosing the entry would, without having to open the
  // menu.
  entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
  runEvents(&program.app());

  std::vector<FX::FXWindow*> buttons;
  collect(window->getReportButtons(), [](FX::FXWindow* w) { return dynamic_cast<FX::FXButton*>(w) != nullptr; },
          buttons);
  ASSERT_EQ(1u, buttons.size());
  click(buttons[0]);

  // Each opens its own window with its own context.
  ASSERT_EQ(2u, reports().size());
  ReportWindow* report = reports()[1];
  EXPECT_NE(reports()[0]->getContext(), report->getContext());
  EXPECT_EQ("Teszt bizonylatok", std::string(report->getTitle().text()));
  EXPECT_EQ(program.app().icon_invoices, report->getIcon());
  EXPECT_EQ("ReportWindow", std::string(report->getWindowId().text()));
  EXPECT_EQ("ReportList-Teszt bizonylatok", std::string(report->getList()->getName().text()));
  EXPECT_EQ("Lekérdezés indítása", std::string(report->getQueryButton()->getText().text()));
  // The documents were stored as 5, 6, 7 but are listed as 7, 5, 6. That is the Hungarian
  // alphabetical order of the buyers, in which "cs" is a letter after "c", so Cukor precedes
  // Csaba.
  EXPECT_EQ((std::vector<std::string>{"Alma Zrt.\tHUF\t250.0", "Cukor Kft.\tHUF\t1000.0", "Csaba Bt.\tEUR\t20.5"}),
            rows(report));
  ASSERT_NE(nullptr, summaryOf(report));
  const std::string summary = summaryOf(report)->getText().text();
  EXPECT_NE(std::string::npos, summary.find("Összesen 3: ")) << summary;
  // Sums are kept apart by currency: 1000 + 250 gives 1250 HUF, and the 20.5 EUR stands by itself.
  EXPECT_NE(std::string::npos, summary.find("1250 HUF")) << summary;
  EXPECT_NE(std::string::npos, summary.find("20.5 EUR")) << summary;
  // The number in parentheses counts the queries of this window. It is 1 here although the other
  // report has already run its own.
  EXPECT_NE(std::string::npos, summary.find("kijelölve 0: 0 HUF (1)")) << summary;
  saveScreenshot(&program.app(), window, "ReportWindow");
}

TEST_F(ReportWindowTest, TheQueryButtonRefillsAndClicksRecountTheSelection) {
  Korvane::Plugin::ReportPlugin* module = nullptr;
  std::vector<FX::FXWindow*> buttons;
  collect(window->getReportButtons(), [](FX::FXWindow* w) { return dynamic_cast<FX::FXButton*>(w) != nullptr; },
          buttons);
  ASSERT_EQ(1u, buttons.size());
  module = dynamic_cast<Korvane::Plugin::ReportPlugin*>(buttons[0]->getTarget());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(1, module->handle(buttons[0], FXSEL(FX::SEL_COMMAND, 2), nullptr));
  runEvents(&program.app());
  ReportWindow* report = reports().at(0);
  pressQuery(report);
  pressQuery(report);
  // Still three rows after three queries, so a query replaces the rows and does not add to them.
  // The count of 3 is the one made at opening plus two presses.
  EXPECT_EQ(3u, rows(report).size());
  EXPECT_NE(std::string::npos, std::string(summaryOf(report)->getText().text()).find("(3)"));

  // The filter narrows at the next query; no rows still recounts.
  std::vector<FX::FXWindow*> fields;
  collect(report, [](FX::FXWindow* w) { return dynamic_cast<FX::FXTextField*>(w) != nullptr; }, fields);
  ASSERT_EQ(1u, fields.size());
  // Setting the text does not touch the list; the filter takes effect at the press that follows.
  static_cast<FX::FXTextField*>(fields[0])->setText("Zzz");
  pressQuery(report);
  EXPECT_TRUE(rows(report).empty());
  EXPECT_NE(std::string::npos, std::string(summaryOf(report)->getText().text()).find("Összesen 0: 0 HUF")) <<
      summaryOf(report)->getText().text();
  static_cast<FX::FXTextField*>(fields[0])->setText("C");
  pressQuery(report);
  // "C" keeps Cukor and Csaba and drops Alma.
  EXPECT_EQ(2u, rows(report).size());

  // A click on the second row selects it and recounts.
  DBIconList* list = report->getList();
  const FX::FXint rowHeight = list->getItem(0)->getHeight(list);
  FX::FXEvent event = FX::FXEvent();
  event.win_x = event.click_x = 20;
  // Header, one full row and half a row lead to the middle of the second row. With a header of 20
  // and rows of 18 pixels, y would be 20 + 18 + 9 = 47.
  event.win_y = event.click_y = list->getHeader()->getHeight() + rowHeight + rowHeight / 2;
  event.click_button = FX::LEFTBUTTON;
  event.click_count = 1;
  list->handle(&program.app(), FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &event);
  // X11 reports the button state from just before an event, so the button still counts as down in
  // its own release.
  event.state = FX::LEFTBUTTONMASK;
  list->handle(&program.app(), FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &event);
  EXPECT_TRUE(list->isItemSelected(1));
  const std::string summary = summaryOf(report)->getText().text();
  // The second row is Csaba, whose sum is in euros, so the selection's total is given in EUR and
  // not in HUF.
  EXPECT_NE(std::string::npos, summary.find("kijelölve 1: 20.5 EUR")) << summary;
}

TEST_F(ReportWindowTest, ADoubleClickOpensTheRowsDocument) {
  std::vector<FX::FXWindow*> buttons;
  collect(window->getReportButtons(), [](FX::FXWindow* w) { return dynamic_cast<FX::FXButton*>(w) != nullptr; },
          buttons);
  ASSERT_EQ(1u, buttons.size());
  click(buttons[0]);
  ReportWindow* report = reports().at(0);
  DBIconList* list = report->getList();
  list->killSelection();
  list->setCurrentItem(-1);
  // With no current row the double click is left unhandled, which the 0 tells.
  EXPECT_EQ(0, report->handle(list, FXSEL(FX::SEL_DOUBLECLICKED, ReportWindow::ID_LIST), nullptr));

  // The message carries no event data, so the row has to come from the list's current item.
  list->setCurrentItem(1);
  ScriptedAnswers anyBox;
  report->handle(list, FXSEL(FX::SEL_DOUBLECLICKED, ReportWindow::ID_LIST), nullptr);
  runEvents(&program.app());
  Korvane::InvoiceDataWindow* editor = nullptr;
  for (FX::FXWindow* w = window->mdiClient->getFirst(); w; w = w->getNext())
    if (auto* found = dynamic_cast<Korvane::InvoiceDataWindow*>(w)) editor = found;
  ASSERT_NE(nullptr, editor);
  // Row 1 is Cukor because of the sorting; by order of storing, index 1 would be document 6. The
  // editor must therefore get its id from the row itself and not from its position.
  EXPECT_EQ(5, editor->id) << "Cukor Kft. is document 5";
}

}
