/*
 * Drives the editable database table through real widgets: columns get a type or a value list,
 * rows are loaded by SQL, and cells are edited and read back. An edit runs as setCurrentItem,
 * startInput, a change in the widget that has the focus, then acceptInput or cancelInput. Each
 * data cell carries a record that keeps the loaded text apart from the edited value, and the tests
 * compare that record with the shown text and with the text to save.
 */
#include "ComboLoader.h"
#include "Currency.h"
#include "FXComboBox.h"
#include "DBChkInput.h"
#include "DBTable.h"
#include "DBDateInput.h"
#include "DBTableItem.h"
#include "FXSmartCombo.h"
#include "FXSmartList.h"
#include "PSSItemLoader.h"
#include "Statement.h"
#include "WidgetTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using KorvaneTest::text;
using Korvane::DBTable;
using Korvane::DBTableDataItem;

// Flattens a cell's record to loaded|value|record, so that one string comparison covers the three
// fields. A cell without a record gives "none", which differs from a record with empty fields,
// "||".
std::string recordOf(FX::FXTableItem* cell) {
  const DBTableDataItem* record = Korvane::tableRecord(cell);
  return record ? text(record->loaded) + "|" + text(record->value) + "|" + text(record->record) : "none";
}

class TableCellsTest : public KorvaneTest::WidgetTest {
protected:
  DBTable* table = nullptr;
  FX::FXString currencies;

