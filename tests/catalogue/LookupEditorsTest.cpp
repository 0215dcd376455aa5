/*
 * Runs the editors of the program's lookup tables (payment modes, rounding rules, VAT rates,
 * currencies, units, place types, countries) inside the started program and compares the shown
 * cells with what SQL reads back. A test usually seeds rows, opens an editor from the settings
 * menu, changes cells of its DBTable, then presses a button of the editor. The ScriptedAnswers
 * object for a message box has to exist before the step that raises the box. The currency tests
 * add a local HTTP server whose answers wait at a Gate, so a download can be inspected while it is
 * running.
 */
#include "BaseDataWindows.h"
#include "CatalogueWindowTest.h"
#include "DBChkInput.h"
#include "DBTable.h"
#include "LocalHttpServer.h"
#include "MNBThread.h"
#include "StandIns.h"
#include "ThreadProgressDialog.h"
#include "TobrelSettings.h"

#include <condition_variable>
#include <mutex>

using namespace KorvaneTest;
using Korvane::BaseDataStringToNumeric;
using Korvane::DBTable;
using Korvane::TobrelWindow;

namespace {

// Holds the stand-in's answers back until the test lets them go.
class Gate {
public:
  void open() {
    std::lock_guard<std::mutex> hold(lock);
    // Stays true once set, so a request that arrives later passes without waiting. The second
    // download of the progress test relies on this.
    opened = true;
    changed.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> hold(lock);
    // Counted before the wait, so waitForRequest() can return while this very request is still
    // held back.
    arrived++;
    // The test and the held requests wait on the same condition variable for different things, so
    // all waiters are woken and each checks its own condition.
    changed.notify_all();
    // Waiting releases the mutex, which lets open() and requests() take it meanwhile. The
    // condition also covers a gate that was opened before the request came.
    changed.wait(hold, [this] { return opened; });
  }
  // Waits for the worker's request: an event, not a time.
  void waitForRequest() {
    std::unique_lock<std::mutex> hold(lock);
    // Returns at once if a request has already arrived. The count is not reset, so this cannot
    // wait for a second request.
    changed.wait(hold, [this] { return arrived > 0; });
  }
  int requests() {
    std::lock_guard<std::mutex> hold(lock);
    return arrived;
  }

private:
  // Guards opened and arrived, which the test and the server's handler use from different threads.
  std::mutex lock;
  std::condition_variable changed;
  bool opened = false;
  int arrived = 0;
};

// Adds the steps a user takes on a DBTable: finding, selecting and deleting rows and starting a
// cell's input. The helpers call the widgets or send them messages directly, so no mouse position
// matters.
class LookupEditorsTest : public CatalogueWindowTest {
protected:
  // Takes the last child window that is an Editor. With a base class as Editor any derived editor
  // matches, so the caller has to check which one came. The result can be nullptr, because a
  // failed check here or in chooseSetting() does not end the test.
  template <class Editor> Editor* open(FX::FXSelector command) {
    chooseSetting(command);
    Editor* editor = last<Editor>();
    EXPECT_NE(nullptr, editor);
    return editor;
  }
  // The row whose first cell shows `name`, -1 when none does.
  static int rowOf(DBTable* table, const std::string& name) {
    // The first match wins when names repeat. Row numbers shift after a deletion or a reload, so
    // look a row up again instead of keeping its number.
    for (int row = 0; row < table->getNumRows(); row++)
      if (text(table->getItemText(row, 0)) == name) return row;
    return -1;
  }
  static std::vector<std::string> column(DBTable* table, int column) {
    std::vector<std::string> all;
    for (int row = 0; row < table->getNumRows(); row++) all.push_back(text(table->getItemText(row, column)));
    return all;
  }
  static void select(DBTable* table, int first, int last) {
    // The current row is set along with the selection, which spans all columns, hidden ones
    // included. Pass the smaller row number as first.
    table->setCurrentItem(first, 0);
    table->selectRange(first, last, 0, table->getNumColumns() - 1);
  }
  // Goes straight to the table and bypasses the menu entry, so a disabled entry does not stop it.
  // The table itself has to spare the rows that are in use.
  static long deleteSelected(DBTable* table) { return table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_DELETEROW), nullptr); }
  // Whether the table's "&Törlés" entry is enabled for the current row.
  static bool deleteOffered(DBTable* table) {
    for (FX::FXWindow* w = table->getPopupMenu()->getFirst(); w; w = w->getNext()) {
      FX::FXMenuCommand* entry = dynamic_cast<FX::FXMenuCommand*>(w);
      if (!entry || entry->getSelector() != DBTable::ID_DELETEROW) continue;
      // Enabled first, so that a state left over from a previously checked row cannot pass for
      // this row's answer.
      entry->enable();
      // Asks the entry's target to update it, as the toolkit does for a visible menu. The answer
      // concerns the table's current row, so set that before calling.
      entry->getTarget()->handle(entry, FXSEL(FX::SEL_UPDATE, entry->getSelector()), nullptr);
      return entry->isEnabled() != 0;
    }
    return false;
  }
  // Hides the inherited press(button). This one sends the command to the editor itself and runs no
  // events afterwards, so a test can look at the state before queued work is delivered.
  static void press(BaseDataStringToNumeric* editor, FX::FXButton* button) {
    editor->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), nullptr);
  }
  // Whether editing the cell offers a check box the user can toggle.
  static bool checkBoxEditable(DBTable* table, int row, int column) {
    table->startInput(row, column);
    bool editable = false;
    // The cell's input widget is a child of the table while the input is open, so the search has
    // to come before cancelInput().
    for (FX::FXWindow* w = table->getFirst(); w; w = w->getNext())
      if (dynamic_cast<Korvane::DBChkInput*>(w)) editable = true;
    table->cancelInput();
    return editable;
  }
};

