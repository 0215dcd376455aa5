/*
 * Drives a DBTable in a test window and checks what it shows, what it counts as changed and what
 * it writes. Rows come in through the table's own loader, which takes the first query column as
 * the row label, the record's id, and the rest as cells. Edits are made by keys, messages or
 * setItemText, and saveToDB turns the difference from the loaded state into delete, update and
 * insert calls on a persister. One persister here only logs those calls, the other runs them on
 * t_measure.
 */
#include "ComboLoader.h"
#include "DBDateInput.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "ScriptedAnswers.h"
#include "Statement.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using KorvaneTest::text;
using Korvane::DBTable;
using Korvane::ValueMap;

// Every pair brings its own leading space, so the result fits straight after "insert" or an id.
// Pairs come in the map's order, not the table's: "flag" stands before "name", and an empty column
// name shows as " =0".
std::string describe(const ValueMap& values) {
  std::string line;
  for (const auto& entry : values) line += " " + text(entry.first) + "=" + text(entry.second);
  return line;
}

// Records the calls of a save; column names by query column, failing on
// the call numbered `failAt` (from 1) when it is set.
class RecordingPersister : public Korvane::DBTablePersister {
public:
  std::vector<std::string> names;
  std::vector<std::string> calls;
  size_t failAt = 0;

  explicit RecordingPersister(std::vector<std::string> names) : names(std::move(names)) {}
  bool updateItem(int id, ValueMap values) override { return record("update " + std::to_string(id) + describe(values)); }
  bool deleteItem(int id) override { return record("delete " + std::to_string(id)); }
  bool insertItem(ValueMap values) override { return record("insert" + describe(values)); }
  // Columns count from 1, so table column 0 gets names[0]. The lower bound is tested before the
  // cast to size_t, and a number outside the list gives an empty name.
  FX::FXString getColName(int column) override {
    return column >= 1 && size_t(column) <= names.size() ? names[size_t(column - 1)].c_str() : "";
  }

private:
  // The call is logged before the comparison, so a failing call is in the list too: with failAt =
  // 2 it holds two entries when false is returned. A failAt of 0 never matches, as the size is at
  // least 1 here.
  bool record(const std::string& call) {
    calls.push_back(call);
    return calls.size() != failAt;
  }
};

// Writes the rows of t_measure: name and its three flags.
class MeasurePersister : public Korvane::DBTablePersister {
public:
  explicit MeasurePersister(TobrelDatabase* db) : db(db) {}
  bool updateItem(int id, ValueMap values) override {
    // The condition has a placeholder of its own, %t_measure_id, which the setInt below fills with
    // the row's id.
    UpdateStatement statement(db, "t_measure", "t_measure_id=%t_measure_id");
    bind(statement, values);
    statement.setInt("t_measure_id", id);
    return statement.execute(nullptr, false) == 0;
  }
  bool deleteItem(int id) override {
    DeleteStatement statement(db, "t_measure");
    statement.setInt("t_measure_id", id);
    return statement.execute(nullptr, false) == 0;
  }
  bool insertItem(ValueMap values) override {
    InsertStatement statement(db, "t_measure");
    bind(statement, values);
    return statement.execute(nullptr, false) == 0;
  }
  FX::FXString getColName(int column) override {
    // The empty entry at index 0 lets the column number, which starts at 1, serve as the index.
    static const char* names[] = {"", "name", "isproduct", "isservice", "issuite"};
    return column >= 1 && column <= 4 ? names[column] : "";
  }

private:
  TobrelDatabase* db;
  // Shared by update and insert, so both write the same four columns.
  void bind(Statement& statement, ValueMap& values) {
    statement.setString("name", values["name"]);
    for (const char* flag : {"isproduct", "isservice", "issuite"}) statement.setInt(flag, values[flag]);
  }
};

