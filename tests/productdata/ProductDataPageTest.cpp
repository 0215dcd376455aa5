/*
 * Drives the product, service and suite editors through their widgets and checks that the groups
 * ticked on one page decide which variable inputs another page shows and which value rows OK
 * writes. A test opens an editor by sending the main window a command, switches pages, ticks
 * groups, types, sends OK, and then compares the database with an expected string. The tests share
 * the fixture's stored groups, variables and values, extended by the memberships in MEMBERS. A
 * tick is a toggle, so what it does depends on the state the stored memberships or an earlier tick
 * left. A closed editor counts as a successful save, an open one as a refused save.
 */
#include "DBComboBox.h"
#include "DBInput.h"
#include "FXCheckBoxTreeList.h"
#include "FXDateInput.h"
#include "FaultSweep.h"
#include "ProductDataPanel.h"
#include "ProductDataWindow.h"
#include "ProductDataWindowTestSupport.h"
#include "ProductGroupPanel.h"
#include "ScriptedAnswers.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Plugin::ProductData::ProductDataPanel::UI::ProductDataPanel;
using Korvane::Plugin::ProductData::ProductDataPanel::UI::Variable;
using Korvane::Plugin::ProductGroup::UI::ProductGroupPanel;

namespace {

// Trappista is in Tejtermék, Szerviz in Élelmiszer, Csomag in Tejtermék.
const char* const MEMBERS =
    "insert into t_productproductgroup (t_productgroup_1, t_product_1, t_service_1, t_suite_1) values "
    "(2, 1, NULL, NULL), (1, NULL, 1, NULL), (2, NULL, NULL, 1);";

// Helpers return null for a missing editor or widget, so a test can assert on the pointer before
// it uses the page.
class ProductDataPageTest : public ProductDataWindowTest {
public:
  void SetUp() override {
    ProductDataWindowTest::SetUp();
    // A skip in the base SetUp only returns from that method, so it has to be asked for here
    // before the database is used.
    if (IsSkipped()) return;
    sql(MEMBERS);
  }

  // The record id travels in the message's pointer argument, cast through the pointer-sized
  // FXival. Events must run before the new window is looked up.
  Korvane::PanelisedWindow* open(FX::FXSelector command, int id) {
    window->handle(window, FXSEL(FX::SEL_COMMAND, command), reinterpret_cast<void*>(FX::FXival(id)));
    runEvents();
    return last<Korvane::PanelisedWindow>();
  }
  static ProductDataPanel* pageOf(Korvane::PanelisedWindow* editor) {
    return editor ? findWidget<ProductDataPanel>(editor) : nullptr;
  }
  static ProductGroupPanel* groupsOf(Korvane::PanelisedWindow* editor) {
    return editor ? findWidget<ProductGroupPanel>(editor) : nullptr;
  }
  // Switches the editor to the page of `codeName`, as its button does.
  void show(Korvane::PanelisedWindow* editor, const char* codeName) {
    const auto& handlers = editor->getHandlers();
    // The switcher's page 0 is not a plug-in's, so the handler at index 0 has page 1 and so on.
    // TRUE notifies the switcher's target, as a click would. A code name that matches no handler
    // leaves the page as it is.
    for (size_t i = 0; i < handlers.size(); i++)
      if (str(handlers[i]->getCodeName()) == codeName) editor->getSwitcher()->setCurrent(FX::FXint(i + 1), TRUE);
    runEvents();
  }
  void showValues(Korvane::PanelisedWindow* editor) { show(editor, "KorvanePluginProductData"); }
  // Clicks the box, so calling it twice for one group restores the first state. The assertion ends
  // only this helper, not the calling test.
  void tick(Korvane::PanelisedWindow* editor, const char* group) {
    ASSERT_TRUE(clickBox(&app(), groupsOf(editor)->getTree(), group)) << group;
  }
  // The page's inputs in the order shown, as "label kind=text".
  static std::string inputs(ProductDataPanel* page) {
    // A label "Garancia:" followed by a field holding "két év" gives "Garancia: text=két év".
    // Children are not asked whether they are shown, so an input that is merely hidden would still
    // be listed.
    std::string shown;
    for (FX::FXWindow* child = page->getMatrix()->getFirst(); child; child = child->getNext()) {
      if (auto* label = dynamic_cast<FX::FXLabel*>(child)) {
        shown += (shown.empty() ? "" : " ") + str(label->getText());
      } else if (auto* date = dynamic_cast<FXExt::FXDateInput*>(child)) {
        shown += " date=" + str(date->getValue());
      } else if (auto* combo = dynamic_cast<FX::FXComboBox*>(child)) {
        shown += " list=" + str(combo->getText()) + "(";
        // The separator goes in before each item but the first, which keeps empty choices visible:
        // "(piros||kék|)" stands for four items.
        for (FX::FXint i = 0; i < combo->getNumItems(); i++) shown += (i ? "|" : "") + str(combo->getItemText(i));
        shown += ")";
      } else if (auto* field = dynamic_cast<FX::FXTextField*>(child)) {
        shown += " text=" + str(field->getText());
      }
    }
    // Reached with an empty string only when the matrix has no label and no input. "nothing" tells
    // a blank page from one that explains itself with the hint.
    return shown.empty() ? (page->getHintBox()->shown() ? "hint" : "nothing") : shown;
  }
  // Searches the page's variables by name, not its widgets. Callers use the result at once, so the
  // name must be one the page holds.
  static Variable* variable(ProductDataPanel* page, const char* name) {
    for (FX::FXint i = 0; i < page->getVariables().no(); i++)
      if (str(page->getVariables()[i]->name) == name) return page->getVariables()[i];
    return nullptr;
  }
  void ok(Korvane::PanelisedWindow* editor) { send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK); }
};