TEST_F(LookupEditorsTest, EachEditorOpensFromTheMenuWithItsRowsTitlesAndHiddenUsageCount) {
  struct Case {
    FX::FXSelector command;
    const char* windowId;
    const char* title;
    std::vector<std::string> titles;
    const char* table;
    // Index of the hidden usage count. With -1 the comparison below is false for every column, so
    // every column must then have a width.
    int countColumn;
  } cases[] = {
    {TobrelWindow::ID_PAYMENT_DATA, "BaseDataPaymentWindow", "Fizetési módok",
     {"Fizetési mód megnevezése", "Várakozási idő (nap)", "NAV XML adat", ""}, "t_payment", 3},
    {TobrelWindow::ID_ROUND_DATA, "BaseDataRoundWindow", "Kerekítési szabályok",
     {"Pénznem", "Fizetési mód", "Kerekítés típusának megnevezése"}, "t_round", -1},
    {TobrelWindow::ID_TAXRATE_DATA, "BaseDataVatRateWindow", "ÁFA-kulcsok", {"ÁFA megnevezése", "Százalékos értéke", ""},
     "t_vatrate", 2},
    {TobrelWindow::ID_CURRENCY_DATA, "BaseDataCurrencyWindow", "Pénznemek és árfolyamok",
     {"Pénznem megnevezése", "Árfolyam értéke (HUF)", ""}, "t_currency", 2},
    {TobrelWindow::ID_MEASURE_DATA, "BaseDataMeasureWindow", "Mennyiségi egységek", {"Mennyiségi egység megnevezése", ""},
     "t_measure", 1},
    {TobrelWindow::ID_PLACE_DATA, "BaseDataPlaceWindow", "Közterülettípusok", {"Közterület típusának megnevezése", ""},
     "t_placetype", 1},
    {TobrelWindow::ID_COUNTRY_DATA, "BaseDataCountryWindow", "Országok",
     {"Ország megnevezése", "Rövidítése (2 betűs kódja)", "EU tag", "aktív", ""}, "t_country", 4},
  };
  for (const Case& c : cases) {
    // Opened through the common base class, so one loop serves all editors; the window id and
    // title then prove that the right one came.
    BaseDataStringToNumeric* editor = open<BaseDataStringToNumeric>(c.command);
    ASSERT_NE(nullptr, editor) << c.windowId;
    EXPECT_EQ(c.windowId, text(editor->getWindowId()));
    EXPECT_EQ(c.title, text(editor->getTitle()));
    EXPECT_EQ(editor, window->mdiClient->getActiveChild()) << c.windowId;
    DBTable* table = editor->getTable();
    ASSERT_EQ(int(c.titles.size()), table->getNumColumns()) << c.windowId;
    for (int i = 0; i < table->getNumColumns(); i++) {
      EXPECT_EQ(c.titles[size_t(i)], text(table->getColumnText(i))) << c.windowId << " " << i;
      // Both sides are booleans: a column has zero width exactly when it is the count column. For
      // the payment modes, columns 0 to 2 must be visible and column 3 hidden.
      EXPECT_EQ(i == c.countColumn, table->getColumnWidth(i) == 0) << c.windowId << " " << i;
    }
    EXPECT_EQ(value(std::string("select count(*) from ") + c.table), std::to_string(table->getNumRows())) << c.windowId;
    screenshot(editor, c.windowId);
  }
  // The rounding rules show their choices by name; a rule of every payment mode names none.
  auto* rounding = last<Korvane::BaseDataRoundWindow>();
  // The editors of the loop are left open, so this one is still found by its type although others
  // were opened after it.
  DBTable* rules = rounding->getTable();
  ASSERT_EQ(4, rules->getNumRows());
  EXPECT_EQ((std::vector<std::string>{"HUF", "HUF", "EUR", "CZK"}), column(rules, 0));
  EXPECT_EQ((std::vector<std::string>{"Összes fizetési mód", "Készpénz", "Összes fizetési mód", "Összes fizetési mód"}),
            column(rules, 1));
  EXPECT_EQ("5-ös kerekítés", text(rules->getItemText(1, 2)));
}

