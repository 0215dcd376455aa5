/*
 * Drives the suite editor the way a user would and compares its cells, labels and messages, then
 * the stored rows, with values worked out by hand. A test usually runs CATALOGUE, opens an editor
 * with openSuite and fills the list with addRow followed by pick, because pick needs a row that
 * exists. After edits, the calculated value and the messages are read once checkNow has run.
 * Saving goes through the OK button and is verified by SQL, including saves that the database
 * refuses halfway.
 */
#include "CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBTable.h"
#include "FXSmartCombo.h"
#include "TobrelSettings.h"

using namespace KorvaneTest;
using Korvane::SuiteDataWindow;
using Korvane::TobrelWindow;

namespace {

// Suite 5 holds one Alátét, 1 * 1000, so its calculated value equals its own price and it opens
// inside the price band. In t_suiteitem, t_suite_1 is a suite used as an item, while t_suite_2 is
// the suite that owns the row.
const char* const CATALOGUE =
    "insert into t_product (t_product_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 'Csavar', 1, 9, 15, 1234.5, 1), (2, 'Alátét', 1, 9, 15, 1000, 1);"
    "insert into t_service (t_service_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 'Szerelés', 1, 3, 15, 10, 1);"
    "insert into t_suite (t_suite_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(5, 'Alapcsomag', 1, 9, 15, 1000, 1);"
    "insert into t_suiteitem (t_suiteitem_id, t_product_1, t_service_1, t_suite_1, quantity, t_suite_2) values "
    "(1, 2, null, null, 1, 5);";

class SuiteEditorTest : public CatalogueWindowTest {
protected:
  // A negative id selects the command for a new suite. The editor keeps -1 until it is saved,
  // which is why its messages carry codes such as SUITE--1--SUITEISEMPTY.
  SuiteDataWindow* openSuite(int id) {
    return openEditor<SuiteDataWindow>(id < 0 ? TobrelWindow::ID_NEW_SUITE : TobrelWindow::ID_SHOW_SUITE, id);
  }
  // The user types into a price field and presses Enter.
  void commit(FX::FXTextField* field, const std::string& typed) {
    type(field, typed);
    key(field, KEY_Return, "\r");
  }
  // Picks the catalogue item found by `typed` in the name cell of `row`.
  void pick(SuiteDataWindow* editor, int row, const char* typed) {
    Korvane::DBTable* table = editor->getTable();
    table->setCurrentItem(row, SuiteDataWindow::NAME);
    table->startInput(row, SuiteDataWindow::NAME);
    // The cell's combo box has to be open and focused before getFocus can return it.
    runEvents();
    auto* combo = dynamic_cast<FXExt::FXSmartCombo*>(table->getFocus());
    // A failed assertion leaves pick alone, not the test that called it, so later expectations may
    // fail as a consequence.
    ASSERT_NE(nullptr, combo);
    combo->setText(typed);
    // Exactly one match is required, so that the Down key below cannot land on a different item.
    ASSERT_EQ(1, combo->loadItems(false)) << typed;
    key(combo->getTextField(), KEY_space, " ", FX::CONTROLMASK);
    key(combo->getTextField(), KEY_Down);
    key(combo->getTextField(), KEY_Return, "\r");
    // Ends the cell input and takes the choice into the row; the item's id, unit and price are
    // read from the table after this.
    table->acceptInput(TRUE);
    runEvents();
  }
  void addRow(SuiteDataWindow* editor) {
    editor->getTable()->handle(editor->getTable(), FXSEL(FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW), nullptr);
    // Leaves the new row without an open cell input, so that pick can start its own in the row it
    // is given.
    editor->getTable()->cancelInput();
  }
  // The cells are product, service and suite id, name, quantity, unit, unit price and a last
  // column that is -1 for unsaved rows. A pick fills one of the first three and leaves the other
  // two as NULL.
  static std::vector<std::string> row(SuiteDataWindow* editor, int at) {
    std::vector<std::string> cells;
    for (int column = 0; column < SuiteDataWindow::COLUMNS; column++)
      cells.push_back(text(editor->getTable()->getItemText(at, column)));
    return cells;
  }
};

// CATALOGUE is not run here, so the suite table is empty and the count at the end can be 0.
TEST_F(SuiteEditorTest, ANewSuiteReportsWhatItLacksAndItsEmptyListTakesTheUserToAFirstRow) {
  SuiteDataWindow* editor = openSuite(-1);
  EXPECT_EQ("Szett adatai", text(editor->getTitle()));
  EXPECT_TRUE(editor->getActiveInput()->getCheck());
  EXPECT_EQ("HUF", currentText(editor->getPriceWidgets().netCurrency));
  EXPECT_EQ("HUF", currentText(editor->getPriceWidgets().costCurrency));
  EXPECT_FALSE(editor->getPriceWidgets().grossCurrency->isEnabled());
  EXPECT_EQ("0 HUF", text(editor->getValueLabel()->getText()));
  // The parts are code, level and text. The empty list is reported at level 0, the four missing
  // fields at level 1.
  EXPECT_EQ((std::vector<std::string>{
                "SUITE--1--SUITEISEMPTY|0|A Szett üres!", "SUITE--1--SUITENAMEMISSING|1|Nem adta meg a szett nevét!",
                "SUITE--1--SUITEMEASUREMISSING|1|Nem adta meg a szett mennyiségi egységét!",
                "SUITE--1--SUITEPRICEMISSING|1|Nem adta meg a szett árát!",
                "SUITE--1--SUITEVATRATEMISSING|1|Nem adta meg a szett ÁFA-kulcsát!"}),
            messagesOf(editor));
  EXPECT_EQ("Szett: ??? - Név", text(messageOf(editor, "SUITENAMEMISSING")->location));
  EXPECT_EQ("Szett:  - Lista", text(messageOf(editor, "SUITEISEMPTY")->location));
  screenshot(editor, "SuiteDataWindowNew");

  Korvane::Message* empty = messageOf(editor, "SUITEISEMPTY");
  // Runs the message's own jump. The list has no rows yet, so the jump must add one before it can
  // open the name cell.
  empty->focusEvent->execute(empty, -1);
  runEvents();
  Korvane::DBTable* table = editor->getTable();
  ASSERT_EQ(1, table->getNumRows());
  EXPECT_EQ(SuiteDataWindow::NAME, table->getCurrentColumn());
  EXPECT_NE(nullptr, dynamic_cast<FXExt::FXSmartCombo*>(table->getFocus()));
  table->cancelInput();
  // Cancel after edits asks nothing and stores nothing.
  type(editor->getNameInput(), "Félkész");
  // With no answers scripted, any box that Cancel opened would be recorded in asked.
  ScriptedAnswers none;
  press(editor->getCancelButton());
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(messagesOf(editor).empty());
  EXPECT_EQ("0", value("select count(*) from t_suite"));
}

TEST_F(SuiteEditorTest, ASuiteOfAllThreeKindsIsValuedAndSavedWithItsItems) {
  run(CATALOGUE);
  SuiteDataWindow* editor = openSuite(-1);
  for (int i = 0; i < 3; i++) addRow(editor);
  pick(editor, 0, "Szerelés");
  EXPECT_EQ((std::vector<std::string>{"NULL", "1", "NULL", "Szerelés", "", "óra", "10.0", "-1"}), row(editor, 0));
  // Another pick in the same row takes the other kind's column.
  pick(editor, 0, "Alátét");
  // The row changes from service 1 to product 2. The service column must return to NULL, or the
  // row would refer to two items at once.
  EXPECT_EQ((std::vector<std::string>{"2", "NULL", "NULL", "Alátét", "", "db", "1000.0", "-1"}), row(editor, 0));
  pick(editor, 0, "Csavar");
  pick(editor, 1, "Szerelés");
  editor->getTable()->setItemText(0, SuiteDataWindow::QUANTITY, "2");
  editor->getTable()->setItemText(1, SuiteDataWindow::QUANTITY, "1");
  checkNow(editor);
  // 2 * 1234.5 + 1 * 10 = 2479. The third row is still empty and adds nothing.
  EXPECT_EQ("2 479 HUF", text(editor->getValueLabel()->getText()));
  pick(editor, 2, "Alapcsomag");
  editor->getTable()->setItemText(2, SuiteDataWindow::QUANTITY, "1");
  EXPECT_EQ((std::vector<std::string>{"NULL", "NULL", "5", "Alapcsomag", "1", "db", "1000.0", "-1"}), row(editor, 2));

  type(editor->getNameInput(), "Szerelőcsomag");
  choose(editor->getMeasureInput(), "doboz");
  choose(editor->getPriceWidgets().vat, "27%");
  commit(editor->getPriceWidgets().net, "3000");
  // 3000 * 1.27 = 3810, filled in by committing the net price.
  EXPECT_EQ("3810", text(editor->getPriceWidgets().gross->getText()));
  checkNow(editor);
  // The nested suite counts with its own price: 2479 + 1000 = 3479. The price of 3000 is about
  // 0.86 of that, within the allowed 0.8 to 1.2, so no message remains.
  EXPECT_EQ("3 479 HUF", text(editor->getValueLabel()->getText()));
  EXPECT_TRUE(messagesOf(editor).empty());
  screenshot(editor, "SuiteDataWindowFilled");

  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  const std::string id = value("select t_suite_id from t_suite where name='Szerelőcsomag'");
  const std::string user = text(FX::FXSystem::currentUserName());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "13", "15", "3000.0", "1", user}}),
            rows("select active, t_measure_1, t_vatrate_1, price, t_currency_1, user from t_suite where t_suite_id=" + id));
  // One row per kind, each with a single reference set. Ordering by id shows that the rows were
  // stored in list order.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "<null>", "<null>", "2.0"},
                                                   {"<null>", "1", "<null>", "1.0"},
                                                   {"<null>", "<null>", "5", "1.0"}}),
            rows("select t_product_1, t_service_1, t_suite_1, quantity from t_suiteitem where t_suite_2=" + id +
                 " order by t_suiteitem_id"));
}

