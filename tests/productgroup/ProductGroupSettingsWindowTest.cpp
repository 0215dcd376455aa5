/*
 * Runs the product group settings window against a seeded database, with the plugin installed and
 * its window opened through the settings menu entry. The fixture's helpers stand in for the user:
 * they pick tree items, switch tabs, answer prompts and select list rows, and then read the
 * outcome back both from the widgets and from the tables. Messages to a contributed tab are
 * collected in one file-wide list, which the fixture empties before a test and the first test
 * empties again between its phases. Modal dialogs and message boxes block the command that opens
 * them, so their scripted answers have to exist before that command is sent.
 */
#include "../editor/EditorTestSupport.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "GroupTreeSupport.h"
#include "InsideModal.h"
#include "PSSPanel.h"
#include "PluginFolder.h"
#include "ProductDataWindow.h"
#include "ProductGroupContainer.h"
#include "ProductGroupSettingsWindow.h"
#include "ScriptedAnswers.h"
#include "SuiteDataWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
namespace Groups = Korvane::Plugin::ProductGroup;
using Groups::SettingsMenu::ProductGroupSettingsWindow;
using Groups::SettingsMenu::ProductTreeData;
using Groups::SettingsMenu::PSSPanel;

namespace {

// Élelmiszer > (Tejtermék > Sajt, Pékáru); Vegyiáru at the top with parent 0;
// Árva under a group that is gone. Trappista and Edami (products), Szerviz
// (service) and Csomag (suite) in Tejtermék, Gouda in Sajt.
const char* const CATALOGUE =
    "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values (1, NULL, 'Élelmiszer'), "
    "(2, 1, 'Tejtermék'), (3, 2, 'Sajt'), (4, 1, 'Pékáru'), (5, 0, 'Vegyiáru'), (6, 99, 'Árva');"
    "update sqlite_sequence set seq=6 where name='t_productgroup';"
    "insert into sqlite_sequence (name, seq) select 't_productgroup', 6 where not exists (select 1 from "
    "sqlite_sequence where name='t_productgroup');"
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Trappista', 9, 15, 100, 1), (2, 1, 'Gouda', 9, 15, 100, 1), (3, 1, 'Edami', 9, 15, 100, 1);"
    "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price) values "
    "(1, 1, 'Szerviz', 3, 15, 100);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Csomag', 9, 15, 500, 1);"
    "insert into t_productproductgroup (t_productgroup_1, t_product_1, t_service_1, t_suite_1) values "
    "(2, 1, NULL, NULL), (2, NULL, 1, NULL), (2, NULL, NULL, 1), (3, 2, NULL, NULL);";

// What a contributed tab's panel hears from the window: "set:" and the
// group told, "post:" and each group sent.
std::vector<std::string> heard;

// Stands in for a contributed tab's panel and writes down what the window sends it. It also
// remembers the sender, so that a test can send a post request back to the window and watch the
// groups arrive through onPost.
class SpyPanel : public FX::FXVerticalFrame {
  FXDECLARE(SpyPanel)
public:
  explicit SpyPanel(FX::FXComposite* parent) : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y) {}
  // Null until the first "set" message arrives, so a test has to get a group told to this panel
  // before it posts through the pointer.
  FX::FXObject* window = nullptr;
  long onSet(FX::FXObject* sender, FX::FXSelector, void* data) {
    window = sender;
    // The path is copied into a string at once, so the record does not depend on how long the tree
    // data lives.
    heard.push_back("set:" + str(static_cast<ProductTreeData*>(data)->getPath()));
    return 1;
  }
  long onPost(FX::FXObject*, FX::FXSelector, void* data) {
    const ProductTreeData* group = static_cast<ProductTreeData*>(data);
    // The depth follows the path after "@" and counts from 1 at the top: Élelmiszer gives "@1",
    // Sajt two levels below gives "@3".
    heard.push_back("post:" + str(group->getPath()) + "@" + std::to_string(group->depth));
    return 1;
  }

protected:
  // FOX's FXIMPLEMENT makes instances through a constructor without arguments, so the class does
  // not compile without this one.
  SpyPanel() {}
};

