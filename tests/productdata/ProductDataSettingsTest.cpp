/*
 * Checks how variables are defined in one dialog, attached to product groups in another, and
 * detached again when a group is deleted. The dialogs are modal, so a test registers what to do
 * inside them first and then sends the command that opens them; that command returns only once the
 * dialog is closed. The group tab shows what the selected group owns and what it inherits, and it
 * follows the tree only when the window is told of a selection. Results are read from the widgets
 * and from strings built out of the tables. Refused saves must leave the tables unchanged and the
 * edits in the dialog.
 */
#include "FXDualList.h"
#include "FaultSweep.h"
#include "InsideModal.h"
#include "MenuItemPlugin.h"
#include "ModalSteps.h"
#include "ProductDataSettingsDialog.h"
#include "ProductDataSettingsPanel.h"
#include "ProductDataWindowTestSupport.h"
#include "ProductGroupSettingsWindow.h"
#include "ScriptedAnswers.h"
#include "VariableEditDialog.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::DBTable;
namespace Settings = Korvane::Plugin::ProductData::Settings;
using Korvane::Plugin::ProductGroup::SettingsMenu::ProductGroupSettingsWindow;
using Settings::VariableEditDialog;

namespace {

// Adds the ways into the two settings windows and a readable form of the tab's list. Selections
// made from code do not notify in FOX, so the helpers send the matching command themselves.
class ProductDataSettingsTest : public ProductDataWindowTest {
public:
  // The variable dialog as the plug-in's settings command runs it, with
  // `act` inside it; accepted or cancelled.
  void variableDialog(bool accept, const std::function<void(VariableEditDialog*)>& act) {
    // Has to exist before the command below is sent, because that call stays in the dialog's modal
    // loop until it ends. The assertion inside leaves only the lambda, so a wrong dialog skips the
    // edits.
    InsideModal inside(&app(), accept, [&](FX::FXTopWindow* top) {
      auto* dialog = dynamic_cast<VariableEditDialog*>(top);
      ASSERT_NE(nullptr, dialog);
      act(dialog);
    });
    EXPECT_EQ(1, container()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS),
                                     nullptr));
    // If no dialog had opened, the checks inside would have been skipped without a failure.
    EXPECT_TRUE(inside.ran);
  }
  // Sends the menu command to the group plug-in's menu entries; modules of other kinds are passed
  // over by the cast.
  ProductGroupSettingsWindow* openGroups() {
    for (FX::FXint i = 0; i < groups()->modules.no(); i++)
      if (auto* entry = dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(groups()->modules[i]))
        entry->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
    runEvents();
    return last<ProductGroupSettingsWindow>();
  }
  // The parameter hides the fixture's groups() here. Selection and current item are both set, and
  // the command comes last, so the window reads the new state.
  void pick(ProductGroupSettingsWindow* groups, const char* name) {
    FX::FXTreeItem* found = findTreeItem(groups->getTree(), name);
    ASSERT_NE(nullptr, found) << name;
    groups->getTree()->killSelection();
    groups->getTree()->selectItem(found);
    groups->getTree()->setCurrentItem(found);
    send(groups, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TREE);
  }
  // The tab's panel, shown.
  Settings::SettingsPanel* tab(ProductGroupSettingsWindow* groups) {
    groups->getTabs()->setCurrent(1);
    // The tab index goes along as the message's pointer argument, as the tab control itself would
    // send it.
    groups->handle(groups->getTabs(), FXSEL(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TABS),
                   reinterpret_cast<void*>(FX::FXival(1)));
    runEvents();
    // Null when the second panel is of another type, which the callers can assert on.
    return dynamic_cast<Settings::SettingsPanel*>(groups->getPanel(1));
  }
  // The tab's rows as "name|origin", "~" before a greyed one.
  static std::vector<std::string> rows(Settings::SettingsPanel* panel) {
    std::vector<std::string> shown;
    Settings::SettingsList* list = panel->getList();
    for (FX::FXint i = 0; i < list->getNumItems(); i++) {
      std::string text = str(list->getItemText(i));
      std::replace(text.begin(), text.end(), '\t', '|');
      shown.push_back((list->isItemEnabled(i) ? "" : "~") + text);
    }
    return shown;
  }
};