// The window that owns a table: it records what the table hands it and
// answers with `answer`.
class TableOwner : public FX::FXObject {
public:
  std::vector<std::string> messages;
  long answer = 1;
  // Whatever is not SEL_UPDATE is logged as "command". The number is the message id: 89 for a new
  // row, 90 for deleting.
  long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
    messages.push_back((FXSELTYPE(selector) == FX::SEL_UPDATE ? "update " : "command ") +
                       std::to_string(FXSELID(selector)));
    return answer;
  }
};

// Closes the popup the table runs, once it is shown.
class PopupCloser : public FX::FXObject {
public:
  FX::FXApp* app;
  FX::FXMenuPane* popup;
  bool wasShown = false;
  // The timer has to be set before the table opens its popup, because that call returns only once
  // the popup has closed. The handler runs from the event loop in between.
  PopupCloser(FX::FXApp* app, FX::FXMenuPane* popup) : app(app), popup(popup) { app->addTimeout(this, 1, 0); }
  // If the popup never opened, the timer is still pending and would call a destroyed object.
  ~PopupCloser() override { app->removeTimeout(this, 1); }
  long handle(FX::FXObject*, FX::FXSelector, void*) override {
    // Not open yet, so look again later. Giving up here could leave the popup open with nothing to
    // close it.
    if (!popup->shown()) {
      app->addTimeout(this, 1, 1);
      return 1;
    }
    wasShown = true;
    popup->popdown();
    return 1;
  }
};

// The id comes first because it becomes the row label. The ordering fixes the row numbers the
// tests rely on: row 0 is id 2, row 8 is id 26.
const char* MEASURES = "select t_measure_id, name, isproduct, isservice, issuite from t_measure order by t_measure_id";

class DBTableTest : public KorvaneTest::WidgetTest {
protected:
  DBTable* table = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so this one must
    // stop by itself before it uses the window.
    if (IsSkipped() || HasFatalFailure()) return;
    table = new DBTable(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    makeMeasureColumns(table);
    show(600, 300);
  }

  // The size is set first, since the calls below need the columns to exist. Column 0 keeps the
  // default kind, text; 1 to 3 become check boxes before a row is loaded.
  static void makeMeasureColumns(DBTable* measures) {
    measures->setTableSize(0, 4);
    const char* headers[] = {"Név", "Termék", "Szolgáltatás", "Szett"};
    for (int column = 0; column < 4; column++) {
      measures->setColumnText(column, headers[column]);
      measures->setColumnWidth(column, column == 0 ? 200 : 110);
      if (column > 0) measures->setColumnType(column, DBTable::CHECKBOX);
    }
  }
  // Adds to the rows already there: after three rows, the next one loaded gets index 3. The caller
  // owns the loader and keeps it until the events have run.
  void load(DBTable* into, const std::string& sql) {
    std::unique_ptr<DataBaseValueLoader> loader(into->getLoader());
    db->execute(loader.get(), sql.c_str(), true);
    runEvents();
  }
  void load(const std::string& sql = MEASURES) { load(table, sql); }
  std::vector<std::string> labels() {
    std::vector<std::string> all;
    for (int row = 0; row < table->getNumRows(); row++) all.push_back(text(table->getRowText(row)));
    return all;
  }
  // Each window knows only which of its children has the focus, so the chain is followed down to
  // the innermost one, such as the text field of an open editor.
  FX::FXWindow* focused() {
    FX::FXWindow* focus = window;
    while (focus->getFocus()) focus = focus->getFocus();
    return focus;
  }
  // Selects rows first to last, as a click and a shift-click do.
  void selectRows(int first, int last) {
    table->setCurrentItem(first, 0);
    table->selectRange(first, last, 0, table->getNumColumns() - 1);
  }
  std::vector<std::vector<std::string>> measures() { return rows(MEASURES); }
};

