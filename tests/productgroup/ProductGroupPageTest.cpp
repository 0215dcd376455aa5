/*
 * Drives the product-group page inside the product, service and suite editors, from the user's
 * clicks to the rows stored. The fixture starts the program with the plug-in and fills in a small
 * catalogue; a test opens an editor, finds its page, and edits the tree through the pop-up
 * commands and tick boxes. Edits live in the page until the editor's OK writes them, so tests
 * compare the tree before saving and the tables after it. Modal menus and dialogs block the call
 * that opens them, so their helpers must be set up beforehand.
 */
#include "../editor/EditorTestSupport.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "FXCheckBoxTreeList.h"
#include "FaultSweep.h"
#include "GroupTreeSupport.h"
#include "InsideModal.h"
#include "PluginFolder.h"
#include "ProductDataWindow.h"
#include "ProductGroupPanel.h"
#include "ProductGroupTreeData.h"
#include "ScriptedAnswers.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using FXExt::FXCheckBoxTreeItem;
using Korvane::Plugin::ProductGroup::Model::ProductGroupTreeData;
using Korvane::Plugin::ProductGroup::UI::ProductGroupPanel;

namespace {

// Élelmiszer > Tejtermék > Sajt and Vegyiáru > Festék; "Trappista" (product
// 1) is in Sajt, "Gouda" (product 2) in Sajt and Festék.
const char* const CATALOGUE =
    "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values (1, NULL, 'Élelmiszer'), "
    "(2, 1, 'Tejtermék'), (3, 2, 'Sajt'), (4, 0, 'Vegyiáru'), (5, 4, 'Festék');"
    "insert into sqlite_sequence (name, seq) select 't_productgroup', 5 where not exists (select 1 from "
    "sqlite_sequence where name='t_productgroup');"
    "update sqlite_sequence set seq=5 where name='t_productgroup';"
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Trappista', 9, 15, 100, 1), (2, 1, 'Gouda', 9, 15, 100, 1);"
    "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price) values "
    "(1, 1, 'Szerviz', 3, 15, 100);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Csomag', 9, 15, 500, 1);"
    "insert into t_productproductgroup (t_productproductgroup_id, t_productgroup_1, t_product_1) values "
    "(1, 3, 1), (2, 3, 2), (3, 5, 2);";

// Shows what the pop-up menu looks like while it runs, then closes it.
class PopupWatcher : public FX::FXObject {
public:
  // The watcher keeps bare pointers to the application and the pop-up and owns neither, so both
  // must outlive it. It has to be created before the pop-up is opened.
  PopupWatcher(FX::FXApp* app, FX::FXPopup* popup, std::function<void()> look)
      : app(app), popup(popup), look(std::move(look)) {
    // The timer fires from the event loop, which the pop-up keeps running while the opening call
    // is still blocked.
    app->addTimeout(this, 1, 0);
  }
  // If the pop-up never came, the timer would still be pending and would call a destroyed object.
  ~PopupWatcher() override { app->removeTimeout(this, 1); }
  // Overriding handle itself means no message map is needed: whatever is sent to this object lands
  // here, and only its own timer is expected to.
  long handle(FX::FXObject*, FX::FXSelector, void*) override {
    // The timer can fire before the pop-up has become modal. It is then set again until the pop-up
    // is the modal window.
    if (app->getModalWindow() != popup) {
      app->addTimeout(this, 1, 1);
      return 1;
    }
    ran = true;
    // Pending events are worked off first, so that the pop-up is laid out and painted when it is
    // looked at.
    app->runWhileEvents();
    look();
    popup->popdown();
    return 1;
  }
  // Stays false if the pop-up never became modal, in which case the checks in the callback did not
  // run either. Tests must therefore expect it to be true.
  bool ran = false;

private:
  FX::FXApp* app;
  FX::FXPopup* popup;
  std::function<void()> look;
};

class ProductGroupPageTest : public EditorWindowTest {
public:
  void SetUp() override {
    EditorWindowTest::SetUp();
    if (IsSkipped()) return;
    installPlugin(program.dataFolder(), "KorvanePluginProductGroup");
    withPlugins = true;
    start();
    ASSERT_EQ(1, app().plugins.no());
    // Groups 1 to 5 exist and the sequence stands at 5, so the first new group is expected to get
    // id 6.
    sql(CATALOGUE);
  }