TEST_F(ProductDataSettingsTest, TheVariableDialogWritesTextDateAndListVariablesAtOK) {
  // Emptying the table does not free its ids: the first row written below gets 5, not 1.
  sql("delete from t_productdata;");
  EXPECT_EQ(1, container()->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  // Quotes, a percent sign, a line break and a thousand letters show whether the name passes
  // unescaped into a statement or through a buffer of fixed size.
  const std::string odd = "\"Idéző\" 100% '\n" + std::string(1000, 'x');
  variableDialog(true, [&](VariableEditDialog* dialog) {
    EXPECT_EQ("Változók karbantartása", str(dialog->getTitle()));
    DBTable* table = dialog->getTable();
    EXPECT_EQ(0, table->getNumRows());
    // All four rows are made first; the loop below fills three, and the last is left for the odd
    // name.
    for (int i = 0; i < 4; i++) newRow(table);
    const char* names[] = {"Garancia", "Lejárat", "Szín"};
    const char* kinds[] = {"Szöveg", "Dátum", "Lista"};
    for (int row = 0; row < 3; row++) {
      type(table, row, VariableEditDialog::NAME, names[row]);
      chooseCell(table, row, VariableEditDialog::TYPE, kinds[row]);
      tickCell(table, row, VariableEditDialog::XML);
    }
    // Only rows 0 and 2 get this tick, while all three have the XML one. The expected text puts
    // PRINT first, so Garancia ends in "1|1|1|" and Lejárat in "2|0|1|", each led by the number of
    // its type.
    tickCell(table, 0, VariableEditDialog::PRINT);
    tickCell(table, 2, VariableEditDialog::PRINT);
    // Stored exactly as typed, with its blanks and the empty piece; nothing is trimmed at this
    // point.
    type(table, 2, VariableEditDialog::ARGS, "piros, kék,, zöld ");
    // A row of odd text with no type stores NULL there.
    type(table, 3, VariableEditDialog::NAME, odd.c_str());
    screenshot(dialog, "productdata-variables");
  });
  EXPECT_EQ("5|Garancia|1|1|1| 6|Lejárat|2|0|1| 7|Szín|3|1|1|piros, kék,, zöld  8|" + odd + "|-|0|0|",
            variables());

  // Cancelled edits write nothing; a changed parameter rewrites its row as shown.
  variableDialog(false, [&](VariableEditDialog* dialog) { type(dialog->getTable(), 0, VariableEditDialog::NAME, "Más"); });
  variableDialog(true, [&](VariableEditDialog* dialog) {
    // A reopened dialog must read the stored name again, not the "Más" of the cancelled one.
    EXPECT_EQ("Garancia", str(dialog->getTable()->getItemText(0, VariableEditDialog::NAME)));
    type(dialog->getTable(), 2, VariableEditDialog::ARGS, "S,M");
  });
  EXPECT_EQ("5|Garancia|1|1|1| 6|Lejárat|2|0|1| 7|Szín|3|1|1|S,M 8|" + odd + "|-|0|0|", variables());
}

TEST_F(ProductDataSettingsTest, ARefusedVariableSaveSaysSoKeepsTheEditsAndStoresNothing) {
  // Taken before the trigger exists, as the state the refused save has to return to.
  const std::string before = variables();
  sql("create trigger refuse before insert on t_productdata begin select raise(abort, 'refused'); end;");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  // One command leads to two rounds: the accepted dialog fails to save and comes up again, and the
  // second round cancels it. Without that cancel the test could not get out of the loop.
  ModalSteps steps(&app(), {{true,
                             [&](FX::FXTopWindow* top) {
                               DBTable* table = static_cast<VariableEditDialog*>(top)->getTable();
                               newRow(table);
                               type(table, table->getNumRows() - 1, VariableEditDialog::NAME, "Új");
                               // An edit of a stored row goes back with the failed insert.
                               type(table, 0, VariableEditDialog::NAME, "Átírt");
                             }},
                            {false, [&](FX::FXTopWindow* top) {
                               DBTable* table = static_cast<VariableEditDialog*>(top)->getTable();
                               // The row typed in the first round must still be there when the
                               // dialog comes back.
                               EXPECT_EQ("Új", str(table->getItemText(table->getNumRows() - 1, VariableEditDialog::NAME)));
                             }}});
  EXPECT_EQ(1, container()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  EXPECT_TRUE(steps.allRan());
  EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  // Covers both edits: neither the new "Új" nor the rename to "Átírt" may remain, though only the
  // insert was refused.
  EXPECT_EQ(before, variables());
}

TEST_F(ProductDataSettingsTest, TheGroupTabListsOwnAndInheritedVariablesAndItsDialogAttachesThem) {
  // This local hides the fixture's main window for the rest of the test.
  ProductGroupSettingsWindow* window = openGroups();
  ASSERT_NE(nullptr, window);
  // A FOX tab book holds each tab item followed by its content, so two tabs are four children and
  // the items sit at indexes 0 and 2.
  ASSERT_EQ(2, window->getTabs()->numChildren() / 2);
  EXPECT_EQ("Tagok", str(static_cast<FX::FXTabItem*>(window->getTabs()->childAtIndex(0))->getText()));
  EXPECT_EQ("Egyéb termékadatok", str(static_cast<FX::FXTabItem*>(window->getTabs()->childAtIndex(2))->getText()));
  // Before the window told the tab a group an edit does nothing.
  {
    auto* untold = dynamic_cast<Settings::SettingsPanel*>(window->getPanel(1));
    ASSERT_NE(nullptr, untold);
    // Would cancel a dialog if one opened, so a failure here shows in the flag and does not hang
    // the test.
    InsideModal none(&app(), false, [](FX::FXTopWindow*) {});
    send(untold, FX::SEL_DOUBLECLICKED, Settings::SettingsPanel::ID_LIST);
    EXPECT_FALSE(none.ran);
  }
  Settings::SettingsPanel* panel = tab(window);
  ASSERT_NE(nullptr, panel);
  pick(window, "Élelmiszer");
  // Both variables belong to the selected group itself, so neither is greyed; below, the same two
  // are greyed as inherited by Tejtermék.
  EXPECT_EQ((std::vector<std::string>{"Megjegyzés|/Élelmiszer", "Garancia|/Élelmiszer"}), rows(panel));
  pick(window, "Tejtermék");
  EXPECT_EQ((std::vector<std::string>{"~Megjegyzés|/Élelmiszer", "~Garancia|/Élelmiszer", "Szín|/Élelmiszer/Tejtermék",
                                      "Lejárat|/Élelmiszer/Tejtermék"}),
            rows(panel));
  screenshot(window, "productdata-group-tab");

  // The dialog offers what the chain lacks; a variable made from it is offered at once.
  InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
    auto* dialog = dynamic_cast<Settings::SettingsDialog*>(top);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Változók kiválasztása", str(dialog->getTitle()));
    FXExt::FXDualList* lists = dialog->getLists();
    // The four stored variables are all attached to Tejtermék or its parent, which leaves nothing
    // to offer. The right-hand list holds only the group's own.
    EXPECT_TRUE(listTexts(lists->getFromList()).empty());
    EXPECT_EQ((std::vector<std::string>{"Szín", "Lejárat"}), listTexts(lists->getToList()));
    // Registered while the outer dialog is running, since the variable dialog opens on top of it.
    InsideModal variables(&app(), true, [&](FX::FXTopWindow* nested) {
      DBTable* table = static_cast<VariableEditDialog*>(nested)->getTable();
      newRow(table);
      type(table, table->getNumRows() - 1, VariableEditDialog::NAME, "Szavatosság");
      chooseCell(table, table->getNumRows() - 1, VariableEditDialog::TYPE, "Szöveg");
    });
    send(dialog, FX::SEL_COMMAND, Settings::SettingsDialog::ID_EDITVARIABLES);
    EXPECT_TRUE(variables.ran);
    EXPECT_EQ((std::vector<std::string>{"Szavatosság"}), listTexts(lists->getFromList()));
    ASSERT_TRUE(markAlone(lists->getFromList(), "Szavatosság"));
    send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED);
    ASSERT_TRUE(markAlone(lists->getToList(), "Szavatosság"));
    // The new variable joins at the end, behind Szín and Lejárat, so it takes two moves to reach
    // the top.
    send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MOVE_UP);
    send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MOVE_UP);
    ASSERT_TRUE(markAlone(lists->getToList(), "Szín"));
    send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_UNSELECTED);
    EXPECT_EQ((std::vector<std::string>{"Szavatosság", "Lejárat"}), listTexts(lists->getToList()));
    screenshot(dialog, "productdata-attach");
  });
  send(panel, FX::SEL_COMMAND, Settings::SettingsPanel::ID_EDIT);
  EXPECT_TRUE(inside.ran);
  // Tejtermék is of depth 2: its positions start at 200.
  EXPECT_EQ("1:1@100 1:4@101 2:2@201 2:5@200", attachments());
  EXPECT_EQ((std::vector<std::string>{"~Megjegyzés|/Élelmiszer", "~Garancia|/Élelmiszer",
                                      "Szavatosság|/Élelmiszer/Tejtermék", "Lejárat|/Élelmiszer/Tejtermék"}),
            rows(panel));
  // The detached variable's value stays.
  EXPECT_EQ("1:1=két év 1:2=érett 1:3=2025.01.31 1:4=kék", values("product"));

  // A cancelled dialog and a refused one write nothing.
  const std::string before = attachments();
  InsideModal cancelled(&app(), false, [&](FX::FXTopWindow* top) {
    FXExt::FXDualList* lists = static_cast<Settings::SettingsDialog*>(top)->getLists();
    ASSERT_TRUE(markAlone(lists->getToList(), "Lejárat"));
    send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_UNSELECTED);
  });
  // A double click on the list must open the same dialog as the edit command, now that the tab
  // knows its group.
  send(panel, FX::SEL_DOUBLECLICKED, Settings::SettingsPanel::ID_LIST);
  EXPECT_TRUE(cancelled.ran);
  EXPECT_EQ(before, attachments());
  // Refuses inserts only, so changing the position of a row already stored still succeeds before
  // the failure and has to be rolled back.
  sql("create trigger refuse before insert on t_productgroupproductdata begin select raise(abort, 'refused'); end;");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  ModalSteps steps(&app(), {{true,
                             [&](FX::FXTopWindow* top) {
                               FXExt::FXDualList* lists = static_cast<Settings::SettingsDialog*>(top)->getLists();
                               // A move first, then the refused insert.
                               ASSERT_TRUE(markAlone(lists->getToList(), "Lejárat"));
                               send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MOVE_UP);
                               // Szín can be picked here because it was detached earlier in this
                               // test.
                               ASSERT_TRUE(markAlone(lists->getFromList(), "Szín"));
                               send(lists, FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED);
                             }},
                            {false, [&](FX::FXTopWindow* top) {
                               FXExt::FXDualList* lists = static_cast<Settings::SettingsDialog*>(top)->getLists();
                               // The move and the added variable must both survive the refused
                               // save, in the order they were arranged.
                               EXPECT_EQ((std::vector<std::string>{"Lejárat", "Szavatosság", "Szín"}),
                                         listTexts(lists->getToList()));
                             }}});
  send(panel, FX::SEL_COMMAND, Settings::SettingsPanel::ID_EDIT);
  EXPECT_TRUE(steps.allRan());
  EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  // The new order would have given Lejárat 200 and Szavatosság 201; neither may be left in the
  // table.
  EXPECT_EQ(before, attachments());
}