TEST_F(DBTableTest, LoadingLabelsRowsByIdAndMakesTheCellsOfEachColumnKind) {
  load();
  ASSERT_EQ(9, table->getNumRows());
  EXPECT_EQ((std::vector<std::string>{"2", "3", "7", "9", "12", "13", "19", "25", "26"}), labels());
  EXPECT_EQ("nap", text(table->getItemText(0, 0)));
  // The labels hold the ids, but a header of width 0 keeps them out of sight.
  EXPECT_EQ(0, table->getRowHeader()->getWidth());
  Korvane::DBTableDataItem* name = Korvane::tableRecord(table->getItem(0, 0));
  ASSERT_NE(nullptr, name);
  EXPECT_EQ("nap", text(name->loaded));
  EXPECT_TRUE(table->getItem(0, 1)->isMemberOf(FXMETACLASS(Korvane::DBCheckBoxTableItem)));
  EXPECT_EQ(app.icon_unchecked, table->getItemIcon(0, 1));
  EXPECT_EQ(app.icon_checked, table->getItemIcon(0, 2));
  EXPECT_EQ("1", text(table->getItemToSave(0, 2)));
  EXPECT_FALSE(table->changed());

  // Flags: NULL is 0, a text beginning with 0 stays, anything else is 1.
  DBTable* flags = new DBTable(window);
  flags->setTableSize(0, 1);
  flags->setColumnType(0, DBTable::CHECKBOX);
  flags->create();
  // Only '2' turns into "1" and gets the checked icon. '0.5' keeps its text for saving, yet shows
  // as unchecked.
  load(flags, "select 1, null union all select 2, '0' union all select 3, '2' union all select 4, '0.5'");
  const char* stored[] = {"0", "0", "1", "0.5"};
  for (int row = 0; row < 4; row++) {
    SCOPED_TRACE(row);
    EXPECT_EQ(stored[row], text(flags->getItemToSave(row, 0)));
    EXPECT_EQ(row == 2 ? app.icon_checked : app.icon_unchecked, flags->getItemIcon(row, 0));
  }

  // Awkward rows: a NULL id, more cells than columns, texts that SQL quotes.
  DBTable* texts = new DBTable(window);
  texts->setTableSize(0, 1);
  texts->create();
  // The first record has two cells for a single column, so 'több' is dropped. Its NULL id gives an
  // empty label; the NULL text of the second record gives an empty cell.
  load(texts, "select null, 'O''Brien \"100%\"\nárvíz', 'több' union all select 5, null, null");
  ASSERT_EQ(2, texts->getNumRows());
  EXPECT_EQ("", text(texts->getRowText(0)));
  EXPECT_EQ("O'Brien \"100%\"\nárvíz", text(texts->getItemText(0, 0)));
  EXPECT_EQ("", text(texts->getItemText(1, 0)));

  // A table without columns takes rows and adds one without an editor.
  DBTable* bare = new DBTable(window);
  bare->create();
  load(bare, "select 1 union all select 2");
  EXPECT_EQ(2, bare->getNumRows());
  bare->handle(bare, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  EXPECT_EQ(3, bare->getNumRows());
  EXPECT_FALSE(bare->changed());
}

TEST_F(DBTableTest, AddedRowsGetMinusAndTheNextSeedAndOpenTheEditorInTheFirstShownColumn) {
  load();
  // A fixed seed makes the new label predictable: a minus sign and the next random number. The
  // minus is what sets a new row apart from a stored one when rows are deleted or saved.
  Korvane::randomSeed = 0;
  // Width 0 hides column 0, so the current cell and the editor move on to column 1.
  table->setColumnWidth(0, 0);
  EXPECT_EQ(9, table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr));
  EXPECT_EQ("-1013904223", text(table->getRowText(9)));
  EXPECT_EQ(9, table->getCurrentRow());
  EXPECT_EQ(1, table->getCurrentColumn());
  EXPECT_NE(nullptr, table->getFocus());
  EXPECT_EQ("0", text(table->getItemToSave(9, 1)));
  table->cancelInput();

  // Insert without an editor adds the next row; with one open it does not.
  table->setColumnWidth(0, 200);
  // The keys below are sent to the window and follow the focus, so the table must have it first.
  table->setFocus();
  typeKey(window, KEY_Insert);
  ASSERT_EQ(11, table->getNumRows());
  EXPECT_NE(table->getRowText(9), table->getRowText(10));
  EXPECT_EQ('-', table->getRowText(10)[0]);
  EXPECT_EQ(0, table->getCurrentColumn());
  ASSERT_TRUE(dynamic_cast<FX::FXTextField*>(focused()));
  typeText(window, "csomag");
  saveScreenshot(window, "DBTableEditing");
  typeKey(window, KEY_Insert);
  EXPECT_EQ(11, table->getNumRows());
  typeKey(window, KEY_Return, "\r");
  EXPECT_EQ("csomag", text(table->getItemText(10, 0)));
  // A typed new row counts as a change, though its cells were loaded empty.
  EXPECT_TRUE(table->changed());
}