  Korvane::PanelisedWindow* open(FX::FXSelector command, int id) {
    // The id travels in the data pointer itself, not as an address to read from.
    window->handle(window, FXSEL(FX::SEL_COMMAND, command), reinterpret_cast<void*>(FX::FXival(id)));
    runEvents();
    return last<Korvane::PanelisedWindow>();
  }
  static ProductGroupPanel* pageOf(Korvane::PanelisedWindow* editor) {
    // Gives null both for a missing editor and for an editor without the page, so one check after
    // the call covers the two.
    return editor ? findWidget<ProductGroupPanel>(editor) : nullptr;
  }
  // The tree depth first, "name=state" with the states 0, 1 and 2, a level
  // deeper indented by ">".
  static std::string tree(ProductGroupPanel* page) {
    return treeShape(page->getTree(), [](FX::FXTreeItem* item) {
      return str(item->getText()) + "=" + std::to_string(static_cast<FXCheckBoxTreeItem*>(item)->checkState);
    });
  }
  static FX::FXTreeItem* item(ProductGroupPanel* page, const std::string& name) {
    return findTreeItem(page->getTree(), name);
  }
  // Highlights the group alone, or none.
  void highlight(ProductGroupPanel* page, const char* name) {
    // Clearing first matters because a new group goes under the highlighted one. With a null name
    // nothing stays highlighted, and the next new group goes to the top level.
    page->getTree()->killSelection();
    if (!name) return;
    FX::FXTreeItem* found = item(page, name);
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_NE(nullptr, found) << name;
    page->getTree()->selectItem(found, TRUE);
  }
  // A click on the group's box, as the user ticks it.
  void tick(ProductGroupPanel* page, const char* name) { ASSERT_TRUE(clickBox(&app(), page->getTree(), name)) << name; }
  // A pop-up command answered with `name` typed (null: cancelled); answers
  // the prompt's caption and label.
  std::string prompt(ProductGroupPanel* page, FX::FXSelector command, const char* name) {
    std::string seen;
    // The answer is armed before the command is sent, as the command does not return until the
    // dialog closes. The text is gathered as caption, label and the field's first content, for
    // example "Termékcsoport módosítása|A termékcsoport neve:|Tejtermék".
    InsideModal answer(&app(), name != nullptr, [&](FX::FXTopWindow* dialog) {
      seen = str(dialog->getTitle());
      // Buttons derive from the label class, so the exact class is compared to leave them out.
      // Labels without text are passed over too.
      if (auto* label = findWidget<FX::FXLabel>(
              dialog, [](FX::FXLabel* l) { return l->getMetaClass() == FXMETACLASS(FX::FXLabel) && !l->getText().empty(); }))
        seen += "|" + str(label->getText());
      auto* field = findWidget<FX::FXTextField>(dialog);
      if (field) seen += "|" + str(field->getText());
      // The field is read before it is overwritten, so the answer shows what the dialog offered
      // and not what was typed.
      if (field && name) field->setText(name);
    });
    send(page, FX::SEL_COMMAND, command);
    runEvents();
    EXPECT_TRUE(answer.ran);
    return seen;
  }
  std::string groups() {
    // A NULL parent shows as "-" and a stored zero as "0". Both mark a top-level group in the
    // catalogue, as in "1:-:Élelmiszer" and "4:0:Vegyiáru", and a save must not turn one into the
    // other.
    return query("select group_concat(t_productgroup_id || ':' || coalesce(t_productgroup_1, '-') || ':' || name, ' ') "
                 "from (select * from t_productgroup order by t_productgroup_id)");
  }
  std::string members() {
    // Each row reads group/product/service/suite, so the catalogue gives "3/1/-/- 3/2/-/-
    // 5/2/-/-". Rows come in id order, which also shows the order they were inserted in.
    return query("select group_concat(t_productgroup_1 || '/' || coalesce(t_product_1, '-') || '/' || "
                 "coalesce(t_service_1, '-') || '/' || coalesce(t_suite_1, '-'), ' ') from (select * from "
                 "t_productproductgroup order by t_productproductgroup_id)");
  }
  // Keeps the order in which the page lists the groups, as that order is itself under test.
  static std::vector<std::string> selected(ProductGroupPanel* page) {
    FX::FXObjectListOf<FX::FXTreeItem> list;
    page->getAllSelectedItems(list);
    std::vector<std::string> names;
    for (FX::FXint i = 0; i < list.no(); i++) names.push_back(str(list[i]->getText()));
    return names;
  }
};

TEST_F(ProductGroupPageTest, TheProductPageTicksMembershipsAndWritesItsEditsAtOK) {
  Korvane::PanelisedWindow* editor = open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1);
  ProductGroupPanel* page = pageOf(editor);
  ASSERT_NE(nullptr, page);
  // State 1 is a ticked group, 2 a group with a ticked one somewhere below it, and 0 neither.
  // Trappista is only in Sajt, so both ancestors show 2.
  EXPECT_EQ("Élelmiszer=2 >Tejtermék=2 >>Sajt=1 Vegyiáru=0 >Festék=0", tree(page));
  EXPECT_TRUE(page->getTree()->isItemExpanded(item(page, "Tejtermék")));
  EXPECT_EQ((std::vector<std::string>{"Sajt", "Tejtermék", "Élelmiszer"}), selected(page));
  editor->getSwitcher()->setCurrent(1);
  screenshot(editor, "productgroup-product-page");

