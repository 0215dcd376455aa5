/*
 * Tests partner groups from the database up to the partner editor. A row of the group table stands
 * for a group and, through its tick box, for the edited partner's membership in it, so one save
 * may write the group, the membership and, on deletion, the discount rules naming the group. The
 * model tests call the persister for partner 5 and compare the tables as text; the page tests make
 * the same edits by hand in the started program and store them with the editor's OK. The last
 * tests let statements fail and expect partner, groups and memberships to be undone together.
 */
#include "../catalogue/CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBChkInput.h"
#include "FaultSweep.h"
#include "Partner.h"
#include "PartnerGroupPanel.h"
#include "PartnerGroupPersister.h"
#include "PartnerGroupTable.h"
#include "Taxnumber.h"
#include "Address.h"
#include "BankAccountWidget.h"
#include "DBComboBox.h"
#include "DBInput.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KorvaneTest;
using Korvane::PartnerDataWindow;
using Korvane::TobrelWindow;
namespace Model = Korvane::Plugin::PartnerGroup::Model;
using Korvane::Plugin::PartnerGroup::UI::PartnerGroupTable;
using Korvane::Plugin::PartnerGroup::PartnerGroupPanel::Handler;

namespace {

// Two groups; partners 5 and 6 belong to the first, partner 5 alone to
// the third; discount rules name groups 1 and 2.
const char* const GROUPS =
    "insert into t_partnergroup (t_partnergroup_id, name) values (1, 'Nagyker'), (2, 'Kisker'), (3, 'Törzsvevő');"
    "insert into t_partnerpartnergroup (t_partnerpartnergroup_id, t_partnergroup_1, t_partner_1) values "
    "(7, 1, 5), (8, 1, 6), (9, 3, 5);"
    "update sqlite_sequence set seq = 3 where name = 't_partnergroup';";
// The discount plug-in's table, as far as deleting a group touches it.
const char* const RULES =
    "create table t_allowance (t_allowance_id integer primary key, t_partnergroup_1 integer);"
    "insert into t_allowance values (1, 1), (2, 2), (3, 1);";

// A partner that passes the editor's check.
const char* const VALID_PARTNER_5 =
    "insert into t_partner (t_partner_id, name, zip, city, t_country_1, placename, t_placetype_1, housenumber, taxnr, "
    "bankaccount) values (5, 'Kiss Kft.', '1011', 'Budapest', 1, 'Fő', 1, '2', '12345676-1-41', '11773016-11111018');";

// Gives "id:name" for each group. Joining a null name would make the whole pair null and
// group_concat would drop it, so null is spelled out; an empty name stays visible as "2:".
const char* const GROUP_ROWS =
    "select group_concat(t_partnergroup_id || ':' || coalesce(name, '<null>'), ' ') from (select * from t_partnergroup "
    "order by 1)";
// Gives "membership:group:partner", so "7:1:5" is membership 7, which puts partner 5 in group 1.
const char* const MEMBER_ROWS =
    "select group_concat(t_partnerpartnergroup_id || ':' || t_partnergroup_1 || ':' || t_partner_1, ' ') from (select * "
    "from t_partnerpartnergroup order by 1)";

class PartnerGroupModelTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase();

  void SetUp() override { Model::initDB(db.get()); }
  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }
  std::string query(const std::string& select) { return text(db->query(select.c_str(), true)); }
  // Groups, memberships and, if asked for, rules in one string. The rules are left out when their
  // table does not exist, as the query would fail on it.
  std::string state(bool withRules) {
    return query(GROUP_ROWS) + " | " + query(MEMBER_ROWS) +
           (withRules ? " | " + query("select group_concat(t_allowance_id || ':' || t_partnergroup_1, ' ') from "
                                      "(select * from t_allowance order by 1)")
                      : "");
  }
};