// Rows 0 to 8 are stored and row 9 is new. Selecting 6 to 9 therefore covers ids 19, 25 and 26 and
// one row that has nothing in the database to delete.
TEST_F(DBTableTest, DeleteAsksAndRemembersOnlyTheStoredRows) {
  load();
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  table->cancelInput();
  {
    // Nothing selected: nothing asked, nothing removed.
    KorvaneTest::ScriptedAnswers answers;
    table->killSelection();
    table->deleteSelectedRows();
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(10, table->getNumRows());
  }
  // No comes first because it must leave all ten rows for the second case. After Yes, 10 - 4 = 6
  // remain.
  struct Case {
    FX::FXuint answer;
    int rows;
    std::vector<int> deleted;
  } cases[] = {{FX::MBOX_CLICKED_NO, 10, {}}, {FX::MBOX_CLICKED_YES, 6, {19, 25, 26}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // Made anew for each case, so that asked holds only this case's question.
    KorvaneTest::ScriptedAnswers answers({c.answer});
    selectRows(6, 9);
    table->setFocus();
    typeKey(window, KEY_Delete);
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ("Törlés a táblázatból", answers.asked[0].caption);
    EXPECT_EQ("Biztos, hogy törli a kijelölt sorokat?", answers.asked[0].text);
    EXPECT_EQ(FX::FXuint(FX::MBOX_YES_NO), answers.asked[0].buttons);
    EXPECT_EQ(c.rows, table->getNumRows());
    EXPECT_EQ(c.deleted, table->getDeletedIds());
  }
  EXPECT_EQ((std::vector<std::string>{"2", "3", "7", "9", "12", "13"}), labels());
  EXPECT_TRUE(table->changed());

  // With an owner the owner deletes; the table only passes the command on.
  TableOwner owner;
  table->setTarget(&owner);
  KorvaneTest::ScriptedAnswers none;
  // With a row selected the table would have something to delete if it did not leave that to its
  // owner.
  selectRows(0, 0);
  EXPECT_EQ(1, table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_DELETEROW), nullptr));
  owner.answer = -1;
  // The owner's 1 came back as 1, but its -1 comes back as 0.
  EXPECT_EQ(0, table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_DELETEROW), nullptr));
  EXPECT_EQ((std::vector<std::string>{"command 90", "command 90"}), owner.messages);
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(6, table->getNumRows());
  // The table outlives the local owner, so the pointer must be cleared before the function ends.
  table->setTarget(nullptr);
}