// Both messages come as SEL_COMMAND and differ in the id alone: ID_SETINTVALUE tells the group,
// ID_POST delivers one group of a requested series.
FXDEFMAP(SpyPanel) SpyPanelMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, SpyPanel::onSet),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_POST, SpyPanel::onPost),
};
FXIMPLEMENT(SpyPanel, FX::FXVerticalFrame, SpyPanelMap, ARRAYNUMBER(SpyPanelMap))

class SpyTab : public Groups::SettingsMenu::ProductGroupSettingsTab {
public:
  using ProductGroupSettingsTab::ProductGroupSettingsTab;
  FX::FXString getName() const override { return "Kém"; }
  // The new panel belongs to its parent, as FOX children do, so nothing here deletes it.
  FX::FXWindow* create(FX::FXComposite* parent) override { return new SpyPanel(parent); }
};

// Starts the program with the product group plugin and the catalogue above, and offers the steps
// and readings the tests are written in. The readings return plain strings, so that one comparison
// covers order, nesting and content together.
class ProductGroupSettingsWindowTest : public EditorWindowTest {
public:
  void SetUp() override {
    EditorWindowTest::SetUp();
    // A skip in the base class does not leave this function by itself; without the return the rest
    // would go on with a program that was never prepared.
    if (IsSkipped()) return;
    heard.clear();
    // The plugin has to be in the data folder before start(), which is where it gets loaded; the
    // count below proves that it was.
    installPlugin(program.dataFolder(), "KorvanePluginProductGroup");
    withPlugins = true;
    start();
    ASSERT_EQ(1, app().plugins.no());
    // Comes after start() because the rows go into the plugin's own tables as well, and those have
    // to exist by then.
    sql(CATALOGUE);
  }