// The tick and the stored membership id decide together. Ticked with id 7 leaves the membership as
// it is, ticked with "0" or an empty id adds one, unticked with 7 deletes that one row, and
// unticked with "0" deletes nothing. The name is written in all four situations. Deleting a group
// removes the memberships of other partners as well, here number 8 of partner 6.
TEST_F(PartnerGroupModelTest, ThePersisterWritesNamesTicksAndDeletesAsThePageAsks) {
  // Long enough to show a name cut short on its way to the database.
  const std::string longName(1000, 'x');
  struct Case {
    const char* what;
    bool rules;  // the discount table exists
    std::function<bool(Model::PartnerGroupPersister&)> save;
    std::string after;
  } cases[] = {
    {"a rename keeps the membership", true,
     [](Model::PartnerGroupPersister& p) { return p.updateItem(1, {{"name", "Nagy 'B' 100%\nker"}, {"checked", "1"}, {"_ppid", "7"}}); },
     "1:Nagy 'B' 100%\nker 2:Kisker 3:Törzsvevő | 7:1:5 8:1:6 9:3:5 | 1:1 2:2 3:1"},
    {"a tick adds the partner", true,
     [](Model::PartnerGroupPersister& p) { return p.updateItem(2, {{"name", "Kisker"}, {"checked", "1"}, {"_ppid", "0"}}); },
     "1:Nagyker 2:Kisker 3:Törzsvevő | 7:1:5 8:1:6 9:3:5 10:2:5 | 1:1 2:2 3:1"},
    {"an untick deletes exactly that membership", true,
     [](Model::PartnerGroupPersister& p) { return p.updateItem(1, {{"name", "Nagyker"}, {"checked", "0"}, {"_ppid", "7"}}); },
     "1:Nagyker 2:Kisker 3:Törzsvevő | 8:1:6 9:3:5 | 1:1 2:2 3:1"},
    {"an untick of no membership deletes none", true,
     [](Model::PartnerGroupPersister& p) { return p.updateItem(2, {{"name", ""}, {"checked", "0"}, {"_ppid", "0"}}); },
     "1:Nagyker 2: 3:Törzsvevő | 7:1:5 8:1:6 9:3:5 | 1:1 2:2 3:1"},
    {"a new ticked row takes the next id", true,
     [&](Model::PartnerGroupPersister& p) { return p.insertItem({{"name", longName.c_str()}, {"checked", "1"}, {"_ppid", ""}}); },
     "1:Nagyker 2:Kisker 3:Törzsvevő 4:" + longName + " | 7:1:5 8:1:6 9:3:5 10:4:5 | 1:1 2:2 3:1"},
    {"a new unticked row is only the group", true,
     [](Model::PartnerGroupPersister& p) { return p.insertItem({{"name", "Új"}, {"checked", "0"}, {"_ppid", ""}}); },
     "1:Nagyker 2:Kisker 3:Törzsvevő 4:Új | 7:1:5 8:1:6 9:3:5 | 1:1 2:2 3:1"},
    {"a deleted group takes every membership and rule", true, [](Model::PartnerGroupPersister& p) { return p.deleteItem(1); },
     "2:Kisker 3:Törzsvevő | 9:3:5 | 2:2"},
    {"without the discount table only group and memberships go", false,
     [](Model::PartnerGroupPersister& p) { return p.deleteItem(1); }, "2:Kisker 3:Törzsvevő | 9:3:5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the sequence rows matters as much as clearing the tables: the expected new ids,
    // group 4 and membership 10, follow from the ids in GROUPS and would otherwise run on from the
    // previous case. The pattern matches both group tables.
    sql("delete from t_partnergroup; delete from t_partnerpartnergroup; drop table if exists t_allowance; delete from "
        "sqlite_sequence where name like 't_partner%group';");
    sql(GROUPS);
    if (c.rules) sql(RULES);
    // Works for partner 5, which is why added memberships end in ":5".
    Model::PartnerGroupPersister persister(db.get(), 5);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(c.save(persister));
    // An empty error output matters most for the case without the discount table: the persister
    // may not simply try the delete and ignore the error.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.after, state(c.rules));
  }
}

// Refuses one kind of statement at a time and expects false and a logged message. What the tables
// hold afterwards is not checked here; the undoing is tested with the editor's save.
TEST_F(PartnerGroupModelTest, EachRefusedStatementFailsTheOperation) {
  struct Case {
    // The middle part of a create trigger statement: when it fires and on which table.
    const char* trigger;
    std::function<bool(Model::PartnerGroupPersister&)> save;
  } cases[] = {
    {"before insert on t_partnerpartnergroup",
     [](Model::PartnerGroupPersister& p) { return p.updateItem(2, {{"name", "Kisker"}, {"checked", "1"}, {"_ppid", "0"}}); }},
    {"before update on t_partnergroup",
     [](Model::PartnerGroupPersister& p) { return p.updateItem(1, {{"name", "x"}, {"checked", "1"}, {"_ppid", "7"}}); }},
    {"before delete on t_partnerpartnergroup", [](Model::PartnerGroupPersister& p) { return p.deleteItem(1); }},
    {"before delete on t_allowance", [](Model::PartnerGroupPersister& p) { return p.deleteItem(1); }},
    {"before insert on t_partnergroup",
     [](Model::PartnerGroupPersister& p) { return p.insertItem({{"name", "Új"}, {"checked", "1"}, {"_ppid", ""}}); }},
  };
  // Loaded once for all cases. SQLite triggers fire per row, so the delete cases work only while
  // group 1 still has memberships and rules to delete.
  sql(GROUPS);
  sql(RULES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    sql(std::string("create trigger refuse ") + c.trigger + " begin select raise(abort, 'refused'); end;");
    Model::PartnerGroupPersister persister(db.get(), 5);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(c.save(persister));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("refused"));
    sql("drop trigger refuse");
  }
}