  // The pop-up, with nothing highlighted: only a new group can be made.
  highlight(page, nullptr);
  FX::FXEvent release;
  release.moved = FALSE;
  release.root_x = page->getTree()->getX() + 60;
  release.root_y = 200;
  // Must stand before the button release is sent: that call returns only after the watcher has
  // closed the menu.
  PopupWatcher watcher(&app(), page->getPopup(), [&] {
    std::vector<std::string> enabled;
    for (FX::FXWindow* w = page->getPopup()->getFirst(); w; w = w->getNext())
      enabled.push_back(str(static_cast<FX::FXMenuCommand*>(w)->getText()) + (w->isEnabled() ? "+" : "-"));
    EXPECT_EQ((std::vector<std::string>{"Új csoport+", "Módosítás-", "Törlés-"}), enabled);
    screenshot(page->getPopup(), "productgroup-popup");
  });
  page->getTree()->handle(page->getTree(), FXSEL(FX::SEL_RIGHTBUTTONRELEASE, 0), &release);
  EXPECT_TRUE(watcher.ran);

  // New groups at the top and under a new group, a rename, and a stored
  // group deleted with its stored child and a new one under it.
  EXPECT_EQ("Termékcsoport létrehozása|A(z) (Gyökér alá) létrehozandó termékcsoport neve:|",
            prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Háztartás"));
  // Nothing was highlighted by the test in between. The group just made is highlighted by the
  // page, so the next one is offered a place under it.
  EXPECT_EQ("Termékcsoport létrehozása|A(z) (Háztartás alá) létrehozandó termékcsoport neve:|",
            prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Tisztító \"szer\" 100%_"));
  EXPECT_TRUE(item(page, "Tisztító \"szer\" 100%_")->isSelected());
  // A cancelled prompt must add nothing, which the tree compared further down confirms.
  prompt(page, ProductGroupPanel::ID_CREATEGROUP, nullptr);
  highlight(page, "Tejtermék");
  EXPECT_EQ("Termékcsoport módosítása|A termékcsoport neve:|Tejtermék",
            prompt(page, ProductGroupPanel::ID_MODIFYGROUP, "Tejtermékek"));
  highlight(page, "Festék");
  prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Olajfesték");
  // The deletion takes along Festék, which is stored, and Olajfesték, which so far exists only in
  // the page.
  highlight(page, "Vegyiáru");
  send(page, FX::SEL_COMMAND, ProductGroupPanel::ID_DELETEGROUP);
  tick(page, "Tisztító \"szer\" 100%_");
  // Sajt was ticked, so this click clears it. With no ticked group left below them, its two
  // ancestors fall from 2 to 0.
  tick(page, "Sajt");
  EXPECT_EQ("Élelmiszer=0 >Tejtermékek=0 >>Sajt=0 Háztartás=2 >Tisztító \"szer\" 100%_=1", tree(page));
  EXPECT_EQ((std::vector<std::string>{"Tisztító \"szer\" 100%_", "Háztartás"}), selected(page));
  screenshot(editor, "productgroup-product-page-edited");
  const std::string before = groups() + "|" + members();
  EXPECT_EQ(before, groups() + "|" + members());

  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  // Groups 4 and 5 are gone, and Olajfesték never got a row. The new top group is stored under 0,
  // while Élelmiszer keeps its NULL.
  EXPECT_EQ("1:-:Élelmiszer 2:1:Tejtermékek 3:2:Sajt 6:0:Háztartás 7:6:Tisztító \"szer\" 100%_", groups());
  // Trappista's place in Sajt is replaced by one in the new group 7. Gouda keeps Sajt but loses
  // Festék, because deleting a group removes other products' memberships in it as well.
  EXPECT_EQ("3/2/-/- 7/1/-/-", members());