TEST_F(SuiteEditorTest, APriceOutsideTheBandIsReportedAndItsRepairSetsTheLowerEnd) {
  run(CATALOGUE);
  SuiteDataWindow* editor = openSuite(5);
  EXPECT_EQ("Szett [Alapcsomag] adatai", text(editor->getTitle()));
  EXPECT_EQ("1 000 HUF", text(editor->getValueLabel()->getText()));
  EXPECT_EQ("1000", text(editor->getPriceWidgets().net->getText()));
  EXPECT_EQ("1270", text(editor->getPriceWidgets().gross->getText()));
  // The value is 1000, so 1200 and 800 lie exactly on the 20% limits and are still accepted, while
  // one forint further is not. 799 must stay last, because its message is examined and repaired
  // below.
  struct Case { const char* price; bool reported; } cases[] = {
    {"1200", false}, {"800", false}, {"1201", true}, {"799", true},
  };
  for (const Case& c : cases) {
    commit(editor->getPriceWidgets().net, c.price);
    checkNow(editor);
    EXPECT_EQ(c.reported, messageOf(editor, "PRICEOUTOFRANGE") != nullptr) << c.price;
  }
  Korvane::Message* range = messageOf(editor, "PRICEOUTOFRANGE");
  ASSERT_NE(nullptr, range);
  EXPECT_EQ("SUITE-5--PRICEOUTOFRANGE", text(range->code));
  EXPECT_EQ(0u, range->level);
  EXPECT_EQ("A megadott ár (799), és a kalkulált érték (1000) között az eltérés nagyobb mint 20%!)", text(range->text));
  EXPECT_EQ("Szett: Alapcsomag - Ár", text(range->location));
  // The repair sets 1000 * 0.8 = 800, and the gross price follows as 800 * 1.27 = 1016. As the
  // limit itself is accepted, the next check withdraws the message.
  range->repairEvent->execute(range, -1);
  EXPECT_EQ("800", text(editor->getPriceWidgets().net->getText()));
  EXPECT_EQ("1016", text(editor->getPriceWidgets().gross->getText()));
  checkNow(editor);
  EXPECT_EQ(nullptr, messageOf(editor, "PRICEOUTOFRANGE"));

  // Items worth nothing give a ratio of 0.
  editor->getTable()->setItemText(0, SuiteDataWindow::QUANTITY, "0");
  commit(editor->getPriceWidgets().net, "800");
  checkNow(editor);
  EXPECT_NE(nullptr, messageOf(editor, "PRICEOUTOFRANGE"));
}