// All selected rows must pass: no other members, where an empty text counts as none, and a box
// holding "0". Any other box value blocks the deletion, be it the "1" of a fresh tick or the
// membership id of a box nobody touched. An empty selection passes.
TEST(PartnerGroupRulesTest, AGroupIsDeletableOnlyWithoutOtherMembersAndUnticked) {
  struct Case {
    std::vector<Model::SelectedGroup> rows;
    bool deletable;
  } cases[] = {
    {{}, true},
    {{{"0", "0"}}, true},
    {{{"", "0"}}, true},
    {{{"2", "0"}}, false},
    {{{"0", "1"}}, false},
    // An untouched box holds the loaded membership.
    {{{"0", "7"}}, false},
    {{{"0", "0"}, {"1", "0"}, {"0", "0"}}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The cases have no names, so the rows themselves are spelled out for the failure message.
    for (const auto& row : c.rows) shown += "(" + text(row.others) + "," + text(row.box) + ")";
    EXPECT_EQ(c.deletable, Model::isDeletable(c.rows)) << shown;
  }
}

// The partner editor with the partner-group page, in the started program.
class PartnerGroupPageTest : public CatalogueWindowTest {
protected:
  void SetUp() override {
    // Filled before the base set-up runs, so that the set-up finds the plug-in in the list.
    deliveredPlugins = {"KorvanePluginPartnerGroup"};
    CatalogueWindowTest::SetUp();
  }

  // An id of -1 opens the editor for a new partner.
  PartnerDataWindow* openPartner(int id) { return openEditor<PartnerDataWindow>(TobrelWindow::ID_SHOW_PARTNER, id); }
  // Finds the group page among the editor's handlers; null means that the plug-in added none.
  static Handler* page(PartnerDataWindow* editor) {
    for (auto* handler : editor->getHandlers())
      if (auto* groups = dynamic_cast<Handler*>(handler)) return groups;
    return nullptr;
  }
  void showPage(PartnerDataWindow* editor) {
    activate(editor);
    FX::FXSwitcher* pages = editor->getSwitcher();
    // Relies on the group page being the last one in the switcher. Another page added behind it
    // would be shown instead.
    pages->setCurrent(pages->numChildren() - 1);
    runEvents();
  }
  // A new row named `name` through the popup's first entry.
  void addGroup(PartnerGroupTable* table, const char* name) {
    table->handle(table, FXSEL(FX::SEL_COMMAND, PartnerGroupTable::ID_NEW_PARTNERGROUP), nullptr);
    // The new row opens with its name field in edit and focused, so the field is reached through
    // the focus. The name counts only after acceptInput().
    FX::FXTextField* field = dynamic_cast<FX::FXTextField*>(table->getFocus());
    ASSERT_NE(nullptr, field);
    field->setText(name);
    table->acceptInput(TRUE);
    runEvents();
  }
  void tick(PartnerGroupTable* table, FX::FXint row, bool on) {
    table->setCurrentItem(row, PartnerGroupTable::BOX);
    // Opens the box as the cell's input, which takes the focus. Setting the check alone would not
    // reach the table; acceptInput() carries it into the cell.
    table->startInput(row, PartnerGroupTable::BOX);
    Korvane::DBChkInput* box = dynamic_cast<Korvane::DBChkInput*>(table->getFocus());
    ASSERT_NE(nullptr, box);
    box->setCheck(on);
    table->acceptInput(TRUE);
    runEvents();
  }
  // Finds a row by its shown name, first match, or gives -1. Adding and deleting rows shifts the
  // numbers, so look a row up again after such a change.
  static FX::FXint rowOf(PartnerGroupTable* table, const char* name) {
    for (FX::FXint row = 0; row < table->getNumRows(); row++)
      if (text(table->getItemText(row, PartnerGroupTable::NAME)) == name) return row;
    return -1;
  }
  bool deleteEnabled(PartnerGroupTable* table) {
    FX::FXMenuCommand* entry = nullptr;
    for (FX::FXWindow* w = table->getPopupMenu()->getFirst(); w; w = w->getNext())
      if (auto* command = dynamic_cast<FX::FXMenuCommand*>(w))
        if (command->getSelector() == PartnerGroupTable::ID_DELETE_PARTNERGROUP) entry = command;
    // Sends the update message that the toolkit would send by itself when idle, with the entry as
    // sender, so the table sets the entry's state for the current selection before it is read.
    table->handle(entry, FXSEL(FX::SEL_UPDATE, PartnerGroupTable::ID_DELETE_PARTNERGROUP), nullptr);
    return entry->isEnabled();
  }
  std::string query(const std::string& select) { return value(select); }
};

TEST_F(PartnerGroupPageTest, ANewPartnerIsStoredWithItsNewGroupAndMembershipAndReopensTicked) {
  run(GROUPS);
  PartnerDataWindow* editor = openPartner(-1);
  Handler* groups = page(editor);
  ASSERT_NE(nullptr, groups);
  EXPECT_EQ("Partnercsoportok", std::string(groups->getPanelName()));
  PartnerGroupTable* table = groups->getTable();
  // A partner not stored yet is in no group, and a group with members cannot go.
  ASSERT_EQ(3, table->getNumRows());
  // Partner 5's memberships are in the table, but a new partner must not inherit any of them.
  for (FX::FXint row = 0; row < 3; row++) EXPECT_EQ("0", text(table->getItemToSave(row, PartnerGroupTable::BOX)));
  // The box is unticked here, so it is the two other members, partners 5 and 6, that forbid the
  // deletion.
  table->selectRow(rowOf(table, "Nagyker"));
  EXPECT_FALSE(deleteEnabled(table));
  table->killSelection();
  fillValidPartner(editor);
  showPage(editor);
  addGroup(table, "Viszonteladók");
  // The new group is the fourth row, after the three loaded ones.
  tick(table, 3, true);
  tick(table, rowOf(table, "Kisker"), true);
  screenshot(editor, "PartnerGroupPage");
  press(editor->getOkButton());
  ASSERT_FALSE(isOpen(editor));

  // GROUPS names partners in its memberships but stores none, so the table has just the new one.
  const std::string partner = value("select t_partner_id from t_partner");
  EXPECT_EQ("1:Nagyker 2:Kisker 3:Törzsvevő 4:Viszonteladók", query(GROUP_ROWS));
  // Memberships are written in row order and not in the order of ticking: Kisker was ticked last
  // but gets 10, and the new group gets 11.
  EXPECT_EQ("7:1:5 8:1:6 9:3:5 10:2:" + partner + " 11:4:" + partner, query(MEMBER_ROWS));

  PartnerDataWindow* reopened = openPartner(std::stoi(partner));
  PartnerGroupTable* shown = page(reopened)->getTable();
  ASSERT_EQ(4, shown->getNumRows());
  // The value to be saved is "1" for a loaded membership, whatever its id.
  EXPECT_EQ("1", text(shown->getItemToSave(rowOf(shown, "Viszonteladók"), PartnerGroupTable::BOX)));
  EXPECT_EQ("1", text(shown->getItemToSave(rowOf(shown, "Kisker"), PartnerGroupTable::BOX)));
  EXPECT_EQ("0", text(shown->getItemToSave(rowOf(shown, "Nagyker"), PartnerGroupTable::BOX)));
  // Its own membership is no other member: unticked, the group may go.
  tick(shown, rowOf(shown, "Viszonteladók"), false);
  // Looked up by name again, as the reopened table may show its rows in another order.
  shown->selectRow(rowOf(shown, "Viszonteladók"));
  EXPECT_TRUE(deleteEnabled(shown));
}

// Groups are not loaded here, so the new group is row 0 and the tables start empty. That makes
// anything left behind by the refused save easy to see.
TEST_F(PartnerGroupPageTest, ARefusedMembershipUndoesThePartnerTooAndTheEditorKeepsItsEdits) {
  PartnerDataWindow* editor = openPartner(-1);
  PartnerGroupTable* table = page(editor)->getTable();
  fillValidPartner(editor);
  addGroup(table, "Viszonteladók");
  tick(table, 0, true);
  // Refuses the membership alone; the partner and its group could be stored, and must be undone
  // because they belong to the same save.
  run("create trigger refuse before insert on t_partnerpartnergroup begin select raise(abort, 'refused'); end;");
  EXPECT_EQ((std::vector<std::string>{"Mentési hiba"}), pressRefused(editor->getOkButton()));
  ASSERT_TRUE(isOpen(editor));
  // The id has to go back to -1 with the undone insert. If it kept a number, the next OK would
  // take the partner for a stored one.
  EXPECT_EQ(-1, editor->getPartner()->getId());
  EXPECT_EQ("0", value("select count(*) from t_partner"));
  EXPECT_EQ("0", value("select count(*) from t_partnergroup"));
  // The row and its tick are still there, so the user can press OK again without repeating the
  // work.
  EXPECT_EQ("Viszonteladók", text(table->getItemText(0, PartnerGroupTable::NAME)));
  EXPECT_EQ("1", text(table->getItemToSave(0, PartnerGroupTable::BOX)));

  run("drop trigger refuse");
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  const std::string partner = value("select t_partner_id from t_partner");
  // The group gets id 1, so the refused attempt used up no number.
  EXPECT_EQ("1:Viszonteladók", query(GROUP_ROWS));
  EXPECT_EQ("1:1:" + partner, query(MEMBER_ROWS));
}

// Goes through the rule and then both ways of deleting, the menu command and the Delete key.
// Törzsvevő becomes deletable once partner 5 is unticked, Kisker has no members at all, and
// Nagyker stays because of partner 6.
TEST_F(PartnerGroupPageTest, DeletingAGroupTakesItsMembershipsAndRulesOnlyWhenNoOtherPartnerIsIn) {
  run(GROUPS);
  run(RULES);
  // The editor checks the partner on OK, so this one needs its address, tax number and account
  // filled in.
  run(VALID_PARTNER_5);
  PartnerDataWindow* editor = openPartner(5);
  PartnerGroupTable* table = page(editor)->getTable();
  // Nagyker has partner 6 too; Törzsvevő is partner 5's alone, still ticked.
  table->selectRow(rowOf(table, "Nagyker"));
  EXPECT_FALSE(deleteEnabled(table));
  table->selectRow(rowOf(table, "Törzsvevő"));
  EXPECT_FALSE(deleteEnabled(table));
  // One undeletable row in a selection disables the whole selection.
  table->selectRange(0, 2, 0, 0);
  EXPECT_FALSE(deleteEnabled(table));
  // The Delete key obeys the same rule.
  key(table, KEY_Delete);
  // No question is scripted for this key press, as a refused deletion does not get as far as
  // asking.
  EXPECT_EQ(3, table->getNumRows());

  tick(table, rowOf(table, "Törzsvevő"), false);
  table->selectRow(rowOf(table, "Törzsvevő"));
  EXPECT_TRUE(deleteEnabled(table));
  {
    // Lives in a block of its own, so its single answer serves this deletion and the next one
    // brings its own.
    ScriptedAnswers sure({FX::MBOX_CLICKED_YES});
    table->handle(table, FXSEL(FX::SEL_COMMAND, PartnerGroupTable::ID_DELETE_PARTNERGROUP), nullptr);
    EXPECT_EQ((std::vector<std::string>{"Törlés a táblázatból"}), sure.captions());
  }
  table->selectRow(rowOf(table, "Kisker"));
  {
    ScriptedAnswers sure({FX::MBOX_CLICKED_YES});
    key(table, KEY_Delete);
  }
  EXPECT_EQ(1, table->getNumRows());
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("1:Nagyker", query(GROUP_ROWS));
  // Membership 9 went with Törzsvevő. The two of Nagyker stay, partner 6's included, although it
  // is partner 5 who was edited.
  EXPECT_EQ("7:1:5 8:1:6", query(MEMBER_ROWS));
  // Rule 2 named Kisker and went with it; rules 1 and 3 name Nagyker.
  EXPECT_EQ("1|3", value("select group_concat(t_allowance_id, '|') from t_allowance"));
}

// Each statement of the editor's OK failed in turn: nothing of partner,
// groups or memberships stays, the editor stays open with its edits, and
// the next OK stores them all.
TEST_F(PartnerGroupPageTest, TheEditorsSaveMeetsAFaultAtEachStatement) {
  run(GROUPS);
  run(RULES);
  PartnerDataWindow* editor = nullptr;
  FaultSweep sweep(db);
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // A failed save leaves its editor open, so the old ones are closed before a new one is
         // filled. Otherwise the edits would pile up on one another.
         for (PartnerDataWindow* open : children<PartnerDataWindow>()) open->close(FALSE);
         runEvents();
         editor = openPartner(-1);
         ASSERT_NE(nullptr, editor);
         fillValidPartner(editor);
         PartnerGroupTable* table = page(editor)->getTable();
         // The edits from here on cover the different kinds of write in a single OK: a new group
         // with its membership, a membership in an existing group, a rename, and a deletion that
         // also takes a rule.
         addGroup(table, "Viszonteladók");
         tick(table, rowOf(table, "Viszonteladók"), true);
         tick(table, rowOf(table, "Nagyker"), true);
         table->setItemText(rowOf(table, "Törzsvevő"), PartnerGroupTable::NAME, "Törzs vevő");
         table->selectRow(rowOf(table, "Kisker"));
         ScriptedAnswers sure({FX::MBOX_CLICKED_YES});
         table->handle(table, FXSEL(FX::SEL_COMMAND, PartnerGroupTable::ID_DELETE_PARTNERGROUP), nullptr);
       },
       [&] {
         // The script is empty, yet it must be in place, since a failed save brings up an error
         // box that would otherwise wait for a user.
         ScriptedAnswers boxes;
         press(editor->getOkButton());
         // The editor closes when everything is stored and stays open when the save failed, so
         // this is the result of the save.
         return !isOpen(editor);
       },
       [&] {
         // After a success there are no edits left to describe. While the editor is open, the text
         // holds the partner's id and the cells of each row, so a lost edit or an id kept from an
         // undone insert changes it.
         if (!isOpen(editor)) return std::string("closed");
         PartnerGroupTable* table = page(editor)->getTable();
         std::string rows = std::to_string(editor->getPartner()->getId());
         for (FX::FXint row = 0; row < table->getNumRows(); row++)
           rows += "|" + text(table->getItemText(row, 0)) + ":" + text(table->getItemToSave(row, 1));
         return rows;
       },
       true});
  // Makes sure that the sweep got as far as the group statements and did not end after a few.
  EXPECT_GT(result.fired, 5u);
}

}
