/*
 * Follows discount rules from the window where they are typed to the price on a printed invoice.
 * The fixture installs three plug-ins, starts the program and fills the groups and a euro rate.
 * The test then makes two rules through the table's cell editors, stores them with OK and opens
 * invoices whose lines must carry the reduced prices. The database, the editor's cells, the
 * invoice object and the PDF text are checked in turn.
 */
#include "../editor/FlowTestSupport.h"
#include "AllowanceContainer.h"
#include "AllowanceTable.h"
#include "AllowanceWindow.h"
#include "InvoiceItemListTable.h"
#include "PluginFolder.h"
#include "ScriptedAnswers.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using Korvane::Plugin::Allowance::UI::AllowanceTable;
using Korvane::Plugin::Allowance::UI::AllowanceWindow;
using namespace KorvaneTest;

namespace {

// The discount, product-group and partner-group plug-ins loaded from the
// plug-in folder. Fúrógép is in Kézi under Szerszám, the drill bits in
// Egyéb; the buyer (partner 2) is in the partner group Nagyker.
class AllowanceFlowTest : public FlowTest {
public:
  void SetUp() override {
    FlowTest::SetUp();
    // A skip in the base only returns from the base's SetUp, so this body has to stop by itself;
    // otherwise it would go on without a started program.
    if (IsSkipped()) return;
    for (const char* stem : {"KorvanePluginProductGroup", "KorvanePluginPartnerGroup", "KorvanePluginAllowanceTable"})
      installPlugin(program.dataFolder(), stem);
    // The plug-in files and this flag have to be in place before startFlows, which starts the
    // program that loads them; the count of 3 below confirms the loading.
    withPlugins = true;
    startFlows();
    ASSERT_EQ(3, app().plugins.no());
    cashProducts();
    // Group 2 has group 1 as its parent and product 14 is put only in group 2, so a rule on
    // Szerszám reaches it through the parent alone.
    sql("insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (1, 'Szerszám', NULL), "
        "(2, 'Kézi', 1), (3, 'Egyéb', NULL);"
        "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (2, 14), (3, 15);"
        "insert into t_partnergroup (t_partnergroup_id, name) values (1, 'Nagyker');"
        "insert into t_partnerpartnergroup (t_partnergroup_1, t_partner_1) values (1, 2);"
        "update t_currency set rate=400 where name='EUR';");
  }
  // The discount window, opened by its entry in the main window's settings menu (the pane with "Partnerek").
  AllowanceWindow* openDiscounts() {
    FX::FXMenuCommand* entry = nullptr;
    // FOX makes menu panes top-level shells under the root window, not children of the window that
    // uses them, so the search walks the root's children and keeps those owned by the main window.
    for (FX::FXWindow* shell = app().getRootWindow()->getFirst(); shell && !entry; shell = shell->getNext()) {
      auto* pane = dynamic_cast<FX::FXMenuPane*>(shell);
      if (!pane || pane->getOwner() != window) continue;
      if (!findWidget<FX::FXMenuCommand>(pane, [](FX::FXMenuCommand* c) { return str(c->getText()) == "Partnerek"; }))
        continue;
      entry = findWidget<FX::FXMenuCommand>(pane, [](FX::FXMenuCommand* c) { return str(c->getText()) == "Kedvezmények"; });
    }
    EXPECT_NE(nullptr, entry);
    if (!entry) return nullptr;
    // Calls the entry's target with the entry's own selector, which is what a click on it would
    // send.
    entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
    runEvents();
    return last<AllowanceWindow>();
  }
  void chooseCell(AllowanceTable* table, FX::FXint row, FX::FXint column, const char* name) {
    table->setCurrentItem(row, column);
    table->startInput(row, column);
    // Product groups form a tree and are edited in a tree list box; the other columns chosen by
    // name use a combo box. In both cases the name has to be present before it is selected.
    if (column == AllowanceTable::PRODUCT_GROUP) {
      auto* box = findWidget<FX::FXTreeListBox>(table);
      ASSERT_NE(nullptr, box);
      ASSERT_NE(nullptr, box->findItem(name)) << name;
      box->setCurrentItem(box->findItem(name));
    } else {
      auto* combo = findWidget<FX::FXComboBox>(table);
      ASSERT_NE(nullptr, combo);
      ASSERT_LE(0, combo->findItem(name)) << name;
      KorvaneTest::choose(combo, combo->findItem(name));
    }
    table->acceptInput(TRUE);
    runEvents();
  }
  // The price the editor's line shows and holds, as "shown|held".
  static std::string linePrice(InvoiceDataWindow* editor, FX::FXint row) {
    // Both halves are compared because the cell's text is formatted, as in "22 491", while the
    // item holds the plain number 22491.
    return str(editor->getItemTable()->getItemText(row, InvoiceItemListTable::PRICE)) + "|" +
           str(editor->getInvoice()->items[row]->itemPrice.toString());
  }
};

TEST_F(AllowanceFlowTest, RulesMadeInTheWindowPriceTheEditorsLinesAndTheIssuedInvoice) {
  AllowanceWindow* discounts = openDiscounts();
  ASSERT_NE(nullptr, discounts);
  AllowanceTable* table = discounts->getTable();
  ASSERT_EQ(0, table->getNumRows());
  // 10% on Szerszám for Nagyker; a fixed 3000 on Egyéb in March.
  send(table, FX::SEL_COMMAND, AllowanceTable::ID_NEW_ALLOWANCE);
  // Ends any input open on the new row, so that chooseCell starts the editor of the cell it wants.
  table->cancelInput();
  chooseCell(table, 0, AllowanceTable::PRODUCT_GROUP, "Szerszám");
  chooseCell(table, 0, AllowanceTable::PARTNER_GROUP, "Nagyker");
  type(table, 0, AllowanceTable::VALUE, "10");
  chooseCell(table, 0, AllowanceTable::KIND, "százalék");
  send(table, FX::SEL_COMMAND, AllowanceTable::ID_NEW_ALLOWANCE);
  table->cancelInput();
  chooseCell(table, 1, AllowanceTable::PRODUCT_GROUP, "Egyéb");
  type(table, 1, AllowanceTable::VALUE, "3000");
  chooseCell(table, 1, AllowanceTable::KIND, "fix ár");
  table->setItemText(1, AllowanceTable::FROM, "2024.03.01");
  table->setItemText(1, AllowanceTable::TO, "2024.03.31");
  screenshot(discounts, "AllowanceFlowWindow");
  send(discounts, FX::SEL_COMMAND, AllowanceWindow::ID_OK);
  EXPECT_EQ(nullptr, last<AllowanceWindow>());
  // Groups are stored as ids, empty here where the rule is for everyone, and the dates typed with
  // dots are stored with dashes.
  EXPECT_EQ("1|1|10.0|1|| 3||3000.0|3|2024-03-01|2024-03-31",
            query("select group_concat(row, ' ') from (select coalesce(t_productgroup_1, '') || '|' || "
                  "coalesce(t_partnergroup_1, '') || '|' || value || '|' || t_allowancetype_1 || '|' || "
                  "coalesce(aw_from, '') || '|' || coalesce(aw_to, '') as row from t_allowance order by 1)"));

  // The buyer's new invoice: Fúrógép of the child group at 90%, the bits at the fixed price.
  InvoiceDataWindow* editor = openCashInvoice();
  ASSERT_NE(nullptr, editor);
  // The 10% leaves 22491 of a catalogue price of 24990, since 24990 * 0.9 = 22491.
  EXPECT_EQ("22 491|22491", linePrice(editor, 0));
  EXPECT_EQ("3 000|3000", linePrice(editor, 1));
  screenshot(editor, "AllowanceFlowInvoice");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  }
  ASSERT_EQ(nullptr, last<InvoiceDataWindow>());
  const std::string reference = query("select reference from t_invoice where t_invoicestatus_1=151");
  EXPECT_EQ("22491.0 3000.0", query("select group_concat(itemprice, ' ') from (select itemprice from t_invoiceitem "
                                    "order by t_invoiceitem_id)"));
  const std::string text = pdfText(printed(reference));
  EXPECT_NE(std::string::npos, text.find("22 491")) << text;
  EXPECT_NE(std::string::npos, text.find("3 000")) << text;

  // The same lines in euro: the catalogue price and the fixed price converted at 400.
  InvoiceDataWindow* euro = openCashInvoice();
  ASSERT_NE(nullptr, euro);
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    choose(euro->getCurrencyCombo(), "EUR");
  }
  ASSERT_EQ("EUR", str(euro->getInvoice()->currency));
  // 22491 / 400 = 56.2275 and 3000 / 400 = 7.5; the held price is not rounded to cents.
  EXPECT_EQ("56.2275", str(euro->getInvoice()->items[0]->itemPrice.toString()));
  EXPECT_EQ("7.5", str(euro->getInvoice()->items[1]->itemPrice.toString()));
  screenshot(euro, "AllowanceFlowEuroInvoice");
  ScriptedAnswers close({FX::MBOX_CLICKED_NO});
  euro->onClose();
  runEvents();
}

}