// Product 1 is in Tejtermék only, yet it also gets the variables of the parent Élelmiszer, which
// makes four inputs.
TEST_F(ProductDataPageTest, TheTicksDecideTheInputsAndOKWritesTheValues) {
  Korvane::PanelisedWindow* editor = open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1);
  ProductDataPanel* page = pageOf(editor);
  ASSERT_NE(nullptr, page);
  showValues(editor);
  const std::string stored = "Garancia: text=két év Megjegyzés: text=érett Lejárat: date=2025.01.31 "
                             "Szín: list=kék(piros|kék|zöld)";
  EXPECT_EQ(stored, inputs(page));
  typeInto(static_cast<FX::FXTextField*>(variable(page, "Garancia")->getInput()), "három év");
  // Letters in a date input are kept as typed, as its text is the value.
  static_cast<FXExt::FXDateInput*>(variable(page, "Lejárat")->getInput())->setValue("nem dátum", true);
  // "lila" is not one of the three choices; the list input must keep typed text without adding it
  // to the choices.
  typeInto(static_cast<FX::FXComboBox*>(variable(page, "Szín")->getInput()), "lila");
  screenshot(editor, "productdata-product-page");

  // Unticked, the variables hide and the hint shows; ticked again, they come
  // back with what was typed.
  show(editor, "KorvanePluginProductGroup");
  // The product is stored as a member, so this first click unticks the group; the one after the
  // hint check ticks it again.
  tick(editor, "Tejtermék");
  showValues(editor);
  EXPECT_EQ("hint", inputs(page));
  screenshot(editor, "productdata-product-hint");
  show(editor, "KorvanePluginProductGroup");
  tick(editor, "Tejtermék");
  showValues(editor);
  EXPECT_EQ("Garancia: text=három év Megjegyzés: text=érett Lejárat: date=nem dátum Szín: list=lila(piros|kék|zöld)",
            inputs(page));
  ok(editor);
  // The editor closes only after a save that went through, so this is checked before the rows are
  // read.
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  EXPECT_EQ("1:1=három év 1:2=érett 1:3=nem dátum 1:4=lila", values("product"));

  // Reopened it shows them; unticked and OK without a look at the page removes them.
  editor = open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1);
  showValues(editor);
  EXPECT_EQ("Garancia: text=három év Megjegyzés: text=érett Lejárat: date=nem dátum Szín: list=lila(piros|kék|zöld)",
            inputs(pageOf(editor)));
  show(editor, "KorvanePluginProductGroup");
  tick(editor, "Tejtermék");
  ok(editor);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  EXPECT_EQ("", values("product"));
  // The membership row has to go in the same OK as the values that depended on it.
  EXPECT_EQ("0", query("select count(*) from t_productproductgroup where t_product_1=1"));
}