// Deleting a group in the group window takes the attachments of the group
// and of its subgroups in the same unit; each of its statements failed in
// turn leaves every row and the tree as they were.
TEST_F(ProductDataSettingsTest, AGroupDeletedInTheGroupWindowTakesItsAttachmentsAlong) {
  // Group 3 lies under Tejtermék, so its attachment must go with the deletion. Group 4 lies
  // outside it, so its attachment must stay.
  sql("insert into t_productgroupproductdata (t_productgroupproductdata_id, t_productgroup_1, t_productdata_1, "
      "position) values (5, 3, 1, 300), (6, 4, 1, 100);");
  ProductGroupSettingsWindow* window = nullptr;
  FaultSweep sweep(db());
  // Read before the sweep deletes anything, for the comparison of the value tables at the end.
  const FaultSweep::Rows before = sweep.rows();
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // A window from the round before would still show its own tree, so each round starts with
         // a new one.
         for (auto* open : children<ProductGroupSettingsWindow>()) open->close(false);
         runEvents();
         window = openGroups();
         ASSERT_NE(nullptr, window);
         pick(window, "Tejtermék");
       },
       [&] {
         // Yes answers the question before the deletion; OK is for the error box of a round in
         // which a statement fails.
         ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
         send(window, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_DELETEGROUP);
         // The deletion counts as done when the group has left the tree, so a failed round must
         // keep it there.
         return findTreeItem(window->getTree(), "Tejtermék") == nullptr;
       },
       [&] { return treeShape(window->getTree(), [](FX::FXTreeItem* item) { return str(item->getText()); }); },
       true});
  EXPECT_GT(result.fired, 3u);
  std::string kept;
  for (const std::string& row : result.clean.at("t_productgroupproductdata")) kept += (kept.empty() ? "" : " ") + row;
  // Ids 3 and 4 belonged to Tejtermék and id 5 to its subgroup; what stays are the two rows of the
  // parent and id 6 of group 4.
  EXPECT_EQ("i1|i1|i1|i100 i2|i1|i4|i101 i6|i4|i1|i100", kept);
  // The rows alone would not show who removed them. Finding the delete among the statements proves
  // that the program sent it.
  bool cascaded = false;
  for (const std::string& statement : sweep.statements())
    cascaded = cascaded || statement.find("delete from t_productgroupproductdata") != std::string::npos;
  EXPECT_TRUE(cascaded);
  // Value rows stay with their attachments gone.
  for (const char* table : {"t_productproductdata", "t_serviceproductdata", "t_suiteproductdata"})
    EXPECT_EQ(before.at(table), result.clean.at(table)) << table;
}