TEST_F(LookupEditorsTest, UsedRowsStayWhileUnusedAndNewRowsAreDeletedAtOK) {
  // Uses payment mode 2 from a partner and mode 3 from an invoice, so the counts have to cover
  // both tables. Mode 4, the cheque, stays unused.
  run("insert into t_partner (t_partner_id, name, t_payment_1) values (1, 'Vevő Kft.', 2);"
      "insert into t_invoice (t_invoice_id, t_payment_1) values (1, 3);");
  auto* editor = open<Korvane::BaseDataPaymentWindow>(TobrelWindow::ID_PAYMENT_DATA);
  DBTable* table = editor->getTable();
  ASSERT_EQ(3, table->getNumRows());
  const int transfer = rowOf(table, "Átutalás");
  const int cash = rowOf(table, "Készpénz");
  const int cheque = rowOf(table, "Csekk");
  EXPECT_EQ("1", text(table->getItemText(transfer, 3)));
  EXPECT_EQ("1", text(table->getItemText(cash, 3)));
  EXPECT_EQ("0", text(table->getItemText(cheque, 3)));
  EXPECT_EQ(2, cheque) << "the most used first";

  struct Offer { int row; bool offered; } offers[] = {{transfer, false}, {cash, false}, {cheque, true}};
  for (const Offer& o : offers) {
    table->setCurrentItem(o.row, 0);
    EXPECT_EQ(o.offered, deleteOffered(table)) << o.row;
  }
  // A new row can always go; a delete over the whole table takes only what may go.
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  // Ends the input in the new row's cell but keeps the row, as the row count of 4 shows.
  table->cancelInput();
  ASSERT_EQ(4, table->getNumRows());
  table->setCurrentItem(3, 0);
  EXPECT_TRUE(deleteOffered(table));
  ScriptedAnswers no({FX::MBOX_CLICKED_NO});
  // The selection covers two used rows, the unused one and the new one. Answering No must leave
  // all four.
  select(table, 0, 3);
  deleteSelected(table);
  EXPECT_EQ(4, table->getNumRows());
  EXPECT_EQ("Törlés a táblázatból", no.asked[0].caption);
  EXPECT_EQ("Biztos, hogy törli a kijelölt sorokat?", no.asked[0].text);
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  select(table, 0, 3);
  deleteSelected(table);
  // Rows 2 and 3 are in use and survive although they were selected and the question was answered
  // with Yes.
  EXPECT_EQ((std::vector<std::string>{"Átutalás", "Készpénz"}), column(table, 0));
  // Two rows went, but just the cheque has a database id to remember; the new row was never
  // stored.
  EXPECT_EQ(std::vector<int>{4}, table->getDeletedIds());
  EXPECT_TRUE(yes.allAnswered());

  // Every visible cell is filled before a save.
  table->setItemText(0, 2, "Átutalás");
  table->setItemText(1, 2, "Készpénz");
  ScriptedAnswers none;
  press(editor, editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(none.asked.empty());
  // The cheque leaves the database with OK. Until then the table merely kept its id.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"2", "Átutalás"}, {"3", "Készpénz"}}),
            rows("select t_payment_id, name from t_payment order by t_payment_id"));
}

