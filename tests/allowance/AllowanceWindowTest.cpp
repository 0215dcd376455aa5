/*
 * Tests the discount window in a running program, from the settings menu to the rows in
 * t_allowance. Edits, new rows and deletions stay in the table until OK, which checks the cells
 * and then writes the changes as one unit; after a refusal the window stays open with its edits,
 * and Cancel drops them. Becoming active again reloads the rules unless there are unsaved edits.
 * The helpers work the table through its commands and cell editors, and the tests compare what it
 * shows with what is stored.
 */
#include "AllowanceContainer.h"
#include "AllowanceTable.h"
#include "AllowanceWindow.h"
#include "FaultSweep.h"
#include "GuiTestSupport.h"
#include "InvoiceTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::Plugin::Allowance::UI::AllowanceTable;
using Korvane::Plugin::Allowance::UI::AllowanceWindow;

namespace {

// Groups Szerszám > Kézi and Egyéb; partner groups Nagyker and Kisker; a
// percent rule for every item and Nagyker, and a dated amount for Kézi.
const char* const RULES =
    "insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (1, 'Szerszám', NULL), "
    "(2, 'Kézi', 1), (3, 'Egyéb', 0);"
    "insert into t_partnergroup values (1, 'Nagyker'), (2, 'Kisker');"
    "insert into t_allowance values (1, NULL, 1, 5, NULL, NULL, 1, NULL), "
    "(2, 2, NULL, 100, '2024-01-01', '2024-06-30', 2, NULL);";

// quote() tells NULL, number and text apart in the result: a date appears in quotes, a missing
// group as NULL.
const char* const STORED =
    "select group_concat(row, ' ') from (select t_allowance_id || ':' || quote(t_productgroup_1) || '|' || "
    "quote(t_partnergroup_1) || '|' || quote(value) || '|' || quote(t_allowancetype_1) || '|' || quote(aw_from) || "
    "'|' || quote(aw_to) as row from t_allowance order by t_allowance_id)";

// The discount window in the started program, opened from the settings menu.
class AllowanceWindowTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    // Put in place before start, which loads them; the rules are inserted only afterwards, when
    // their tables exist.
    for (const char* stem : {"KorvanePluginAllowanceTable", "KorvanePluginProductGroup", "KorvanePluginPartnerGroup"})
      program.deliveredPlugin(stem);
    start(true);
    window->position(0, 0, 1200, 900);
    sql(RULES);
  }
  void TearDown() override {
    // A box that no script inside the test took ends up in stray, so an unexpected question fails
    // the test. The caption is read only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(stray.asked.empty()) << stray.asked.front().caption;
    ProgramWindowTest::TearDown();
  }

  Korvane::Plugin::MenuItemPlugin* menuEntry() {
    // The plug-in is found by its type, not by its place in the list; its first module is the
    // settings menu entry.
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
      if (auto* discounts = dynamic_cast<Korvane::Plugin::Allowance::AllowanceContainer*>(program.app().plugins[i]))
        return dynamic_cast<Korvane::Plugin::SettingsPlugin*>(discounts->modules[0]);
    return nullptr;
  }
  AllowanceWindow* open() {
    Korvane::Plugin::MenuItemPlugin* entry = menuEntry();
    EXPECT_NE(nullptr, entry);
    if (!entry) return nullptr;
    EXPECT_EQ("Kedvezmények", str(entry->getMenuName()));
    entry->onMenuCommand(nullptr, 0, nullptr);
    events();
    std::vector<AllowanceWindow*> all = children<AllowanceWindow>();
    // The newest child comes last, so this is the window just opened even if another one was
    // there.
    return all.empty() ? nullptr : all.back();
  }
  bool isOpen(AllowanceWindow* editor) {
    // Compares the address with those of the live windows and never follows the pointer, so it may
    // be asked after the window is gone.
    for (AllowanceWindow* each : children<AllowanceWindow>())
      if (each == editor) return true;
    return false;
  }
  void press(AllowanceWindow* editor, FX::FXSelector id) {
    editor->handle(editor, FXSEL(FX::SEL_COMMAND, id), nullptr);
    events();
  }
  // The rows as shown: label, then each cell's text.
  static std::string shown(AllowanceTable* table) {
    std::string all;
    for (FX::FXint row = 0; row < table->getNumRows(); row++) {
      // An unsaved row has a label that starts with a minus sign; it is shown as "new" so that the
      // expected texts don't depend on the rest of the label.
      all += std::string(row ? " / " : "") + (table->getRowText(row)[0] == '-' ? "new" : str(table->getRowText(row)));
      for (FX::FXint column = 0; column < table->getNumColumns(); column++) all += "|" + str(table->getItemText(row, column));
    }
    return all;
  }
  template <class T> static T* startEditing(AllowanceTable* table, FX::FXint row, FX::FXint column) {
    table->setCurrentItem(row, column);
    table->startInput(row, column);
    // Null if the table holds no editor of type T after the start; the callers check this before
    // they use it.
    return findWidget<T>(table);
  }
  static void chooseGroup(AllowanceTable* table, FX::FXint row, const char* name) {
    auto* box = startEditing<FX::FXTreeListBox>(table, row, AllowanceTable::PRODUCT_GROUP);
    ASSERT_NE(nullptr, box);
    FX::FXTreeItem* item = box->findItem(name);
    ASSERT_NE(nullptr, item) << name;
    box->setCurrentItem(item);
    table->acceptInput(TRUE);
  }
  static void chooseIn(AllowanceTable* table, FX::FXint row, FX::FXint column, const char* name) {
    auto* combo = startEditing<FX::FXComboBox>(table, row, column);
    ASSERT_NE(nullptr, combo);
    const FX::FXint index = combo->findItem(name);
    ASSERT_LE(0, index) << name;
    choose(combo, index);
    table->acceptInput(TRUE);
  }
  // A new rule through the popup's first entry.
  static FX::FXint addRule(AllowanceTable* table, const char* group, const char* partners, const char* value,
                           const char* kind, const char* from, const char* to) {
    table->handle(table, FXSEL(FX::SEL_COMMAND, AllowanceTable::ID_NEW_ALLOWANCE), nullptr);
    table->cancelInput();
    // New rules are added at the end, so the last row is the new one. An empty group or partner
    // name leaves the cell as created, for every item or every partner.
    const FX::FXint row = table->getNumRows() - 1;
    if (*group) chooseGroup(table, row, group);
    if (*partners) chooseIn(table, row, AllowanceTable::PARTNER_GROUP, partners);
    // Goes straight into the cell without an editor, so the text stays as given until OK reads it.
    table->setItemText(row, AllowanceTable::VALUE, value);
    chooseIn(table, row, AllowanceTable::KIND, kind);
    table->setItemText(row, AllowanceTable::FROM, from);
    table->setItemText(row, AllowanceTable::TO, to);
    return row;
  }
  void deleteRows(AllowanceTable* table, FX::FXint first, FX::FXint last) {
    // The deletion works on selected rows, so the selection covers all columns; the script has to
    // exist before the command, which asks for confirmation while it runs.
    table->selectRange(first, last, 0, AllowanceTable::COLUMNS - 1);
    ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
    table->handle(table, FXSEL(FX::SEL_COMMAND, AllowanceTable::ID_DELETE_ALLOWANCE), nullptr);
    events();
    EXPECT_EQ((std::vector<std::string>{"Törlés a táblázatból"}), yes.captions());
  }
  // Another child made active, then this one again.
  void activateAgain(AllowanceWindow* editor) {
    Korvane::Plugin::MenuItemPlugin* entry = menuEntry();
    entry->onMenuCommand(nullptr, 0, nullptr);
    events();
    // The menu opens a second window, which takes the activation; closing it and activating the
    // editor gives the editor a real change of active child.
    AllowanceWindow* other = children<AllowanceWindow>().back();
    other->close(TRUE);
    events();
    window->mdiClient->setActiveChild(editor);
    events();
  }
  ScriptedAnswers stray;
};