  Groups::ProductGroupContainer* container() {
    return dynamic_cast<Groups::ProductGroupContainer*>(app().getPlugin(FXMETACLASS(Groups::ProductGroupContainer)));
  }
  // The window, as "Árucsoportok" of the settings menu opens it.
  ProductGroupSettingsWindow* openWindow() {
    // Searches the container's modules for the one that is the settings menu entry. Without a
    // match the expectation fails and null is returned, which is why callers assert on the window
    // first.
    Korvane::Plugin::MenuItemPlugin* entry = nullptr;
    for (FX::FXint i = 0; i < container()->modules.no(); i++)
      if (auto* module = dynamic_cast<Groups::SettingsMenu::Plugin*>(container()->modules[i])) entry = module;
    EXPECT_NE(nullptr, entry);
    if (!entry) return nullptr;
    EXPECT_EQ("Árucsoportok", str(entry->getMenuName()));
    // The command goes straight to the entry, with the main window as its sender, as if the menu
    // had been used. Events are then run so that the window is up before it is looked for.
    entry->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
    runEvents();
    return last<ProductGroupSettingsWindow>();
  }
  static FX::FXTreeItem* item(ProductGroupSettingsWindow* groups, const std::string& name) {
    return findTreeItem(groups->getTree(), name);
  }
  // The tree depth first, a level deeper indented by ">".
  static std::string tree(ProductGroupSettingsWindow* groups) {
    return treeShape(groups->getTree(), [](FX::FXTreeItem* each) { return str(each->getText()); });
  }
  // Picks the group in the tree as a click does: selected, current, told.
  void pick(ProductGroupSettingsWindow* groups, const char* name) {
    FX::FXTreeItem* found = item(groups, name);
    // A fatal failure here leaves this helper but not the calling test, so the name is printed to
    // show which pick went wrong.
    ASSERT_NE(nullptr, found) << name;
    // Selecting an item need not clear the earlier one, so the old selection goes first and
    // exactly one group stays selected.
    groups->getTree()->killSelection();
    groups->getTree()->selectItem(found);
    groups->getTree()->setCurrentItem(found);
    // The tree's setters do not notify unless asked to, so the window learns of the pick from this
    // message.
    send(groups, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TREE);
  }
  void switchTab(ProductGroupSettingsWindow* groups, FX::FXint tab) {
    // setCurrent() changes the tab silently; the command after it, carrying the tab's index as its
    // data, is what a click on the tab would send.
    groups->getTabs()->setCurrent(tab);
    groups->handle(groups->getTabs(), FXSEL(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TABS),
                   reinterpret_cast<void*>(FX::FXival(tab)));
  }
  // A prompt answered with `name` (null: cancelled); answers its label.
  std::string prompt(ProductGroupSettingsWindow* groups, FX::FXSelector command, const char* name) {
    std::string seen;
    // Has to be in place before the command is sent, since send() does not return until the modal
    // dialog is closed. The second argument decides between accepting and cancelling.
    InsideModal answer(&app(), name != nullptr, [&](FX::FXTopWindow* dialog) {
      seen = str(dialog->getTitle());
      // The exact class is compared because FXButton and others derive from FXLabel and would
      // match too. Empty labels are passed over, so the first one with a text is the question.
      if (auto* label = findWidget<FX::FXLabel>(dialog, [](FX::FXLabel* l) {
            return l->getMetaClass() == FXMETACLASS(FX::FXLabel) && !l->getText().empty();
          }))
        seen += "|" + str(label->getText());
      auto* field = findWidget<FX::FXTextField>(dialog);
      // With a null name the field keeps what the dialog put there, and the dialog is cancelled.
      if (field && name) field->setText(name);
    });
    send(groups, FX::SEL_COMMAND, command);
    runEvents();
    // Catches a command that opened no dialog; otherwise the helper would just return an empty
    // string.
    EXPECT_TRUE(answer.ran);
    return seen;
  }
  std::string storedGroups() {
    // NULL parents become "-" because in SQLite "||" with a NULL gives NULL, and group_concat
    // leaves NULLs out: a top group would vanish from the answer. Group 2 under 1 reads
    // "2:1:Tejtermék".
    return query("select group_concat(t_productgroup_id || ':' || coalesce(t_productgroup_1, '-') || ':' || name, ' ') "
                 "from (select * from t_productgroup order by t_productgroup_id)");
  }
  std::string members() {
    // Reads as group/product/service/suite in the order the rows were added: "2/1/-/-" is product
    // 1 in group 2, "2/-/1/-" is service 1 in the same group.
    return query("select group_concat(t_productgroup_1 || '/' || coalesce(t_product_1, '-') || '/' || "
                 "coalesce(t_service_1, '-') || '/' || coalesce(t_suite_1, '-'), ' ') from (select * from "
                 "t_productproductgroup order by t_productproductgroup_id)");
  }
  // The members tab comes first, at index 0; contributed tabs follow from index 1.
  static PSSPanel* members(ProductGroupSettingsWindow* groups) { return dynamic_cast<PSSPanel*>(groups->getPanel(0)); }
  // Each row as "name|path", a "~" before a greyed one.
  static std::vector<std::string> rows(PSSPanel* panel) {
    std::vector<std::string> all;
    FX::FXIconList* list = panel->getList();
    for (FX::FXint i = 0; i < list->getNumItems(); i++) {
      std::string text = str(list->getItemText(i));
      // An icon list keeps the columns of a row in one text, parted by tabs. The first tab becomes
      // "|", so "Trappista", tab, "/Élelmiszer/Tejtermék" reads "Trappista|/Élelmiszer/Tejtermék".
      const size_t tab = text.find('\t');
      if (tab != std::string::npos) text[tab] = '|';
      all.push_back((list->isItemEnabled(i) ? "" : "~") + text);
    }
    return all;
  }
  static void selectRows(PSSPanel* panel, const std::vector<int>& indexes) {
    // Earlier selections would otherwise count as chosen too. The indexes are those of rows(), so
    // they shift once a row is removed.
    panel->getList()->killSelection();
    for (int index : indexes) panel->getList()->selectItem(index);
  }
  // Whether the list's pop-up command of `id` is enabled once it is updated.
  static bool enabled(PSSPanel* panel, FX::FXSelector id) {
    // Walks the pop-up's children, where the cast passes over separators and other widgets. The
    // matching command is then sent through the panel's SEL_UPDATE handler by hand, so the answer
    // does not wait for FOX's own idle update.
    for (FX::FXWindow* w = panel->getList()->getPopup()->getFirst(); w; w = w->getNext()) {
      auto* command = dynamic_cast<FX::FXMenuCommand*>(w);
      if (!command || command->getSelector() != id) continue;
      panel->handle(command, FXSEL(FX::SEL_UPDATE, id), nullptr);
      return command->isEnabled();
    }
    // A missing command fails the test here; the false alone would satisfy an EXPECT_FALSE.
    ADD_FAILURE() << "no command " << id;
    return false;
  }
  // The pop-up's commands.
  static std::vector<std::string> commands(PSSPanel* panel) {
    std::vector<std::string> texts;
    for (FX::FXWindow* w = panel->getList()->getPopup()->getFirst(); w; w = w->getNext())
      if (auto* command = dynamic_cast<FX::FXMenuCommand*>(w)) texts.push_back(str(command->getText()));
    return texts;
  }
};