TEST_F(LookupEditorsTest, AReactivationShowsTheRowsAgainAndForgetsTheirDeletion) {
  auto* units = open<Korvane::BaseDataMeasureWindow>(TobrelWindow::ID_MEASURE_DATA);
  DBTable* table = units->getTable();
  const int rows = table->getNumRows();
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  const int hour = rowOf(table, "óra");
  select(table, hour, hour);
  deleteSelected(table);
  // A second kind of pending change besides the deletion; neither has been saved when the editor
  // loses its activation.
  table->setItemText(rowOf(table, "kg"), 0, "kilogramm");
  EXPECT_EQ(rows - 1, table->getNumRows());

  auto* places = open<Korvane::BaseDataPlaceWindow>(TobrelWindow::ID_PLACE_DATA);
  // Opening the other editor made this one inactive. Activating it again loads its rows from the
  // database and discards the pending changes.
  activate(units);
  EXPECT_EQ(rows, table->getNumRows());
  EXPECT_LE(0, rowOf(table, "óra"));
  EXPECT_LE(0, rowOf(table, "kg"));
  EXPECT_FALSE(table->changed());
  // OK has nothing to write now. Had the remembered deletion survived the reload, this would
  // delete the hour although the table shows it again.
  press(units, units->getOkButton());
  EXPECT_FALSE(isOpen(units));
  EXPECT_EQ("1", value("select count(*) from t_measure where name='óra'"));
  EXPECT_EQ("1", value("select count(*) from t_measure where name='kg'"));
  EXPECT_TRUE(isOpen(places));
}

TEST_F(LookupEditorsTest, OKRefusesAnEmptyVisibleCellAndWritesEditsAndNewRowsWithTheUser) {
  auto* editor = open<Korvane::BaseDataPaymentWindow>(TobrelWindow::ID_PAYMENT_DATA);
  DBTable* table = editor->getTable();
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  table->cancelInput();
  // A new row is appended, so its index is the last one.
  const int added = table->getNumRows() - 1;
  table->setItemText(added, 0, "Utalvány");
  table->setItemText(rowOf(table, "Csekk"), 1, "12");
  table->setItemText(rowOf(table, "Csekk"), 2, "Egyéb");
  // The NAV cells of the existing rows are filled as well, so that the delay of the new row is the
  // one empty visible cell left.
  table->setItemText(rowOf(table, "Átutalás"), 2, "Átutalás");
  table->setItemText(rowOf(table, "Készpénz"), 2, "Készpénz");
  table->setItemText(added, 2, "Utalvány");
  // Its delay is still empty; the hidden usage count never blocks.
  ScriptedAnswers refused({FX::MBOX_CLICKED_OK});
  press(editor, editor->getOkButton());
  ASSERT_EQ(1u, refused.asked.size());
  EXPECT_EQ("Üres mezők", refused.asked[0].caption);
  EXPECT_EQ("A táblázat néhány cellája nincs kitöltve, így az adatok nem menthetőek el!", refused.asked[0].text);
  EXPECT_TRUE(isOpen(editor));
  // The refusal comes before anything is written: the new row is not stored, although its other
  // cells are filled.
  EXPECT_EQ("3", value("select count(*) from t_payment"));

  table->setItemText(added, 1, "30");
  ScriptedAnswers none;
  press(editor, editor->getOkButton());
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(isOpen(editor));
  const std::string user = text(FX::FXSystem::currentUserName());
  // The third column is stored as a code, not as the shown name: "Egyéb" becomes OTHER and
  // "Utalvány" becomes VOUCHER. The delays 8 and 0 were not edited and must come back unchanged.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Átutalás", "8", "TRANSFER", user},
                                                   {"Készpénz", "0", "CASH", user},
                                                   {"Csekk", "12", "OTHER", user},
                                                   {"Utalvány", "30", "VOUCHER", user}}),
            rows("select name, delay, nav, user from t_payment order by t_payment_id"));
}