  // Opened again: what was stored.
  page = pageOf(open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1));
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("Élelmiszer=0 >Tejtermékek=0 >>Sajt=0 Háztartás=2 >Tisztító \"szer\" 100%_=1", tree(page));
}

TEST_F(ProductGroupPageTest, CancelWritesNothingAndAnUnchangedOKChangesNoRow) {
  const std::string stored = groups() + "|" + members();
  ProductGroupPanel* page = pageOf(open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1));
  ASSERT_NE(nullptr, page);
  prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Eldobott");
  highlight(page, "Vegyiáru");
  send(page, FX::SEL_COMMAND, ProductGroupPanel::ID_DELETEGROUP);
  tick(page, "Élelmiszer");
  {
    // Cancelling with edits pending brings up a question, answered with No here. The answers must
    // be in place while the command runs, hence the block.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_NO});
    send(last<Korvane::ProductDataWindow>(), FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
  }
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  EXPECT_EQ(stored, groups() + "|" + members());

  pageOf(open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1));
  // No answers are scripted this time, since nothing was edited.
  send(last<Korvane::ProductDataWindow>(), FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  EXPECT_EQ(stored, groups() + "|" + members());
}

TEST_F(ProductGroupPageTest, ANewProductGetsItsMembershipAndARefusedSaveCanBeRepeated) {
  // The trigger fails the insert of a membership, so the save breaks off after the product and its
  // new groups have had their turn to be written.
  sql("create trigger refuse before insert on t_productproductgroup begin select raise(abort, 'refused'); end;");
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_NEW_PRODUCT), reinterpret_cast<void*>(-1));
  runEvents();
  auto* editor = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, editor);
  ProductGroupPanel* page = pageOf(editor);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("Élelmiszer=0 >Tejtermék=0 >>Sajt=0 Vegyiáru=0 >Festék=0", tree(page));
  typeInto(editor->getNameInput(), "Edami");
  choose(editor->getMeasureInput(), "db");
  choose(editor->getPriceWidgets().vat, "27%");
  // Nothing is highlighted in the fresh editor, so Sajtok becomes a top group, and Félkemény then
  // goes under it.
  prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Sajtok");
  prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Félkemény");
  tick(page, "Félkemény");
  tick(page, "Festék");
  // Taken after the edits but before OK, as the state that the refused save has to leave behind.
  const std::string stored = groups() + "|" + members();
  const std::string products = query("select count(*) from t_product");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  }
  EXPECT_EQ(editor, last<Korvane::ProductDataWindow>());
  EXPECT_EQ(stored, groups() + "|" + members());
  // The product row must be undone together with the groups and memberships, or the repeated OK
  // would store the product twice.
  EXPECT_EQ(products, query("select count(*) from t_product"));
  // The refused save must also leave the page's own state alone, so the ticks and new groups are
  // still there to be written again.
  EXPECT_EQ("Élelmiszer=0 >Tejtermék=0 >>Sajt=0 Vegyiáru=2 >Festék=1 Sajtok=2 >Félkemény=1", tree(page));

  sql("drop trigger refuse;");
  send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  const std::string id = query("select t_product_id from t_product where name='Edami'");
  EXPECT_EQ("1:-:Élelmiszer 2:1:Tejtermék 3:2:Sajt 4:0:Vegyiáru 5:4:Festék 6:0:Sajtok 7:6:Félkemény", groups());
  // The new product's id is known only after the save, so it is read back and built into the
  // expected text. Its two rows follow the three old ones in tree order, Festék before Félkemény.
  EXPECT_EQ("3/1/-/- 3/2/-/- 5/2/-/- 5/" + id + "/-/- 7/" + id + "/-/-", members());
}