TEST_F(AllowanceWindowTest, TheRulesAreListedAndNewOnesStoredAsChosen) {
  AllowanceWindow* editor = open();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ("Kedvezmények beállítása", str(editor->getTitle()));
  EXPECT_EQ("Kedvezmények", str(editor->getName()));
  AllowanceTable* table = editor->getTable();
  std::string headings;
  for (FX::FXint column = 0; column < table->getNumColumns(); column++) headings += "|" + str(table->getColumnText(column));
  EXPECT_EQ("|Árucsoport|Partnercsoport|Kedvezmény|Típus|tól-|-ig", headings);
  // Stored NULL groups appear as the entries for all items or all partners, and dates with dots
  // instead of the stored dashes.
  EXPECT_EQ("1|Összes termék|Nagyker|5.0|százalék|| / 2|Kézi|Összes partner|100.0|érték|2024.01.01|2024.06.30", shown(table));
  // The group tree: every group under "Összes termék", children under their parent.
  auto* box = startEditing<FX::FXTreeListBox>(table, 0, AllowanceTable::PRODUCT_GROUP);
  ASSERT_NE(nullptr, box);
  FX::FXTreeItem* all = box->getFirstItem();
  ASSERT_NE(nullptr, all);
  EXPECT_EQ("Összes termék", str(all->getText()));
  EXPECT_EQ(nullptr, all->getNext());
  std::string tree;
  for (FX::FXTreeItem* top = all->getFirst(); top; top = top->getNext()) {
    tree += "[" + str(top->getText());
    for (FX::FXTreeItem* child = top->getFirst(); child; child = child->getNext()) tree += " " + str(child->getText());
    tree += "]";
  }
  // Egyéb has 0 as its parent and Szerszám NULL; both count as no parent and stand directly under
  // the root entry.
  EXPECT_EQ("[Szerszám Kézi][Egyéb]", tree);
  table->cancelInput();

  addRule(table, "Szerszám", "Nagyker", "7,5", "százalék", "", "");
  addRule(table, "", "", "800", "fix ár", "2024.03.01", "2024.03.31");
  // A value stays as it was typed until OK: "7,5" here and 7.5 in the database.
  EXPECT_EQ("1|Összes termék|Nagyker|5.0|százalék|| / 2|Kézi|Összes partner|100.0|érték|2024.01.01|2024.06.30 / "
            "new|Szerszám|Nagyker|7,5|százalék|| / new|Összes termék|Összes partner|800|fix ár|2024.03.01|2024.03.31",
            shown(table));
  saveScreenshot(&program.app(), editor, "AllowanceWindow");
  press(editor, AllowanceWindow::ID_OK);
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("1:NULL|1|5.0|1|NULL|NULL 2:2|NULL|100.0|2|'2024-01-01'|'2024-06-30' 3:1|1|7.5|1|NULL|NULL "
            "4:NULL|NULL|800.0|3|'2024-03-01'|'2024-03-31'",
            query(STORED));
}