// The spy is added before the window opens, since the tabs' panels are built with the window. The
// test then follows which messages reach it while picks and tab switches alternate, and finally
// asks for the three post modes.
TEST_F(ProductGroupSettingsWindowTest, TheTreeLoadsDepthFirstAndTellsTheCurrentTabOnce) {
  container()->settingsTabs.append(new SpyTab(container()));
  ProductGroupSettingsWindow* first = openWindow();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("Árucsoportok", str(first->getTitle()));
  // Vegyiáru with parent 0 stands at the top like a group with a NULL parent. Árva is stored but
  // not shown, because its parent 99 does not exist.
  EXPECT_EQ("Élelmiszer >Tejtermék >>Sajt >Pékáru Vegyiáru", tree(first));
  ASSERT_NE(nullptr, first->getPanel(1));
  // The members tab is in front after opening, so the contributed tab has heard nothing yet.
  EXPECT_TRUE(heard.empty());
  // Each choice of the menu opens another window.
  ProductGroupSettingsWindow* second = openWindow();
  EXPECT_NE(first, second);
  // The second window is closed so that the following steps, all on the first one, have no other
  // listener beside them.
  second->close(false);
  runEvents();

  // The tree makes its first group current: a switch of tabs tells it.
  switchTab(first, 1);
  EXPECT_EQ(std::vector<std::string>{"set:/Élelmiszer"}, heard);
  heard.clear();
  // Four steps, two messages: the first pick tells the group, the repeated pick adds nothing,
  // leaving the tab adds nothing, and coming back tells the group again.
  pick(first, "Sajt");
  pick(first, "Sajt");
  switchTab(first, 0);
  switchTab(first, 1);
  EXPECT_EQ((std::vector<std::string>{"set:/Élelmiszer/Tejtermék/Sajt", "set:/Élelmiszer/Tejtermék/Sajt"}), heard);
  screenshot(first, "productgroup-settings-window");

  // The post protocol, each mode in its order.
  heard.clear();
  pick(first, "Élelmiszer");
  // The panel's window pointer was filled by the "set" messages above, so posting through it is
  // possible from here on.
  auto* spy = dynamic_cast<SpyPanel*>(first->getPanel(1));
  ASSERT_NE(nullptr, spy);
  // Mode 0 sends the current group alone. Mode 1 sends it with its subtree, parents before
  // children: Élelmiszer, Tejtermék, Sajt, Pékáru.
  for (FX::FXival mode : {0, 1}) spy->window->handle(spy, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), reinterpret_cast<void*>(mode));
  pick(first, "Sajt");
  // Mode -1 climbs from the current group to the top: Sajt, Tejtermék, Élelmiszer.
  spy->window->handle(spy, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), reinterpret_cast<void*>(FX::FXival(-1)));
  EXPECT_EQ((std::vector<std::string>{"set:/Élelmiszer", "post:/Élelmiszer@1", "post:/Élelmiszer@1",
                                      "post:/Élelmiszer/Tejtermék@2", "post:/Élelmiszer/Tejtermék/Sajt@3",
                                      "post:/Élelmiszer/Pékáru@2", "set:/Élelmiszer/Tejtermék/Sajt",
                                      "post:/Élelmiszer/Tejtermék/Sajt@3", "post:/Élelmiszer/Tejtermék@2",
                                      "post:/Élelmiszer@1"}),
            heard);
}