TEST_F(ProductGroupPageTest, TheServiceAndSuiteEditorsWriteTheirOwnColumns) {
  // The cases build on each other: the suite's expected rows include the one the service stored in
  // the round before, so their order matters.
  struct Case {
    FX::FXSelector command;
    const char* members;
  } cases[] = {{Korvane::TobrelWindow::ID_SHOW_SERVICE, "3/1/-/- 3/2/-/- 5/2/-/- 4/-/1/-"},
               {Korvane::TobrelWindow::ID_SHOW_SUITE, "3/1/-/- 3/2/-/- 5/2/-/- 4/-/1/- 4/-/-/1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    Korvane::PanelisedWindow* editor = open(c.command, 1);
    ProductGroupPanel* page = pageOf(editor);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Élelmiszer=0 >Tejtermék=0 >>Sajt=0 Vegyiáru=0 >Festék=0", tree(page));
    tick(page, "Vegyiáru");
    screenshot(editor, std::string("productgroup-") + (c.command == Korvane::TobrelWindow::ID_SHOW_SUITE ? "suite" : "service") + "-page");
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_EQ(c.members, members());
  }
}

TEST_F(ProductGroupPageTest, TheTickedGroupsComeWithTheirAncestorsDescendantsFirst) {
  sql("delete from t_productproductgroup; delete from t_productgroup;"
      "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values (1, 0, 'A'), (2, 1, 'A1'), "
      "(3, 1, 'A2'), (4, 0, 'B'), (5, 4, 'B1'), (6, 4, 'B2'), (7, 0, 'C');"
      "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (2, 1), (4, 1), (5, 2), (6, 2);");
  // Product 1 is in A1 and B: A comes after its child A1, while B is itself ticked and brings no
  // children. Product 2 is in B1 and B2, and their shared parent B must appear only once, after
  // both.
  struct Case {
    int product;
    std::vector<std::string> selected;
  } cases[] = {{1, {"A1", "A", "B"}}, {2, {"B1", "B2", "B"}}};
  for (const Case& c : cases) {
    ProductGroupPanel* page = pageOf(open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, c.product));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.selected, selected(page));
  }
}