TEST_F(AllowanceWindowTest, OKWritesOnlyChangedRowsAndCancelNothing) {
  // The trigger notes the id of each updated rule, so the single 2 shows that rule 1 was not
  // written again.
  sql("create table writes (what text); create trigger counted after update on t_allowance begin insert into writes "
      "values (new.t_allowance_id); end;");
  AllowanceWindow* editor = open();
  AllowanceTable* table = editor->getTable();
  table->setItemText(1, AllowanceTable::VALUE, "150");
  press(editor, AllowanceWindow::ID_OK);
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("2", query("select group_concat(what) from writes"));
  EXPECT_EQ("1:NULL|1|5.0|1|NULL|NULL 2:2|NULL|150.0|2|'2024-01-01'|'2024-06-30'", query(STORED));
  editor = open();
  editor->getTable()->setItemText(0, AllowanceTable::VALUE, "50");
  // Both an edit and a confirmed deletion are pending here; neither may reach the database after
  // Cancel.
  deleteRows(editor->getTable(), 1, 1);
  press(editor, AllowanceWindow::ID_CANCEL);
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("1:NULL|1|5.0|1|NULL|NULL 2:2|NULL|150.0|2|'2024-01-01'|'2024-06-30'", query(STORED));
}

TEST_F(AllowanceWindowTest, AnUnreadableCellOrARefusedStatementSavesNothingAndKeepsTheEdits) {
  AllowanceWindow* editor = open();
  AllowanceTable* table = editor->getTable();
  // A pending deletion and a new row make a partial save visible: if OK wrote anything before
  // refusing, the stored rules would differ. The deletion also moves rule 2 to row 0, and the new
  // rule becomes row 1.
  deleteRows(table, 0, 0);
  addRule(table, "Kézi", "", "10", "százalék", "", "");
  const std::string before = query(STORED);
  struct Case {
    FX::FXint row, column;
    const char* typed;
    const char* named;  // in the box
  } cases[] = {
    {0, AllowanceTable::VALUE, "abc", "1. sor"},
    {0, AllowanceTable::VALUE, "1e308", "1. sor"},
    {1, AllowanceTable::FROM, "2024.13.40", "2. sor"},
    {1, AllowanceTable::TO, "holnap", "2. sor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const FX::FXString kept = table->getItemText(c.row, c.column);
    table->setItemText(c.row, c.column, c.typed);
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    press(editor, AllowanceWindow::ID_OK);
    ASSERT_EQ(1u, box.asked.size());
    // The message counts rows from 1, so row 0 is named "1. sor".
    EXPECT_NE(std::string::npos, box.asked[0].text.find(c.named)) << box.asked[0].text;
    EXPECT_NE(std::string::npos, box.asked[0].text.find(c.typed)) << box.asked[0].text;
    EXPECT_TRUE(isOpen(editor));
    EXPECT_EQ(before, query(STORED));
    table->setItemText(c.row, c.column, kept);
  }
  // A changed rule's update or the new rule's insert refused: the deletion and the update before it are undone too.
  table->setItemText(0, AllowanceTable::VALUE, "120");
  for (const char* refused : {"before update on t_allowance", "before insert on t_allowance"}) {
    SCOPED_TRACE(refused);
    sql(std::string("create trigger refuse ") + refused + " begin select raise(abort, 'refused'); end;");
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    ::testing::internal::CaptureStderr();
    press(editor, AllowanceWindow::ID_OK);
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("refused"));
    EXPECT_EQ(1u, box.asked.size());
    EXPECT_TRUE(isOpen(editor));
    EXPECT_EQ(before, query(STORED));
    EXPECT_EQ("2|Kézi|Összes partner|120|érték|2024.01.01|2024.06.30 / new|Kézi|Összes partner|10|százalék||",
              shown(table));
    sql("drop trigger refuse");
  }
  press(editor, AllowanceWindow::ID_OK);
  EXPECT_FALSE(isOpen(editor));
  // The new rule gets 3, the next id after 2: the attempts that were rolled back used none up.
  EXPECT_EQ("2:2|NULL|120.0|2|'2024-01-01'|'2024-06-30' 3:2|NULL|10.0|1|NULL|NULL", query(STORED));
}