  void SetUp() override {
    WidgetTest::SetUp();
    // A skip or a fatal failure in the base set-up only returns from that function, so it must be
    // checked here. Without this, the code below would use a null db and window.
    if (IsSkipped() || HasFatalFailure()) return;
    Korvane::ComboLoader loader;
    Korvane::Currency::viewCurrencypairs(db, &loader);
    currencies = loader.choices;
    table = new DBTable(window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    show(700, 300);
  }
  // Appends the rows of the query to those already in the table, which is why later loads in a
  // test are checked at higher row numbers. The first selected column is the row's id and fills no
  // cell, so a table of four columns needs five selected values. The loader from getLoader belongs
  // to this function and is freed after use.
  void load(const std::string& sql) {
    std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
    db->execute(loader.get(), sql.c_str(), true);
    runEvents();
  }
  // A bank-account-like table: account (text), label (read-only), flag,
  // currency by id.
  void makeAccounts() {
    table->setTableSize(0, 4);
    const char* headers[] = {"Számlaszám", "Címke", "Fő", "Deviza"};
    for (int column = 0; column < 4; column++) {
      table->setColumnText(column, headers[column]);
      table->setColumnWidth(column, column == 0 ? 250 : 140);
    }
    table->setColumnReadOnly(1, 1);
    table->setColumnType(2, DBTable::CHOICE);
    table->setColumnValues(3, currencies, true);
    table->setColumnCellJustify(3, FX::FXTableItem::LEFT);
    load("select 15, '11111111-22222222', 'Fő számla', 1, 2 union all select 16, '33333333-44444444', null, 0, null");
  }
};

TEST_F(TableCellsTest, AChoiceListCellKnowsItsLinesAndFindsNamesAndIds) {
  // Each list line is an id, a tab and a name. Finding a name sets the value to its id and keeps
  // the loaded text, so "kg" gives x|2|. With two equal names the first id wins, unless the id
  // itself is given. A name search finds nothing beyond an empty line or a line without a tab: "l"
  // is then shown but has no id. An unknown id 5 stays as the loaded text, with nothing shown and
  // no value.
  struct Case {
    const char* list;
    const char* method;
    const char* given;
    const char* shown;
    const char* record;
  } cases[] = {
      {"1\tdb\n2\tkg\n\n3\tl", "text", "kg", "kg", "x|2|"},
      {"1\tdb\n2\tkg\n\n3\tl", "text", "l", "l", "x||"},
      {"1\tdb\n2\tdb", "text", "db", "db", "x|1|"},
      {"1\tdb\n2\tdb", "id", "2", "db", "2|2|"},
      {"1\tdb\n2\tkg", "id", "5", "", "5||"},
      {"7\n8\tkg", "text", "kg", "kg", "x||"},
      {"7\n8\tkg", "id", "7", "", "7|7|"},
      {"1\tO'Brien \"100%\"", "text", "O'Brien \"100%\"", "O'Brien \"100%\"", "x|1|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.given);
    Korvane::DBComboTableItem cell(c.list, nullptr, new DBTableDataItem("x"));
    if (std::string(c.method) == "id")
      cell.setIdValue(c.given);
    else
      cell.setText(c.given);
    EXPECT_EQ(c.shown, text(cell.getText()));
    EXPECT_EQ(c.record, recordOf(&cell));
  }
  // Without a record, a found name makes one.
  Korvane::DBComboTableItem bare("1\tdb", nullptr, nullptr);
  bare.setText("db");
  EXPECT_EQ("|1|", recordOf(&bare));
  // New data replaces the whole record, so the id 1 found for "db" is gone as well.
  bare.setData(new DBTableDataItem("y"));
  EXPECT_EQ("y||", recordOf(&bare));
}

// The column's list is read once and serves every cell of the column.
TEST_F(TableCellsTest, EveryCellOfAChoiceColumnShowsAndSavesFromTheWholeList) {
  table->setTableSize(0, 1);
  table->setColumnValues(0, "1\tdb\n2\tkg\n3\tl", true);
  load("select 1, 1 union all select 2, 3 union all select 3, 2 union all select 4, 9");
  // A new list serves the cells loaded after it; the others keep theirs.
  table->setColumnValues(0, "4\tm\n1\tdarab", true);
  load("select 5, 4 union all select 6, 1");
  const char* shown[] = {"db", "l", "kg", "", "m", "darab"};
  const char* saved[] = {"1", "3", "2", "", "4", "1"};
  // The editor offers the names in the order of the list, not sorted by id or name: ids 4 and 1
  // appear as m, then darab. Row 3 holds id 9, which is not in its list, so it shows and saves an
  // empty text but still offers the full list.
  const char* listed[] = {"db|kg|l", "db|kg|l", "db|kg|l", "db|kg|l", "m|darab", "m|darab"};
  ASSERT_EQ(6, table->getNumRows());
  for (int row = 0; row < 6; row++) {
    EXPECT_EQ(shown[row], text(table->getItemText(row, 0))) << row;
    EXPECT_EQ(saved[row], text(table->getItemToSave(row, 0))) << row;
    table->setCurrentItem(row, 0);
    table->startInput(row, 0);
    // The table gives the focus to the editor it opens, so the focus widget is how the tests reach
    // it. A null result from the cast means that no editor opened or that it has another type.
    FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(table->getFocus());
    ASSERT_NE(nullptr, combo) << row;
    std::string names;
    for (FX::FXint i = 0; i < combo->getNumItems(); i++) names += (i ? "|" : "") + text(combo->getItemText(i));
    EXPECT_EQ(listed[row], names) << row;
    // Closes the editor without touching the cell, so that the next row starts from a table with
    // no open input.
    table->cancelInput();
  }
}

TEST_F(TableCellsTest, ACurrencyColumnShowsNamesSavesIdsAndItsEditorPicksAnother) {
  makeAccounts();
  EXPECT_EQ("EUR", text(table->getItemText(0, 3)));
  EXPECT_EQ("2", text(table->getItemToSave(0, 3)));
  // No currency: nothing shown, nothing saved.
  EXPECT_EQ("", text(table->getItemText(1, 3)));
  EXPECT_EQ("", text(table->getItemToSave(1, 3)));
  EXPECT_FALSE(table->changed());

  table->setCurrentItem(0, 3);
  table->startInput(0, 3);
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(table->getFocus());
  ASSERT_NE(nullptr, combo);
  // The choices are lines separated by newlines with none at the end, so three lines contain two
  // newlines and must give three items.
  EXPECT_EQ(FX::FXint(currencies.contains('\n') + 1), combo->getNumItems());
  EXPECT_EQ("EUR", text(combo->getItemText(combo->getCurrentItem())));
  // The static style makes the text part read-only, so a user can choose a listed currency but
  // cannot type one that has no id.
  EXPECT_TRUE(combo->getComboStyle() & FX::COMBOBOX_STATIC);
  EXPECT_TRUE(combo->isMemberOf(FXMETACLASS(FXExt::FXComboBox)));
  // Choosing in the combo alone does not reach the cell. acceptInput copies the choice over, after
  // which the shown name is USD and the saved id is 3 instead of 2.
  combo->setCurrentItem(combo->findItem("USD"));
  saveScreenshot(window, "DBTableCurrencyEditor");
  table->acceptInput(TRUE);
  EXPECT_EQ("USD", text(table->getItemText(0, 3)));
  EXPECT_EQ("3", text(table->getItemToSave(0, 3)));
  EXPECT_EQ(FX::FXuint(FX::FXTableItem::LEFT), table->getItemJustify(0, 3) & FX::FXTableItem::LEFT);
  EXPECT_TRUE(table->changed());

  // The read-only column opens nothing; its text is what the save sends.
  table->startInput(0, 1);
  EXPECT_EQ(nullptr, table->getFocus());
  EXPECT_EQ("Fő számla", text(table->getItemToSave(0, 1)));
  EXPECT_EQ("", text(table->getItemToSave(1, 1)));
}

TEST_F(TableCellsTest, FlagCellsTakeTheirEditorsAnswerTheCheckBoxBothWaysTheChoiceOnlyOn) {
  makeAccounts();
  table->setColumnType(0, DBTable::CHECKBOX);
  // Changing the column type does not rebuild the cells already loaded, so the check box cell is
  // made by hand and put in place of the text cell. It starts from the text "0", which gives the
  // unchecked icon and the record 0|0|.
  Korvane::DBCheckBoxTableItem* box = new Korvane::DBCheckBoxTableItem("0", app.icon_checked, app.icon_unchecked);
  table->setItem(1, 0, box);
  EXPECT_EQ(app.icon_unchecked, box->getIcon());
  EXPECT_EQ("0|0|", recordOf(box));
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    table->setCurrentItem(1, 0);
    table->startInput(1, 0);
    Korvane::DBChkInput* check = dynamic_cast<Korvane::DBChkInput*>(table->getFocus());
    ASSERT_NE(nullptr, check);
    // The editor opens with the cell's present state, which is the opposite of what this pass
    // sets. The loaded part stays "0" through both passes while the value goes to 1 and back to 0.
    EXPECT_EQ(on ? FALSE : TRUE, check->getCheck());
    check->setCheck(on);
    table->acceptInput(TRUE);
    EXPECT_EQ(on ? app.icon_checked : app.icon_unchecked, box->getIcon());
    EXPECT_EQ(on ? "0|1|" : "0|0|", recordOf(box));
  }

  // The choice cell: an accepted edit sets it, whatever; a cancelled one not.
  EXPECT_EQ("0", text(table->getItemToSave(1, 2)));
  table->setCurrentItem(1, 2);
  table->startInput(1, 2);
  table->cancelInput();
  EXPECT_EQ("0", text(table->getItemToSave(1, 2)));
  table->startInput(1, 2);
  table->acceptInput(TRUE);
  EXPECT_EQ("1", text(table->getItemToSave(1, 2)));
  EXPECT_EQ(app.icon_checked, table->getItemIcon(1, 2));
  // Editing the choice cell a second time leaves it at 1. It does not toggle, so this editor
  // offers no way back to 0.
  table->startInput(1, 2);
  table->acceptInput(TRUE);
  EXPECT_EQ("1", text(table->getItemToSave(1, 2)));
}

TEST_F(TableCellsTest, EveryChoiceListSavesIdsWhenTheLastListWasGivenWithIds) {
  table->setTableSize(0, 2);
  table->setColumnValues(0, "9\tdb\n26\tkg", false);
  // The ids flag of the latest setColumnValues call counts for the whole table, not just for its
  // own column. Column 0 was given false, yet after this call its value 26 is read as an id, shown
  // as kg and saved as 26. Passing false for column 1 further down switches both columns to names.
  table->setColumnValues(1, currencies, true);
  load("select 1, '26', 1");
  // The loader read the first column's value as an id, too.
  EXPECT_EQ("kg", text(table->getItemText(0, 0)));
  EXPECT_EQ("26", text(table->getItemToSave(0, 0)));
  EXPECT_EQ("1", text(table->getItemToSave(0, 1)));

  table->setColumnValues(1, currencies, false);
  load("select 2, 'db', 'EUR'");
  EXPECT_EQ("db", text(table->getItemToSave(1, 0)));
  EXPECT_EQ("EUR", text(table->getItemToSave(1, 1)));
}

// Services picked in a search-combo column, a currency by id, a date and a
// read-only note, as the catalogue's tables mix them.
TEST_F(TableCellsTest, AMixedTablePicksSearchesDatesAndCurrenciesAndLeavesTheReadOnlyColumn) {
  for (const char* name : {"Szerelés", "Szerelés hétvégén", "Takarítás"}) {
    Statement insert(db, "insert into t_service (active, name, t_measure_1, t_vatrate_1, price) values "
                         "(1, %name, 3, 15, 1000)");
    insert.setString("name", name);
    ASSERT_EQ(0, insert.execute(nullptr, true));
  }
  // The keys of the search list put a 2 before the service id, so a service with id 5 has the key
  // 25.
  const std::string picked = "2" + rows("select t_service_id from t_service where name='Szerelés hétvégén'")[0][0];
  table->setTableSize(0, 4);
  const char* headers[] = {"Tétel", "Deviza", "Dátum", "Megjegyzés"};
  for (int column = 0; column < 4; column++) {
    table->setColumnText(column, headers[column]);
    table->setColumnWidth(column, column == 0 ? 250 : 130);
  }
  table->setColumnLoader(0, new Korvane::PSSItemLoader(db, -1));
  table->setColumnLoaderCharNum(0, 3);
  table->setColumnValues(1, currencies, true);
  table->setColumnType(2, DBTable::DATE);
  table->setColumnReadOnly(3, 1);
  // A loaded date is shown with dots while its record keeps the dashes it was loaded with. A text
  // that is not a date is shown as it is.
  load("select 1, 'Szerelés', 1, '2024-03-15', 'első' union all select 2, null, null, 'nem dátum', null");

  EXPECT_EQ("Szerelés", text(table->getItemText(0, 0)));
  EXPECT_EQ("2024.03.15", text(table->getItemText(0, 2)));
  EXPECT_EQ("2024-03-15||", recordOf(table->getItem(0, 2)));
  EXPECT_EQ("nem dátum", text(table->getItemText(1, 2)));
  EXPECT_EQ("HUF", text(table->getItemText(0, 1)));

  // The search combo opens loaded with the cell's text and picks by key.
  table->setCurrentItem(0, 0);
  table->startInput(0, 0);
  runEvents();
  FXExt::FXSmartCombo* combo = dynamic_cast<FXExt::FXSmartCombo*>(table->getFocus());
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(3, combo->minFilterLength);
  EXPECT_TRUE(combo->silent);
  // The cell's text "Szerelés" acts as the filter when the combo opens. It matches two of the
  // three services, and "Takarítás" is left out.
  EXPECT_EQ(2, combo->getNumItems());
  EXPECT_EQ("Szerelés", text(combo->getText()));
  // Control and space open the list, Down moves to the second entry and Return takes it. The order
  // matters: Return must come while the list is open and the wanted entry is current.
  typeKey(combo->getTextField(), KEY_space, " ", FX::CONTROLMASK);
  ASSERT_TRUE(combo->isPaneShown());
  typeKey(combo->getTextField(), KEY_Down);
  runEvents();
  // The list opens below the edited cell, as wide as the table.
  FX::FXWindow* pane = combo->getList()->getShell();
  EXPECT_GE(pane->getY(), combo->getY() + combo->getHeight());
  EXPECT_EQ(table->getWidth(), pane->getWidth());
  saveScreenshot(window, "DBTableMixed");
  typeKey(combo->getTextField(), KEY_Return, "\r");
  EXPECT_EQ("Szerelés hétvégén", text(combo->getText()));
  table->acceptInput(TRUE);
  EXPECT_EQ("Szerelés hétvégén", text(table->getItemText(0, 0)));
  Korvane::DBTableDataItem* record = Korvane::tableRecord(table->getItem(0, 0));
  ASSERT_NE(nullptr, record);
  // A pick replaces the loaded text with the key. The record holds the chosen row with tabs
  // between its fields, the key first and the name second.
  EXPECT_EQ(picked, text(record->loaded));
  EXPECT_EQ(picked, text(record->record.section('\t', 0)));
  EXPECT_EQ("Szerelés hétvégén", text(record->record.section('\t', 1)));

  // The date editor takes the cell's date and gives back what was typed.
  table->setCurrentItem(1, 2);
  table->startInput(1, 2);
  Korvane::DBDateInput* date = dynamic_cast<Korvane::DBDateInput*>(table->getFocus());
  ASSERT_NE(nullptr, date);
  EXPECT_EQ("nem dátum", text(date->getDataValue()));
  date->setDataValue("2024-12-31");
  table->acceptInput(TRUE);
  EXPECT_EQ("2024.12.31", text(table->getItemText(1, 2)));
  // The typed date is stored with dots although it was given with dashes, and the text loaded
  // first stays beside it.
  EXPECT_EQ("nem dátum|2024.12.31|", recordOf(table->getItem(1, 2)));
  EXPECT_TRUE(table->changed());

  // Nothing opens over the read-only note, nor over a search in a read-only column.
  table->startInput(0, 3);
  EXPECT_EQ(nullptr, table->getFocus());
  // Read-only wins over the column's search loader: the loader set earlier is still there, but
  // startInput opens nothing.
  table->setColumnReadOnly(0, 1);
  load("select 3, 'Takarítás', 1, null, null");
  table->startInput(2, 0);
  EXPECT_EQ(nullptr, table->getFocus());
  EXPECT_EQ("", text(table->getItemText(2, 2)));
}

}