// Each statement of the page's save failed in turn: nothing is kept, the
// editor stays open with the edits, and the next OK writes them once.
TEST_F(ProductGroupPageTest, TheSaveMeetsAFaultAtEachStatement) {
  // One row each for groups 4, 5 and 3. The first two groups are deleted in this test, so their
  // rows must go with them, while the row of group 3 stays.
  sql("create table t_allowance (t_allowance_id integer primary key, t_productgroup_1 integer, percent text);"
      "insert into t_allowance (t_productgroup_1, percent) values (4, '5'), (5, '10'), (3, '2');");
  Korvane::ProductDataWindow* editor = nullptr;
  FaultSweep sweep(db());
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // A round whose save failed leaves its editor open. It is closed without notification, so
         // the next round starts with a single fresh editor.
         for (auto* open : children<Korvane::ProductDataWindow>()) open->close(false);
         runEvents();
         editor = static_cast<Korvane::ProductDataWindow*>(open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1));
         ProductGroupPanel* page = pageOf(editor);
         ASSERT_NE(nullptr, page);
         highlight(page, "Vegyiáru");
         send(page, FX::SEL_COMMAND, ProductGroupPanel::ID_DELETEGROUP);
         highlight(page, "Sajt");
         prompt(page, ProductGroupPanel::ID_MODIFYGROUP, "Sajtok");
         // Sajt is still highlighted after its renaming, so Kemény is created under it. The edits
         // thus cover a deletion, a renaming, a new group and a new membership in one save.
         prompt(page, ProductGroupPanel::ID_CREATEGROUP, "Kemény");
         tick(page, "Kemény");
       },
       [&] {
         ScriptedAnswers boxes;
         send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
         // The editor closes only when the save succeeded, so its absence is the sign of success.
         return last<Korvane::ProductDataWindow>() == nullptr;
       },
       [&] { return last<Korvane::ProductDataWindow>() ? tree(pageOf(editor)) : std::string("closed"); },
       true});
  EXPECT_GT(result.fired, 5u);
  auto joined = [&](const char* table) {
    std::string all;
    for (const std::string& row : result.clean.at(table)) all += (all.empty() ? "" : " ") + row;
    return all;
  };
  // The letters before the values tell integers from text, and ∅ is NULL. The new group gets id 6,
  // so the failed rounds have not used up any ids.
  EXPECT_EQ("i1|∅|tÉlelmiszer i2|i1|tTejtermék i3|i2|tSajtok i6|i3|tKemény", joined("t_productgroup"));
  // Row 3, Gouda in the deleted Festék, is gone. Trappista keeps its row for Sajt, which stayed
  // ticked, and gains row 4 for Kemény.
  EXPECT_EQ("i1|i3|i1|∅|∅ i2|i3|i2|∅|∅ i4|i6|i1|∅|∅", joined("t_productproductgroup"));
  EXPECT_EQ("i3|i3|t2", joined("t_allowance"));
  // The page's order: the removed groups, then the groups and memberships depth first.
  std::vector<std::string> written;
  // The product's own statements are left out, so the comparison depends only on what the page
  // writes.
  for (const std::string& statement : sweep.statements())
    if (statement.find("productgroup") != std::string::npos || statement.find("t_allowance") != std::string::npos)
      written.push_back(statement);
  // Three deletes belong to each removed group, and two groups go: Vegyiáru and its child Festék.
  // Sajt's unchanged membership causes no statement; only its new name does. Kemény's group row is
  // inserted before the membership that refers to it.
  EXPECT_EQ((std::vector<std::string>{
                "delete from t_productgroup where (t_productgroup_id=?1)",
                "delete from t_productproductgroup where t_productgroup_1=?1;",
                "delete from t_allowance where t_productgroup_1=?1",
                "delete from t_productgroup where (t_productgroup_id=?1)",
                "delete from t_productproductgroup where t_productgroup_1=?1;",
                "delete from t_allowance where t_productgroup_1=?1",
                // Élelmiszer and Tejtermék turned grey: deletes of no membership.
                "delete from t_productproductgroup where (t_productproductgroup_id=?1)",
                "delete from t_productproductgroup where (t_productproductgroup_id=?1)",
                "update  t_productgroup set name=?1, t_productgroup_1=?2 where t_productgroup_id=?3",
                "insert into t_productgroup(name, t_productgroup_1, t_productgroup_id) values (?1, ?2, ?3)",
                "insert into t_productproductgroup(t_product_1, t_productgroup_1) values (?1, ?2)",
            }),
            written);
}

}