TEST_F(LookupEditorsTest, MegsemAsksOnlyAboutChanges) {
  struct Case {
    const char* what;
    bool edit;
    std::vector<FX::FXuint> answers;
    bool staysOpen;
    const char* stored;
  } cases[] = {
    {"no change", false, {}, false, "db"},
    {"No drops the change", true, {FX::MBOX_CLICKED_NO}, false, "db"},
    {"Cancel keeps the editor", true, {FX::MBOX_CLICKED_CANCEL}, true, "db"},
    {"Yes saves", true, {FX::MBOX_CLICKED_YES}, false, "darab"},
  };
  for (const Case& c : cases) {
    // Restores the starting name before each case, so the cases do not depend on their order.
    run("update t_measure set name='db' where t_measure_id=9");
    auto* editor = open<Korvane::BaseDataMeasureWindow>(TobrelWindow::ID_MEASURE_DATA);
    if (c.edit) editor->getTable()->setItemText(rowOf(editor->getTable(), "db"), 0, "darab");
    ScriptedAnswers answers(c.answers);
    press(editor, editor->getCancelButton());
    EXPECT_TRUE(answers.allAnswered()) << c.what;
    if (!c.answers.empty()) {
      EXPECT_EQ("Mennyiségi egységek", answers.asked[0].caption) << c.what;
      EXPECT_EQ("Megváltoztak az adatok!\nElmentsük?", answers.asked[0].text) << c.what;
      // Three buttons are needed because the outcomes differ: Yes saves and closes, No closes
      // without saving, Cancel does neither.
      EXPECT_EQ(FX::FXuint(FX::MBOX_YES_NO_CANCEL), answers.asked[0].buttons) << c.what;
    }
    EXPECT_EQ(c.staysOpen, isOpen(editor)) << c.what;
    EXPECT_EQ(c.stored, value("select name from t_measure where t_measure_id=9")) << c.what;
    // Cancel leaves the edited editor open; it is closed here so that it does not remain for
    // another round.
    if (isOpen(editor)) editor->close(TRUE);
    runEvents();
  }
}

TEST_F(LookupEditorsTest, AFailedStatementRollsTheWholeSaveBackAndKeepsTheEdits) {
  // Makes exactly one statement of the save fail: the update that renames a unit to "tilos". The
  // deletion, the other rename and the insertion would succeed on their own.
  run("create trigger refuse before update on t_measure when new.name='tilos' begin select raise(abort, 'refused'); end;");
  const auto before = rows("select * from t_measure order by t_measure_id");
  auto* editor = open<Korvane::BaseDataMeasureWindow>(TobrelWindow::ID_MEASURE_DATA);
  DBTable* table = editor->getTable();
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  const int week = rowOf(table, "hét");
  select(table, week, week);
  deleteSelected(table);
  table->setItemText(rowOf(table, "db"), 0, "darab");
  table->setItemText(rowOf(table, "kg"), 0, "tilos");
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  table->cancelInput();
  table->setItemText(table->getNumRows() - 1, 0, "tonna");
  ScriptedAnswers failed({FX::MBOX_CLICKED_OK});
  ::testing::internal::CaptureStderr();
  press(editor, editor->getOkButton());
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(1u, failed.asked.size());
  EXPECT_EQ("Mentési hiba", failed.asked[0].caption);
  EXPECT_TRUE(isOpen(editor));
  // Compares whole rows, so any statement of the failed save that was left committed would show up
  // here.
  EXPECT_EQ(before, rows("select * from t_measure order by t_measure_id"));
  EXPECT_LE(0, rowOf(table, "darab"));
  EXPECT_LE(0, rowOf(table, "tonna"));
  // The deletion is still pending on the screen too, not just the changed and added cells.
  EXPECT_EQ(-1, rowOf(table, "hét"));

  // Put right, the same edits are saved.
  table->setItemText(rowOf(table, "tilos"), 0, "kilogramm");
  press(editor, editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  // The week is among the names asked for but not in the result, so the deletion remembered before
  // the failure was carried out by the second save.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"darab"}, {"kilogramm"}, {"tonna"}}),
            rows("select name from t_measure where name in ('darab', 'kilogramm', 'tonna', 'hét') order by name"));
  // A renamed unit keeps what it may measure; a new one takes the table's defaults.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"darab", "1", "0", "1"}, {"tonna", "0", "0", "0"}}),
            rows("select name, isproduct, isservice, issuite from t_measure where name in ('darab', 'tonna') order by name"));
}