// Sajt is under Tejtermék and owns no variable, so all four rows come from its ancestors and are
// greyed.
TEST_F(ProductDataSettingsTest, AVariableAttachedToAnAncestorIsNotOfferedBelowIt) {
  ProductGroupSettingsWindow* window = openGroups();
  ASSERT_NE(nullptr, window);
  Settings::SettingsPanel* panel = tab(window);
  pick(window, "Sajt");
  EXPECT_EQ((std::vector<std::string>{"~Megjegyzés|/Élelmiszer", "~Garancia|/Élelmiszer", "~Szín|/Élelmiszer/Tejtermék",
                                      "~Lejárat|/Élelmiszer/Tejtermék"}),
            rows(panel));
  InsideModal inside(&app(), true, [&](FX::FXTopWindow* top) {
    FXExt::FXDualList* lists = static_cast<Settings::SettingsDialog*>(top)->getLists();
    // Inherited variables appear on neither side: they cannot be attached a second time, nor
    // detached from here.
    EXPECT_TRUE(listTexts(lists->getFromList()).empty());
    EXPECT_TRUE(listTexts(lists->getToList()).empty());
  });
  send(panel, FX::SEL_COMMAND, Settings::SettingsPanel::ID_EDIT);
  EXPECT_TRUE(inside.ran);
  // Accepting the dialog without a change must write nothing to other groups; the "-" of variable
  // 3 in group 2 is not turned into a number.
  EXPECT_EQ("1:1@100 1:4@101 2:2@200 2:3@-", attachments());
}

}