TEST_F(DBTableTest, SavingSendsDeletionsFirstThenInsertsWithEveryColumnAndUpdatesOfChangedRows) {
  // Column 1 is not stored; columns 2 and 3 share one name.
  load("select t_measure_id, name, isproduct, isservice, issuite from t_measure where t_measure_id in (2, 3, 7)");
  // An update leaves out the unnamed column, while an insert passes it as "=0". The shared name
  // leaves a single "flag" entry in the map for two columns.
  RecordingPersister persister({"name", "", "flag", "flag"});
  ASSERT_TRUE(table->saveToDB(&persister));
  EXPECT_TRUE(persister.calls.empty());

  table->setItemText(1, 0, "órák");
  selectRows(2, 2);
  {
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    table->deleteSelectedRows();
  }
  table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
  table->cancelInput();
  // Deleting id 7 left two rows, so the new one sits at index 2.
  table->setItemText(2, 0, "új");
  ASSERT_TRUE(table->saveToDB(&persister));
  // After the deletions the rows follow in table order, which is why the update of row 1 precedes
  // the insert of row 2.
  EXPECT_EQ((std::vector<std::string>{"delete 7", "update 3 flag=0 name=órák", "insert =0 flag=0 name=új"}),
            persister.calls);

  // A stored row whose label is no number is updated as row 0.
  load(table, "select 'abc', 'címke nélkül', 0, 0, 0");
  // The load added its record as row 3. Without a leading minus the label counts as stored, so it
  // leads to an update and not an insert.
  table->setItemText(3, 0, "más");
  persister.calls.clear();
  ASSERT_TRUE(table->saveToDB(&persister));
  EXPECT_EQ("update 0 flag=0 name=más", persister.calls.back());
  // Takes the row out without noting an id to delete: in the next save "update 3" comes right
  // after "delete 7".
  table->removeRows(3);

  // Saving changes nothing in the table: a second save repeats the calls.
  persister.calls.clear();
  // The save stops at the first failing call, so the insert that would come third is not tried.
  // "delete 7" is sent again because a successful save does not empty the list of deleted ids.
  persister.failAt = 2;
  EXPECT_FALSE(table->saveToDB(&persister));
  EXPECT_EQ((std::vector<std::string>{"delete 7", "update 3 flag=0 name=órák"}), persister.calls);
  EXPECT_EQ(3, table->getNumRows());
}