// Goes through create, rename and delete, comparing the tree and the stored rows after them.
// Triggers that refuse the writes are set up in the middle, so the failure paths run on the same
// window as the successful ones.
TEST_F(ProductGroupSettingsWindowTest, GroupsAreCreatedRenamedAndDeletedAtOnceAndAFailureChangesNothing) {
  ProductGroupSettingsWindow* groups = openWindow();
  ASSERT_NE(nullptr, groups);
  // With nothing selected the new group goes to the root, which the prompt says as "(Gyökér alá)"
  // and the table shows as a NULL parent.
  groups->getTree()->killSelection();
  EXPECT_EQ("Árucsoport létrehozása|A(z) (Gyökér alá) létrehozandó árucsoport neve:",
            prompt(groups, ProductGroupSettingsWindow::ID_NEWGROUP, "Háztartás"));
  pick(groups, "Háztartás");
  // The name holds quotes, "%" and "_" to show that it is stored as typed. The catalogue set the
  // id sequence to 6, so the two new groups become 7 and 8.
  EXPECT_EQ("Árucsoport létrehozása|A(z) (Háztartás alá) létrehozandó árucsoport neve:",
            prompt(groups, ProductGroupSettingsWindow::ID_NEWGROUP, "Tisztító \"szer\" 100%_"));
  pick(groups, "Pékáru");
  EXPECT_EQ("Árucsoport átnevezése|A(z) Pékáru új neve:", prompt(groups, ProductGroupSettingsWindow::ID_EDITGROUP, "Pékáruk"));
  EXPECT_EQ("1:-:Élelmiszer 2:1:Tejtermék 3:2:Sajt 4:1:Pékáruk 5:0:Vegyiáru 6:99:Árva 7:-:Háztartás "
            "8:7:Tisztító \"szer\" 100%_",
            storedGroups());

  // Refused writes: an error box, and the tree as it was.
  const std::string before = tree(groups);
  // raise(abort) makes the statement itself fail, which brings the window to its error handling
  // without damaging the database.
  sql("create trigger refuseInsert before insert on t_productgroup begin select raise(abort, 'refused'); end;"
      "create trigger refuseDelete before delete on t_productgroup begin select raise(abort, 'refused'); end;"
      "create trigger refuseUpdate before update on t_productgroup begin select raise(abort, 'refused'); end;");
  pick(groups, "Vegyiáru");
  for (FX::FXSelector command : {ProductGroupSettingsWindow::ID_NEWGROUP, ProductGroupSettingsWindow::ID_EDITGROUP}) {
    // Made anew in each round, so the captions belong to one command: a single error box and no
    // other question.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    prompt(groups, command, "Nem marad meg");
    EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  }
  {
    // The delete asks first and fails afterwards, so two answers are needed in this order: yes to
    // the question, OK to the error.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    send(groups, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_DELETEGROUP);
    EXPECT_EQ((std::vector<std::string>{"Árucsoport törlése", "Mentési hiba"}), boxes.captions());
  }
  EXPECT_EQ(before, tree(groups));
  EXPECT_EQ("1:-:Élelmiszer 2:1:Tejtermék 3:2:Sajt 4:1:Pékáruk 5:0:Vegyiáru 6:99:Árva 7:-:Háztartás "
            "8:7:Tisztító \"szer\" 100%_",
            storedGroups());
  // The real delete below would be refused as well if the triggers stayed.
  sql("drop trigger refuseInsert; drop trigger refuseDelete; drop trigger refuseUpdate;");

  // A group goes with its subtree and every row naming them.
  sql("create table t_allowance (t_allowance_id integer primary key, t_productgroup_1 integer);"
      "insert into t_allowance (t_productgroup_1) values (2), (3), (5);");
  pick(groups, "Tejtermék");
  {
    // Answering no has to leave the group where it is; the same command is then repeated with yes.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_NO});
    send(groups, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_DELETEGROUP);
  }
  EXPECT_NE(nullptr, item(groups, "Tejtermék"));
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
    send(groups, FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_DELETEGROUP);
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ("Biztosan törölni akarja a(z) Tejtermék árucsoportot?\nAz alcsoportjai is törlődnek.", boxes.asked[0].text);
  }
  EXPECT_EQ("Élelmiszer >Pékáruk Vegyiáru Háztartás >Tisztító \"szer\" 100%_", tree(groups));
  // The current item is now Élelmiszer, the parent of the deleted group, so the next command has a
  // group to work on.
  EXPECT_EQ("Élelmiszer", str(groups->getTree()->getCurrentItem()->getText()));
  EXPECT_EQ("1:-:Élelmiszer 4:1:Pékáruk 5:0:Vegyiáru 6:99:Árva 7:-:Háztartás 8:7:Tisztító \"szer\" 100%_", storedGroups());
  // The four memberships named group 2 or 3, so none is left, and group_concat over no rows reads
  // as an empty string.
  EXPECT_EQ("", members());
  EXPECT_EQ("5", query("select group_concat(t_productgroup_1) from t_allowance"));
  groups->close(false);
  runEvents();
  // A window opened afresh builds its tree from the database, which shows that the first window's
  // tree matched what was stored.
  EXPECT_EQ("Élelmiszer >Pékáruk Vegyiáru Háztartás >Tisztító \"szer\" 100%_", tree(openWindow()));
}