TEST_F(LookupEditorsTest, CountriesAreCountedPerRowAndAUsedOneCannotBeSwitchedOffOrDeleted) {
  // Two countries share one name, so a count by name would mix them up. The invoice refers to
  // country 900 in both of its columns and must still count as one use.
  run("insert into t_country (t_country_id, name, countrycode, active, iseu) values (900, 'Atlantisz', 'XA', 1, 0), "
      "(901, 'Atlantisz', 'XB', 1, 0);"
      "insert into t_invoice (t_invoice_id, t_country_1, t_country_2) values (1, 900, 900);");
  auto* editor = open<Korvane::BaseDataCountryWindow>(TobrelWindow::ID_COUNTRY_DATA);
  DBTable* table = editor->getTable();
  int used = -1, free = -1;
  for (int row = 0; row < table->getNumRows(); row++) {
    // The row's header text holds the record id. rowOf() could not tell the two equal names apart.
    if (text(table->getRowText(row)) == "900") used = row;
    if (text(table->getRowText(row)) == "901") free = row;
  }
  ASSERT_LE(0, used);
  ASSERT_LE(0, free);
  EXPECT_EQ("1", text(table->getItemText(used, 4)));
  EXPECT_EQ("0", text(table->getItemText(free, 4)));
  // Column 3 is the active flag and column 2 the EU flag. Being in use locks the active flag and
  // leaves the EU flag editable.
  EXPECT_FALSE(checkBoxEditable(table, used, 3));
  EXPECT_TRUE(checkBoxEditable(table, used, 2));
  EXPECT_TRUE(checkBoxEditable(table, free, 3));
  table->setCurrentItem(used, 0);
  EXPECT_FALSE(deleteOffered(table));
  table->setCurrentItem(free, 0);
  EXPECT_TRUE(deleteOffered(table));
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  // The range takes in whatever rows lie between the two as well; the closing query therefore
  // looks at the two seeded countries alone.
  select(table, used < free ? used : free, used < free ? free : used);
  deleteSelected(table);
  press(editor, editor->getOkButton());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"900", "1"}}),
            rows("select t_country_id, active from t_country where name='Atlantisz'"));
}

TEST_F(LookupEditorsTest, ARateInUseKeepsItsPercentageOnceItsDeletionWasRefused) {
  run("insert into t_product (t_product_id, name, t_vatrate_1) values (1, 'Alma', 15);");
  auto* editor = open<Korvane::BaseDataVatRateWindow>(TobrelWindow::ID_TAXRATE_DATA);
  DBTable* table = editor->getTable();
  EXPECT_EQ((std::vector<std::string>{"0.0", "0.0", "5.0", "18.0", "20.0", "25.0", "27.0"}), column(table, 1));
  const int used = rowOf(table, "27%");
  const int free = rowOf(table, "25%");
  // Being in use does not lock the percentage by itself; it is still enabled right after opening.
  EXPECT_TRUE(table->isItemEnabled(used, 1));
  table->setCurrentItem(free, 0);
  EXPECT_TRUE(deleteOffered(table));
  table->setCurrentItem(used, 0);
  // The check has a side effect: when the update finds the current row in use, it also disables
  // that row's percentage cell. The name cell and the other rows stay enabled.
  EXPECT_FALSE(deleteOffered(table));
  EXPECT_FALSE(table->isItemEnabled(used, 1));
  EXPECT_TRUE(table->isItemEnabled(used, 0));
  EXPECT_TRUE(table->isItemEnabled(free, 1));
  // Until the next reload.
  open<Korvane::BaseDataMeasureWindow>(TobrelWindow::ID_MEASURE_DATA);
  activate(editor);
  EXPECT_TRUE(table->isItemEnabled(rowOf(table, "27%"), 1));
}