TEST_F(ProductDataPageTest, ANewProductsValuesCarryItsNewIdAndARefusedOneKeepsNothing) {
  // Refuses the value rows only, so the failure comes from the page's part of the save and not
  // from the product's own insert.
  sql("create trigger refuse before insert on t_productproductdata begin select raise(abort, 'refused'); end;");
  // An id of -1 goes with the command for a new product, where the other tests pass a stored id.
  window->handle(window, FXSEL(FX::SEL_COMMAND, Korvane::TobrelWindow::ID_NEW_PRODUCT), reinterpret_cast<void*>(-1));
  runEvents();
  auto* editor = last<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, editor);
  ProductDataPanel* page = pageOf(editor);
  ASSERT_NE(nullptr, page);
  showValues(editor);
  EXPECT_EQ("hint", inputs(page));
  typeInto(editor->getNameInput(), "Új sajt");
  choose(editor->getMeasureInput(), "db");
  choose(editor->getPriceWidgets().vat, "27%");
  show(editor, "KorvanePluginProductGroup");
  tick(editor, "Élelmiszer");
  showValues(editor);
  EXPECT_EQ("Garancia: text= Megjegyzés: text=", inputs(page));
  // Quotes, a percent sign and a line break would come back changed if the text were put into a
  // statement or a format string unescaped.
  typeInto(static_cast<FX::FXTextField*>(variable(page, "Garancia")->getInput()), "\"egy\" év 100%\n");
  const std::string products = query("select count(*) from t_product");
  {
    // One OK is scripted for the one error box expected. The block ends the script before the
    // second save, which must raise no box.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    ok(editor);
    EXPECT_EQ(std::vector<std::string>{"Mentési hiba"}, boxes.captions());
  }
  // The new product's own row must be undone with its values; otherwise the next OK would leave
  // two products.
  EXPECT_EQ(products, query("select count(*) from t_product"));
  EXPECT_EQ(editor, last<Korvane::ProductDataWindow>());
  sql("drop trigger refuse;");
  ok(editor);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  // The product just saved has the highest id, and its value rows must carry that id rather than
  // the -1 the editor was opened with.
  const std::string id = query("select max(t_product_id) from t_product");
  // Megjegyzés gets its row too, with an empty value.
  EXPECT_EQ("1:1=két év 1:2=érett 1:3=2025.01.31 1:4=kék " + id + ":1=\"egy\" év 100%\n " + id + ":2=",
            values("product"));
}

TEST_F(ProductDataPageTest, TheServiceAndSuiteEditorsWriteTheirOwnValues) {
  struct Case {
    FX::FXSelector command;
    const char* kind;
    const char* shown;
    const char* stored;
  };
  // The service is in Élelmiszer and gets that group's two variables; the suite is in Tejtermék
  // and gets all four. The stored strings name rows with empty values too, such as "1:2=".
  const Case cases[] = {
    {Korvane::TobrelWindow::ID_SHOW_SERVICE, "service", "Garancia: text=egy év Megjegyzés: text=",
     "1:1=egy év 1:2= 1:3=2024.12.31"},
    {Korvane::TobrelWindow::ID_SHOW_SUITE, "suite",
     "Garancia: text= Megjegyzés: text= Lejárat: date=2026.06.30 Szín: list=(piros||kék|)",
     "1:1= 1:2= 1:3=2026.06.30 1:4="},
  };
  // Blanks around the choices go, empty pieces stay choices.
  sql("update t_productdata set args=' piros,, kék ,' where t_productdata_id=3;");
  // Each editor is opened twice: first to save without showing the page, then to read the inputs
  // built from the saved rows. For the list variable, ' piros,, kék ,' splits into "piros", "",
  // "kék" and "".
  for (const Case& each : cases) {
    // OK without a look at the page writes the rows the ticks call for.
    Korvane::PanelisedWindow* editor = open(each.command, 1);
    ASSERT_NE(nullptr, pageOf(editor)) << each.kind;
    ok(editor);
    EXPECT_EQ(each.stored, values(each.kind)) << each.kind;
    editor = open(each.command, 1);
    showValues(editor);
    EXPECT_EQ(each.shown, inputs(pageOf(editor))) << each.kind;
    screenshot(editor, std::string("productdata-") + each.kind + "-page");
    // Cancel closes the editor, so the next case does not start with this one still open.
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
  }
  // The service's Lejárat value is of a group it is not in: it stays untouched.
  EXPECT_EQ("2024.12.31", query("select value from t_serviceproductdata where t_productgroupproductdata_1=3"));
}