// Follows the members list from its state before a group is told, through an empty group, to one
// with members of its own and of a subgroup. Removal and the double click then use the row order
// established on the way.
TEST_F(ProductGroupSettingsWindowTest, TheMembersTabListsTheGroupAndItsSubgroupsAndRemovesItsOwnMembers) {
  ProductGroupSettingsWindow* groups = openWindow();
  ASSERT_NE(nullptr, groups);
  PSSPanel* panel = members(groups);
  ASSERT_NE(nullptr, panel);
  EXPECT_EQ("Adatok betöltése folyamatban", str(panel->getStatus()->getText()));
  EXPECT_EQ((std::vector<std::string>{"Hozzáadás a csoporthoz", "Eltávolítás a csoportból"}), commands(panel));
  // No group has been told to the panel yet, so there is nothing to add to.
  EXPECT_FALSE(enabled(panel, PSSPanel::ID_ADDTOGROUP));
  pick(groups, "Pékáru");
  EXPECT_TRUE(rows(panel).empty());
  EXPECT_EQ("Összesen: 0 féle árucikk", str(panel->getStatus()->getText()));
  pick(groups, "Tejtermék");
  // Own members come first, as product, service and suite; the subgroup's member follows greyed,
  // with its own path. The status line counts both kinds, hence 4.
  EXPECT_EQ((std::vector<std::string>{"Trappista|/Élelmiszer/Tejtermék", "Szerviz|/Élelmiszer/Tejtermék",
                                      "Csomag|/Élelmiszer/Tejtermék", "~Gouda|/Élelmiszer/Tejtermék/Sajt"}),
            rows(panel));
  EXPECT_EQ("Összesen: 4 féle árucikk", str(panel->getStatus()->getText()));
  EXPECT_TRUE(enabled(panel, PSSPanel::ID_ADDTOGROUP));
  screenshot(groups, "productgroup-members-tab");

  // Gouda belongs to Sajt, not to the group shown, so a selection of greyed rows alone leaves
  // nothing to remove.
  selectRows(panel, {3});
  EXPECT_FALSE(enabled(panel, PSSPanel::ID_REMOVEFROMGROUP));
  // Two rows of the group and a greyed one: the first is kept, the second goes.
  selectRows(panel, {0, 2, 3});
  EXPECT_TRUE(enabled(panel, PSSPanel::ID_REMOVEFROMGROUP));
  {
    // Two answers for three selected rows: Trappista is cancelled, Csomag confirmed, and no
    // question is asked about the greyed Gouda. A cancel skips its own row and the remaining ones
    // are still asked.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_CANCEL, FX::MBOX_CLICKED_OK});
    send(panel, FX::SEL_COMMAND, PSSPanel::ID_REMOVEFROMGROUP);
    ASSERT_EQ(2u, boxes.asked.size());
    EXPECT_EQ("Biztos hogy eltávolítja a(z) \"Trappista\" terméket a(z) \"Tejtermék\" árucsoportból?",
              boxes.asked[0].text);
    EXPECT_EQ("Biztos hogy eltávolítja a(z) \"Csomag\" szettet a(z) \"Tejtermék\" árucsoportból?", boxes.asked[1].text);
  }
  EXPECT_EQ("2/1/-/- 2/-/1/- 3/2/-/-", members());
  EXPECT_EQ(3u, rows(panel).size());

  // A double click on a greyed row opens its item.
  panel->getList()->setCurrentItem(2);
  send(panel, FX::SEL_DOUBLECLICKED, PSSPanel::ID_LIST);
  runEvents();
  Korvane::ProductDataWindow* editor = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(2, editor->id);
}