TEST_F(SuiteEditorTest, AGrossPriceCommitsTheNetPriceUntilTheTextsSettle) {
  run(CATALOGUE);
  run("update t_suite set price=10.5 where t_suite_id=5");
  SuiteDataWindow* editor = openSuite(5);
  EXPECT_EQ("10.5", text(editor->getPriceWidgets().net->getText()));
  // 10.5 * 1.27 = 13.335, shown rounded to 13.34.
  EXPECT_EQ("13.34", text(editor->getPriceWidgets().gross->getText()));
  // The net price is the one that counts: 1.01 / 1.27 is about 0.795 and rounds to 0.8, and 0.8 *
  // 1.27 = 1.016 rounds to 1.02. The typed gross price is therefore replaced, and 1.02 leads back
  // to 0.8.
  commit(editor->getPriceWidgets().gross, "1.01");
  EXPECT_EQ("0.8", text(editor->getPriceWidgets().net->getText()));
  EXPECT_EQ("1.02", text(editor->getPriceWidgets().gross->getText()));
}

TEST_F(SuiteEditorTest, DeletedItemsGoAtOKAndARefusedItemLeavesNothingHalfWritten) {
  run(CATALOGUE);
  SuiteDataWindow* editor = openSuite(5);
  Korvane::DBTable* table = editor->getTable();
  table->setCurrentItem(0, SuiteDataWindow::NAME);
  table->selectRange(0, 0, 0, SuiteDataWindow::COLUMNS - 1);
  // Deleting a row asks for confirmation; this answers it.
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  table->handle(table, FXSEL(FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW), nullptr);
  EXPECT_EQ(0, table->getNumRows());
  EXPECT_EQ("Törlés a táblázatból", yes.asked[0].caption);
  addRow(editor);
  pick(editor, 0, "Szerelés");
  table->setItemText(0, SuiteDataWindow::QUANTITY, "3");
  type(editor->getNameInput(), "Alapcsomag 2");

  // The trigger refuses new item rows but not changes to t_suite, so the save fails with part of
  // its work possibly done.
  run("create trigger refuse before insert on t_suiteitem begin select raise(abort, 'refused'); end;");
  const auto suites = rows("select * from t_suite order by t_suite_id");
  const auto items = rows("select * from t_suiteitem order by t_suiteitem_id");
  EXPECT_EQ((std::vector<std::string>{"Mentési hiba"}), pressRefused(editor->getOkButton()));
  EXPECT_TRUE(isOpen(editor));
  // Neither the new name nor the deletion may survive the refused save, so both tables must equal
  // the copies taken before OK.
  EXPECT_EQ(suites, rows("select * from t_suite order by t_suite_id"));
  EXPECT_EQ(items, rows("select * from t_suiteitem order by t_suiteitem_id"));

  run("drop trigger refuse");
  // The same editor is saved again without further edits, so it must still know about the deleted
  // row after the refusal.
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("Alapcsomag 2", value("select name from t_suite where t_suite_id=5"));
  // A single row in the whole table proves that the old Alátét item was deleted and the new one
  // stored once.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"<null>", "1", "<null>", "3.0", "5"}}),
            rows("select t_product_1, t_service_1, t_suite_1, quantity, t_suite_2 from t_suiteitem"));
}

TEST_F(SuiteEditorTest, ANewSuiteThatFailsToSaveKeepsItsNewIdentity) {
  run(CATALOGUE);
  SuiteDataWindow* editor = openSuite(-1);
  addRow(editor);
  pick(editor, 0, "Csavar");
  // Measure, price and VAT rate stay unset; their messages do not prevent the save at the end.
  type(editor->getNameInput(), "Új");
  run("create trigger refuse before insert on t_suiteitem begin select raise(abort, 'refused'); end;");
  pressRefused(editor->getOkButton());
  // The suite row written before the refusal was rolled back. If the editor kept that row's id,
  // the second OK would treat the suite as already stored.
  EXPECT_EQ(-1, editor->id);
  EXPECT_EQ("0", value("select count(*) from t_suite where name='Új'"));
  run("drop trigger refuse");
  press(editor->getOkButton());
  EXPECT_EQ("1", value("select count(*) from t_suite where name='Új'"));
  // Product 1 occurs in no item of CATALOGUE, so this finds the new item and shows that it belongs
  // to the suite inserted by the second save.
  EXPECT_EQ(value("select t_suite_id from t_suite where name='Új'"),
            value("select t_suite_2 from t_suiteitem where t_product_1=1"));
}

}