// Each statement of the page's save failed in turn: nothing is kept, the
// editor stays open with the edits, and the next OK writes them once.
TEST_F(ProductDataPageTest, TheSaveMeetsAFaultAtEachStatement) {
  // Szavatosság is new to Tejtermék; Veszélyes of Vegyiáru has a value.
  sql("insert into t_productdata (t_productdata_id, name, type) values (5, 'Szavatosság', 1), (6, 'Veszélyes', 1);"
      "insert into t_productgroupproductdata (t_productgroupproductdata_id, t_productgroup_1, t_productdata_1, "
      "position) values (5, 2, 5, 202), (6, 4, 6, 100);"
      "insert into t_productproductdata (t_productgroupproductdata_1, t_product_1, value) values (6, 1, 'igen');");
  // Declared outside the three lambdas because the first one sets it and the other two read it in
  // the same round.
  Korvane::PanelisedWindow* editor = nullptr;
  FaultSweep sweep(db());
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // An editor left open by a failed round would otherwise be found in the next. The loop
         // variable hides the open() helper only inside the loop; the call further down is the
         // helper again.
         for (auto* open : children<Korvane::ProductDataWindow>()) open->close(false);
         runEvents();
         editor = open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1);
         ASSERT_NE(nullptr, pageOf(editor));
         // Veszélyes shown, then unticked: its row goes; Szavatosság gets one.
         show(editor, "KorvanePluginProductGroup");
         tick(editor, "Vegyiáru");
         showValues(editor);
         typeInto(static_cast<FX::FXTextField*>(variable(pageOf(editor), "Garancia")->getInput()), "öt év");
         show(editor, "KorvanePluginProductGroup");
         tick(editor, "Vegyiáru");
       },
       [&] {
         ScriptedAnswers boxes;
         ok(editor);
         // Tells the sweep whether the save went through, again by the editor having closed.
         return last<Korvane::ProductDataWindow>() == nullptr;
       },
       // The typed values; the inputs shown follow the ticks at every OK.
       [&] {
         // After a good save the editor pointer is no longer usable, so the open windows are asked
         // before the page is.
         if (!last<Korvane::ProductDataWindow>()) return std::string("closed");
         std::string typed;
         for (FX::FXint i = 0; i < pageOf(editor)->getVariables().no(); i++) {
           const Variable* each = pageOf(editor)->getVariables()[i];
           // The row id is part of the text so that an id taken over from an insert that was
           // rolled back would show up as a difference.
           typed += str(each->name) + "=" + str(each->value) + "#" + std::to_string(each->valueId) + " ";
         }
         return typed;
       },
       true});
  // Guards against a sweep that met hardly any statement and so proved nothing: at least four
  // faults must have fired.
  EXPECT_GT(result.fired, 3u);
  std::string rows;
  for (const std::string& row : result.clean.at("t_productproductdata")) rows += (rows.empty() ? "" : " ") + row;
  // The leading letter marks the stored type, i for integer and t for text, so "töt év" is the
  // text "öt év". The row with id 5, the value of Veszélyes, is gone, and the row with id 6 is the
  // empty value of Szavatosság.
  EXPECT_EQ("i1|i1|i1|töt év i2|i2|i1|térett i3|i3|i1|t2025.01.31 i4|i4|i1|tkék i6|i5|i1|t", rows);
}

TEST_F(ProductDataPageTest, WithoutTheGroupPlugInThePageShowsItsHintAndWritesNothing) {
  // Switched off in the plug-in list, as the settings dialog does, then started again.
  app().reg().writeBoolEntry("Plugins", "KorvanePluginProductGroup", false);
  // Starts the program again so that the changed plug-in setting is read; the windows of the first
  // start are not used after this.
  ProgramWindowTest::start(true);
  runEvents();
  ASSERT_EQ(2, app().plugins.no());
  EXPECT_EQ(nullptr, groups());
  const std::string stored = values("product");
  // Without stored values the comparison at the end would hold even if the save had deleted
  // everything.
  ASSERT_NE("", stored);
  Korvane::PanelisedWindow* editor = open(Korvane::TobrelWindow::ID_SHOW_PRODUCT, 1);
  ASSERT_NE(nullptr, pageOf(editor));
  EXPECT_EQ(nullptr, groupsOf(editor));
  showValues(editor);
  EXPECT_EQ("hint", inputs(pageOf(editor)));
  // An edit of the product itself shows that the save really ran and wrote something.
  typeInto(static_cast<Korvane::ProductDataWindow*>(editor)->getNameInput(), "Trappista sajt");
  ok(editor);
  EXPECT_EQ(nullptr, last<Korvane::ProductDataWindow>());
  EXPECT_EQ("Trappista sajt", query("select name from t_product where t_product_id=1"));
  // Missing ticks must not be taken for "no group ticked", which in the first test removes all the
  // values of the product.
  EXPECT_EQ(stored, values("product"));
}

}