TEST_F(AllowanceWindowTest, ActivationReloadsOnlyAWindowWithoutUnsavedEdits) {
  AllowanceWindow* editor = open();
  AllowanceTable* table = editor->getTable();
  // Unedited: a rule stored meanwhile shows at the next activation.
  sql("insert into t_allowance values (3, 3, 2, 9, NULL, NULL, 3, NULL);");
  activateAgain(editor);
  ASSERT_EQ(3, table->getNumRows());
  EXPECT_EQ("3", str(table->getRowText(2)));
  // A deleted rule stays deleted across an activation, and OK deletes it.
  deleteRows(table, 0, 0);
  // The pending deletion counts as an unsaved edit, so this activation must not reload, or rule 1
  // would come back.
  activateAgain(editor);
  EXPECT_EQ(2, table->getNumRows());
  EXPECT_EQ("2", str(table->getRowText(0)));
  press(editor, AllowanceWindow::ID_OK);
  EXPECT_EQ("2:2|NULL|100.0|2|'2024-01-01'|'2024-06-30' 3:3|2|9.0|3|NULL|NULL", query(STORED));
  // Rows added and deleted before any save delete nothing.
  editor = open();
  table = editor->getTable();
  addRule(table, "Egyéb", "Kisker", "3", "érték", "", "");
  table->setItemText(0, AllowanceTable::VALUE, "101");
  activateAgain(editor);
  EXPECT_EQ(3, table->getNumRows());
  EXPECT_EQ("101", str(table->getItemText(0, AllowanceTable::VALUE)));
  // Row 2 was never stored, so taking it out must leave no deletion for OK to carry out; only the
  // 101 is written.
  deleteRows(table, 2, 2);
  press(editor, AllowanceWindow::ID_OK);
  EXPECT_EQ("2:2|NULL|101.0|2|'2024-01-01'|'2024-06-30' 3:3|2|9.0|3|NULL|NULL", query(STORED));
}

// Each statement of the OK failed in turn: nothing is kept, the window
// stays open with its rows, and the next OK writes them once.
TEST_F(AllowanceWindowTest, TheSaveMeetsAFaultAtEachStatement) {
  AllowanceWindow* editor = nullptr;
  FaultSweep sweep(db());
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // After a failed save the window is still open with its edits, so the preparation closes
         // what is left and makes the same three changes again.
         for (AllowanceWindow* each : children<AllowanceWindow>()) each->close(TRUE);
         events();
         editor = open();
         AllowanceTable* table = editor->getTable();
         deleteRows(table, 0, 0);
         table->setItemText(0, AllowanceTable::TO, "2024.12.31");
         addRule(table, "Szerszám", "Kisker", "12,5", "százalék", "2024.02.01", "");
       },
       [&] {
         // Takes the boxes a failed save raises; they would otherwise land in stray and fail the
         // test in TearDown.
         ScriptedAnswers boxes;
         press(editor, AllowanceWindow::ID_OK);
         return !isOpen(editor);
       },
       [&] { return isOpen(editor) ? shown(editor->getTable()) : std::string("closed"); }, true});
  // The delete, the update, the insert, and the unit around them.
  EXPECT_GE(result.fired, 3u);
  std::string rows;
  for (const std::string& row : result.clean.at("t_allowance")) rows += (rows.empty() ? "" : " ") + row;
  // Each field has a type mark, i for integer, f for real, t for text and ∅ for NULL, in the
  // table's column order, with the dates before the kind. Rule 2 got its new end date and the
  // added rule took id 3.
  EXPECT_EQ("i2|i2|∅|f100|t2024-01-01|t2024-12-31|i2|∅ i3|i1|i2|f12.5|t2024-02-01|∅|i1|∅", rows);
}

}