// Fills the add dialog with a new member, its duplicate, a member of a subgroup and two rows
// without a valid choice, then checks what was stored and how the rest was reported.
TEST_F(ProductGroupSettingsWindowTest, TheAddDialogInsertsNewMembersOnceAndReportsTheRest) {
  ProductGroupSettingsWindow* groups = openWindow();
  ASSERT_NE(nullptr, groups);
  PSSPanel* panel = members(groups);
  pick(groups, "Tejtermék");
  // Holds one answer, for the single report box that appears after the dialog is accepted.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  InsideModal answer(&app(), true, [&](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Hozzáadás a(z) \"Tejtermék\" csoporthoz", str(dialog->getTitle()));
    auto* table = findWidget<Korvane::DBTable>(dialog);
    // A failure here ends the callback alone; the dialog is still closed and the test goes on.
    ASSERT_NE(nullptr, table);
    // Edami twice, Gouda (a member of Sajt), a text that chose nothing, an empty row.
    const char* records[][2] = {{"13\tEdami", "Edami"}, {"13\tEdami", "Edami"}, {"12\tGouda", "Gouda"},
                                {"", "Nincs ilyen"}, {"", ""}};
    for (auto& row : records) {
      table->handle(table, FXSEL(FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW), nullptr);
      // The search cell's pick, without its editor.
      table->cancelInput();
      // Falls back to the last row when the table has no current one, so the text lands in a row
      // that exists either way.
      const FX::FXint at = table->getCurrentRow() >= 0 ? table->getCurrentRow() : table->getNumRows() - 1;
      table->setItemText(at, 0, row[1]);
      Korvane::DBTableDataItem* record = Korvane::tableRecord(table->getItem(at, 0));
      // A cell without a record gets a new one, assigned within the call so that the next line can
      // write to it.
      if (!record) Korvane::setTableRecord(table->getItem(at, 0), record = new Korvane::DBTableDataItem());
      record->record = row[0];
    }
    screenshot(dialog, "productgroup-add-dialog");
  });
  send(panel, FX::SEL_COMMAND, PSSPanel::ID_ADDTOGROUP);
  runEvents();
  EXPECT_TRUE(answer.ran);
  // Edami was entered twice but "2/3/-/-" appears once, at the end, and the repeated row is not
  // reported. Gouda is turned down because it is in Sajt, below this group.
  EXPECT_EQ("2/1/-/- 2/-/1/- 2/-/-/1 3/2/-/- 2/3/-/-", members());
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("Sikertelen \"Tejtermék\" árucsoporthoz rendelés!", boxes.asked[0].caption);
  EXPECT_EQ("Az alábbiak hozzáadása nem történt meg:\n   létező összerendelések miatt:\n      - \"Gouda\" "
            "(\"/Élelmiszer/Tejtermék/Sajt\")\n\n   nem léteznek a rendszerben:\n      - \"Nincs ilyen\"\n      - \"\"",
            boxes.asked[0].text);
  // Three own members and the greyed Gouda were listed before; Edami makes five.
  EXPECT_EQ(5u, rows(panel).size());
}

// The expected lengths are one less than the number of digits of the item count, and at least 1.
// The steps lie at 99 to 100 and at 999 to 1000, so both sides of each are listed: 999 gives 2,
// 1000 gives 3.
TEST(PSSPanelTest, TheSearchCellsTakeMoreCharactersForALargerCatalogue) {
  struct Case {
    int items;
    int length;
  } cases[] = {{0, 1}, {5, 1}, {99, 1}, {100, 2}, {150, 2}, {999, 2}, {1000, 3}, {2500, 3}};
  for (const Case& c : cases) EXPECT_EQ(c.length, PSSPanel::searchLength(c.items)) << c.items;
}

}