TEST_F(LookupEditorsTest, ARuleOfEveryPaymentModeIsStoredWithoutOne) {
  auto* editor = open<Korvane::BaseDataRoundWindow>(TobrelWindow::ID_ROUND_DATA);
  DBTable* table = editor->getTable();
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  table->cancelInput();
  const int added = table->getNumRows() - 1;
  // A new rule starts with the entry for every payment mode, and the test leaves it so to see what
  // is stored for it.
  EXPECT_EQ("Összes fizetési mód", text(table->getItemText(added, 1)));
  table->setItemText(added, 0, "USD");
  table->setItemText(added, 2, "egy tizedesjegy");
  // Every rule can go, the new one too.
  table->setCurrentItem(0, 0);
  EXPECT_TRUE(deleteOffered(table));
  // Turns the HUF cash rule, record 2, into one for transfers; its stored payment mode must become
  // 2.
  table->setItemText(1, 1, "Átutalás");
  press(editor, editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  const std::string user = text(FX::FXSystem::currentUserName());
  // The entry for every payment mode is stored as null, as in the new record 7. The user name
  // appears in the edited and the new record; the untouched ones keep a null user, so they were
  // not rewritten.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "1", "<null>", "1", "<null>"},
                                                   {"2", "1", "2", "2", user},
                                                   {"3", "2", "<null>", "4", "<null>"},
                                                   {"6", "4", "<null>", "4", "<null>"},
                                                   {"7", "3", "<null>", "3", user}}),
            rows("select t_round_id, t_currency_1, t_payment_1, t_roundtype_1, user from t_round order by t_round_id"));
}

// Replaces the bank's rate service with a local server that holds each request at the gate, then
// sends two rates or drops the connection.
class CurrencyEditorTest : public LookupEditorsTest {
protected:
  // Declared before the server because its handler uses the gate and the flag. Members are
  // destroyed in reverse order, so the server goes first.
  Gate gate;
  // Read by the handler once the gate lets it through, so a test sets it before starting the
  // download.
  bool reachable = true;
  LocalHttpServer bank{[this](const HttpRequest&) {
    gate.pass();
    if (!reachable) {
      HttpResponse dropped;
      dropped.closeWithoutAnswer = true;
      return dropped;
    }
    // The rates come as escaped markup with decimal commas. The yen is quoted for 100 units, so
    // 250 has to arrive in the table as 250 / 100 = 2.5.
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;401,5&lt;/Rate&gt;&lt;Rate unit=\"100\" "
                       "curr=\"JPY\"&gt;250&lt;/Rate&gt;");
  }};

  void SetUp() override {
    LookupEditorsTest::SetUp();
    // Without a started program there are no settings to change below.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(bank.ok());
    app().settings->MNBAddress->setValue(bank.url("").c_str());
  }
  void TearDown() override {
    // Opened before the program is torn down, so a test that ended early does not leave its worker
    // waiting at the gate.
    gate.open();
    LookupEditorsTest::TearDown();
  }
  // Lets the worker finish and delivers what it handed over.
  void finish(Korvane::BaseDataCurrencyWindow* editor) {
    // The order matters: joining before the gate is open would wait forever, and the worker's
    // results are delivered by the event run after the join. A download must have been started,
    // since the worker is used unchecked.
    gate.open();
    editor->getWorker()->join();
    runEvents();
  }
};