TEST_F(DBTableTest, ALoadedDateComparesByItsDateSoOnlyAnEditedRowIsChanged) {
  DBTable* dated = new DBTable(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  dated->setTableSize(0, 2);
  dated->setColumnType(1, DBTable::DATE);
  dated->create();
  load(dated,
       "select 1, 'első', '2024-03-05' union all select 2, 'második', '2024-12-31' "
       "union all select 3, 'üres', null union all select 4, 'pontos', '2024.01.02'");
  // The query had dashes where the cell shows points, so a comparison of the texts would take this
  // untouched row for an edited one.
  EXPECT_EQ("2024.03.05", text(dated->getItemText(0, 1)));
  EXPECT_FALSE(dated->changed());
  RecordingPersister persister({"name", "date"});
  ASSERT_TRUE(dated->saveToDB(&persister));
  EXPECT_TRUE(persister.calls.empty());

  // Rows 1 and 4 get their own dates back through the editor, row 2 another one.
  const struct {
    int row;
    const char* typed;
  } edits[] = {{0, "2024-03-05"}, {3, "2024.01.02"}, {1, "2025-01-15"}};
  // row is an index, one less than the id. The edit of row 1 has to be last: changed() speaks for
  // the whole table and stays true after it, while the two edits before it must leave it false.
  for (const auto& edit : edits) {
    dated->setCurrentItem(edit.row, 1);
    dated->startInput(edit.row, 1);
    Korvane::DBDateInput* input = dynamic_cast<Korvane::DBDateInput*>(dated->getFocus());
    ASSERT_NE(nullptr, input) << edit.row;
    input->setDataValue(edit.typed);
    dated->acceptInput(TRUE);
    EXPECT_EQ(edit.row == 1, dated->changed()) << edit.row;
  }
  ASSERT_TRUE(dated->saveToDB(&persister));
  // The name goes along although only the date was edited, and the date is sent in its form with
  // points.
  EXPECT_EQ((std::vector<std::string>{"update 2 date=2025.01.15 name=második"}), persister.calls);

  // A date set back is no change; a date cleared is one.
  dated->setItemText(2, 1, "");
  // Row 1 was loaded as '2024-12-31', the same date in another notation. Row 2 was loaded as NULL,
  // so an empty cell is its original state.
  dated->setItemText(1, 1, "2024.12.31");
  EXPECT_FALSE(dated->changed());
  dated->setItemText(0, 1, "");
  EXPECT_TRUE(dated->changed());
}

TEST_F(DBTableTest, ATableSavedInOneTransactionStoresItsRowsOrNothing) {
  load();
  const auto before = measures();
  // The apostrophe, the double quotes and the percent sign, which also starts a placeholder in a
  // statement, would show a quoting mistake in the stored name.
  table->setItemText(0, 0, "nap's \"%\"");
  for (const char* name : {"első", "második"}) {
    table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
    table->cancelInput();
    table->setItemText(table->getNumRows() - 1, 0, name);
  }
  // Row 8 is id 26. The new rows at 9 and 10 move up by one when it goes.
  selectRows(8, 8);
  {
    KorvaneTest::ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    table->deleteSelectedRows();
  }
  // The second insert fails: the owner rolls the whole save back.
  ASSERT_EQ(0, db->execute(nullptr,
                           "create trigger refuse_second before insert on t_measure when new.name='második' begin "
                           "select raise(abort, 'refused'); end;",
                           true));
  MeasurePersister persister(db);
  {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // The trigger refuses only 'második', the last row, so the deletion, the update and the first
    // insert have already run when the save fails. That gives the rollback something to undo.
    EXPECT_FALSE(table->saveToDB(&persister));
    transaction->rollback();
  }
  EXPECT_EQ(before, measures());

  ASSERT_EQ(0, db->execute(nullptr, "drop trigger refuse_second;", true));
  {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // The failed save left the edits and the deleted id in the table, so the same call sends them
    // all again.
    ASSERT_TRUE(table->saveToDB(&persister));
    transaction->commit();
  }
  auto after = measures();
  // Nine rows less id 26 plus two new ones make 10. In id order the new rows come last, at 8 and
  // 9.
  ASSERT_EQ(10u, after.size());
  EXPECT_EQ((std::vector<std::string>{"2", "nap's \"%\"", "0", "1", "0"}), after[0]);
  EXPECT_EQ("első", after[8][1]);
  EXPECT_EQ("második", after[9][1]);
  EXPECT_EQ((std::vector<std::string>{"0", "0", "0"}), std::vector<std::string>(after[9].begin() + 2, after[9].end()));
  // Id 26 must be gone, and neither new row may have taken it over.
  for (const auto& row : after) EXPECT_NE("26", row[0]);
}

TEST_F(DBTableTest, TabWalksTheRowAndStopsInTheLastCell) {
  load("select t_measure_id, name, isproduct, isservice, issuite from t_measure where t_measure_id in (2, 3)");
  table->setFocus();
  // Start cell, result of the key, end cell. Tab in column 3 of row 0 goes on to column 0 of row
  // 1; in the table's last cell it stays put and returns 0.
  struct Case {
    int row, column;
    long handled;
    int toRow, toColumn;
  } cases[] = {{0, 1, 1, 0, 2}, {0, 3, 1, 1, 0}, {1, 3, 0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + 4 * c.row);
    table->setCurrentItem(c.row, c.column);
    EXPECT_EQ(c.handled, typeKey(table, KEY_Tab, "\t"));
    EXPECT_EQ(c.toRow, table->getCurrentRow());
    EXPECT_EQ(c.toColumn, table->getCurrentColumn());
  }
  // With an editor open in the last column the edit is kept.
  table->setCurrentItem(0, 0);
  // The keys now reach the open editor in column 0. Tab stores "hetek" in the cell and moves on to
  // column 1.
  table->startInput(0, 0);
  typeText(window, "hetek");
  typeKey(window, KEY_Tab, "\t");
  EXPECT_EQ("hetek", text(table->getItemText(0, 0)));
  EXPECT_EQ(1, table->getCurrentColumn());
}

TEST_F(DBTableTest, ThePopupAsksItsOwnerAndOpensAtThePointer) {
  load();
  FX::FXMenuPane* popup = table->getPopupMenu();
  ASSERT_NE(nullptr, popup);
  // The entries are found by position, so another one placed before or after them would break the
  // checks below.
  FX::FXMenuCommand* add = dynamic_cast<FX::FXMenuCommand*>(popup->getFirst());
  FX::FXMenuCommand* remove = dynamic_cast<FX::FXMenuCommand*>(popup->getLast());
  ASSERT_TRUE(add && remove);
  EXPECT_EQ("Új sor", text(add->getText()));
  EXPECT_EQ("Törlés", text(remove->getText()));
  EXPECT_EQ(app.icon_add, add->getIcon());

  // A menu entry asks its target for its state through SEL_UPDATE. Sending that by hand avoids
  // waiting for the event loop, and add goes first, hence 89 before 90 in the owner's log.
  auto update = [&] {
    add->handle(add, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    remove->handle(remove, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    return std::make_pair(bool(add->isEnabled()), bool(remove->isEnabled()));
  };
  table->setCurrentItem(0, 0);
  // Without an owner, adding is open and the menu's delete greys.
  EXPECT_EQ(std::make_pair(true, false), update());
  TableOwner owner;
  table->setTarget(&owner);
  EXPECT_EQ(std::make_pair(true, true), update());
  EXPECT_EQ((std::vector<std::string>{"update 89", "update 90"}), owner.messages);
  owner.answer = -1;
  EXPECT_EQ(std::make_pair(false, false), update());
  owner.answer = 0;
  EXPECT_EQ(std::make_pair(true, true), update());
  table->setTarget(nullptr);

  {
    PopupCloser closer(&app, popup);
    FX::FXEvent release{};
    release.type = FX::SEL_RIGHTBUTTONRELEASE;
    release.moved = FALSE;
    EXPECT_EQ(1, table->handle(table, FXSEL(FX::SEL_RIGHTBUTTONRELEASE, 0), &release));
    EXPECT_TRUE(closer.wasShown);
  }
  {
    // A press that became a drag opens nothing.
    PopupCloser closer(&app, popup);
    FX::FXEvent dragged{};
    dragged.type = FX::SEL_RIGHTBUTTONRELEASE;
    dragged.moved = TRUE;
    EXPECT_EQ(1, table->handle(table, FXSEL(FX::SEL_RIGHTBUTTONRELEASE, 0), &dragged));
    EXPECT_FALSE(closer.wasShown);
  }
  table->disablePopupMenu();
  EXPECT_EQ(nullptr, table->getPopupMenu());
  table->setFocus();
  EXPECT_EQ(1, table->onContextMenu(table, FXSEL(FX::SEL_KEYPRESS, 0), nullptr));
}

TEST_F(DBTableTest, AReadOnlyColumnOpensNoEditorOfAnyKind) {
  for (int column = 0; column < 4; column++) table->setColumnReadOnly(column, 1);
  load();
  table->startInput(0, 0);
  EXPECT_EQ(nullptr, table->getFocus());
  // A flag cell shows a label with its state in the editor's place.
  table->startInput(0, 2);
  FX::FXLabel* label = dynamic_cast<FX::FXLabel*>(table->getFocus());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(app.icon_checked, label->getIcon());
  // FXCheckButton derives from FXLabel, so the cast above would accept an editable check box as
  // well.
  EXPECT_FALSE(label->isMemberOf(FXMETACLASS(FX::FXCheckButton)));
  table->acceptInput(TRUE);
  EXPECT_EQ("1", text(table->getItemToSave(0, 2)));
  EXPECT_FALSE(table->changed());
}

TEST_F(DBTableTest, ColumnsFitTheVisibleWidthLeavingOnePixel) {
  // The widths must add up to 599, one less than the 600 visible. Equal columns become 200 + 200 +
  // 199, with the hidden one still 0, or 3 * 150 + 149. In the last case a proportional share for
  // width 1 would be under one pixel; it gets 5 and its neighbour 594.
  struct Case {
    std::vector<int> widths;
    std::vector<int> fitted;
  } cases[] = {
      {{100, 100, 0, 100}, {200, 200, 0, 199}},
      {{300, 300, 300, 300}, {150, 150, 150, 149}},
      {{1, 1000, 0, 0}, {5, 594, 0, 0}},
  };
  table->setWidth(600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widths[0]);
    for (int column = 0; column < 4; column++) table->setColumnWidth(column, c.widths[size_t(column)]);
    table->fitColumnsToCanvas();
    std::vector<int> widths;
    for (int column = 0; column < 4; column++) widths.push_back(table->getColumnWidth(column));
    EXPECT_EQ(c.fitted, widths);
  }
  // Widths that already add up stay; no columns at all is no work.
  table->setColumnWidth(0, 6);
  // 6 + 594 is exactly 600, so filling the whole width counts as fitting too and is not cut to
  // 599.
  table->fitColumnsToCanvas();
  EXPECT_EQ(6, table->getColumnWidth(0));
  DBTable* bare = new DBTable(window);
  bare->create();
  bare->fitColumnsToCanvas();
}

TEST_F(DBTableTest, TheHeadingIsTallEnoughForItsTitlesAlsoWhenTheyComeAfterCreation) {
  EXPECT_LE(table->getColumnHeader()->getDefaultHeight(), table->getColumnHeaderHeight());
  DBTable* late = new DBTable(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // Created while it has no titles yet, so a heading height settled at this point would be too
  // small for them.
  late->create();
  makeMeasureColumns(late);
  show(600, 300);
  EXPECT_LE(late->getColumnHeader()->getDefaultHeight(), late->getColumnHeaderHeight());
}

// The tooltip that asks the table, as the toolkit's tooltip does.
class TipAsker : public FX::FXObject {
public:
  std::vector<std::string> shown;
  // The table answers a tip query by sending the asker a string command whose data points to an
  // FXString. Other messages are ignored.
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    if (FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE) == selector)
      shown.push_back(text(*static_cast<FX::FXString*>(data)));
    return 1;
  }
};

TEST_F(DBTableTest, TheTooltipShowsTheTipOfTheTextCellUnderThePointerAndColumnsTakeAJustification) {
  load();
  static_cast<Korvane::DBTableItem*>(table->getItem(1, 0))->setTip("Órabér");
  TipAsker asker;
  // The query carries no position, so the pointer itself is moved 5 pixels into the cell, and the
  // events are run to let the table learn of it before it is asked.
  auto askAt = [&](int row, int column) {
    table->setCursorPosition(table->getColumnX(column) + 5, table->getRowY(row) + 5);
    runEvents();
    return table->handle(&asker, FXSEL(FX::SEL_QUERY_TIP, 0), nullptr);
  };
  EXPECT_EQ(1, askAt(1, 0));
  EXPECT_EQ(1, askAt(0, 0));
  EXPECT_EQ(1, askAt(1, 1));
  // The cell without a tip and the flag cell answer as well, each with an empty string.
  EXPECT_EQ((std::vector<std::string>{"Órabér", "", ""}), asker.shown);

  table->setContentColumnJustify(0, FX::FXTableItem::LEFT);
  // The table has columns 0 to 3, so 7 is out of range and must be passed over.
  table->setContentColumnJustify(7, FX::FXTableItem::LEFT);
  // These rows were loaded before the call, so the setting has to reach existing cells and not
  // just later ones.
  for (int row = 0; row < table->getNumRows(); row++)
    EXPECT_EQ(FX::FXuint(FX::FXTableItem::LEFT), table->getItemJustify(row, 0) & FX::FXTableItem::LEFT);
}

}