TEST_F(CurrencyEditorTest, TheDownloadShowsItsProgressIgnoresASecondPressAndReloadsWithTheStoredRates) {
  run("insert into t_invoice (t_invoice_id, t_currency_1) values (1, 2);");
  auto* editor = open<Korvane::BaseDataCurrencyWindow>(TobrelWindow::ID_CURRENCY_DATA);
  DBTable* table = editor->getTable();
  EXPECT_EQ("", text(editor->getDateLabel()->getText()));
  EXPECT_EQ("HUF", text(table->getItemText(0, 0)));
  EXPECT_EQ("EUR", text(table->getItemText(1, 0)));
  EXPECT_EQ("1", text(table->getItemText(1, 2)));
  // An unsaved edit, made to see what the reload after the download does with it.
  table->setItemText(rowOf(table, "USD"), 1, "1");

  press(editor, editor->getDownloadButton());
  Korvane::MNBThread* worker = editor->getWorker();
  ASSERT_NE(nullptr, worker);
  // From here the worker is held in its request, so the progress window and the second press are
  // checked at a fixed point rather than by timing.
  gate.waitForRequest();
  runEvents();
  ASSERT_NE(nullptr, worker->getDialog());
  EXPECT_TRUE(worker->getDialog()->shown());
  EXPECT_EQ("MNB adatok letöltése folyamatban", text(worker->getDialog()->getTitle()));
  screenshot(worker->getDialog(), "CurrencyDownloadProgress");
  press(editor, editor->getDownloadButton());
  // The same worker and, further down, a single counted request show that the second press started
  // nothing.
  EXPECT_EQ(worker, editor->getWorker());
  ScriptedAnswers noBox;
  finish(editor);
  EXPECT_TRUE(noBox.asked.empty());
  EXPECT_EQ(1, gate.requests());
  EXPECT_FALSE(worker->getDialog()->shown());
  // The stored date has dashes and the label shows dots, so the expected text is converted before
  // comparing.
  EXPECT_EQ(text(FX::FXString(daysBack(0).c_str()).substitute('-', '.')), text(editor->getDateLabel()->getText()));
  EXPECT_EQ("401.5", text(table->getItemText(rowOf(table, "EUR"), 1)));
  EXPECT_EQ("2.5", text(table->getItemText(rowOf(table, "JPY"), 1)));
  // The edit made meanwhile is dropped by the reload.
  EXPECT_EQ("224.0", text(table->getItemText(rowOf(table, "USD"), 1)));
  screenshot(editor, "BaseDataCurrencyWindowAfterDownload");

  // A later press starts a new download.
  press(editor, editor->getDownloadButton());
  EXPECT_NE(nullptr, editor->getWorker());
  finish(editor);
  // The gate is still open, so this download ran through at once. The count of 2 proves that it
  // really sent a new request.
  EXPECT_EQ(2, gate.requests());
}

TEST_F(CurrencyEditorTest, AFailedDownloadSaysSoAndLeavesTheRatesAndTheEditorUsable) {
  reachable = false;
  // Saved before the editor opens, because the label is checked right after opening. The same date
  // must still stand there after the failure.
  app().settings->saveDBSetting("LastCurrencyDate", "2001-02-03");
  auto* editor = open<Korvane::BaseDataCurrencyWindow>(TobrelWindow::ID_CURRENCY_DATA);
  EXPECT_EQ("2001.02.03", text(editor->getDateLabel()->getText()));
  const auto before = rows("select * from t_currency order by t_currency_id");
  press(editor, editor->getDownloadButton());
  // Can be set up after the press, because the request is held at the gate until finish() opens it
  // and runs the events that bring the box.
  ScriptedAnswers box({FX::MBOX_CLICKED_OK});
  finish(editor);
  ASSERT_EQ(1u, box.asked.size());
  EXPECT_EQ(before, rows("select * from t_currency order by t_currency_id"));
  EXPECT_EQ("2001.02.03", text(editor->getDateLabel()->getText()));
  DBTable* table = editor->getTable();
  // Typed with a decimal comma and stored as 230.5, which also shows that saving works after a
  // failed download.
  table->setItemText(rowOf(table, "USD"), 1, "230,5");
  press(editor, editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("230.5", value("select rate from t_currency where name='USD'"));
}

TEST_F(CurrencyEditorTest, ClosingWaitsForARunningDownload) {
  auto* editor = open<Korvane::BaseDataCurrencyWindow>(TobrelWindow::ID_CURRENCY_DATA);
  press(editor, editor->getDownloadButton());
  gate.waitForRequest();
  ASSERT_TRUE(editor->getWorker()->running());
  // Has to come before close(), which waits for the worker on this thread; with the gate shut
  // neither could go on.
  gate.open();
  editor->close(TRUE);
  runEvents();
  EXPECT_FALSE(isOpen(editor));
  // The rate is in the database although the editor is gone, so closing let the download complete
  // instead of dropping it.
  EXPECT_EQ("401.5", value("select rate from t_currency where name='EUR'"));
  EXPECT_EQ(nullptr, last<Korvane::BaseDataCurrencyWindow>());
}

}
