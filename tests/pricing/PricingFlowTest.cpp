/*
 * Follows one purchase through three cooperating plug-ins in a running program. The margin is set
 * in a settings dialog, an incoming invoice is then saved in the invoice editor, and that save
 * both records the stock and sets a new product price. The price editor is opened last and must
 * find the purchase price of that very invoice line. Each stage uses what the one before it
 * stored, so the steps of the test cannot be reordered.
 */
#include "../editor/FlowTestSupport.h"
#include "AutoPricing.h"
#include "InsideModal.h"
#include "MenuItemPlugin.h"
#include "InvoiceItemListTable.h"
#include "ModalSteps.h"
#include "PluginFolder.h"
#include "PricingTable.h"
#include "PricingWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;
using namespace KorvaneTest;

namespace {

// An incoming invoice issued in the editor with the stock, automatic
// pricing and price editor plug-ins loaded from the plug-in folder.
class PricingFlowTest : public FlowTest {
public:
  // The plug-ins are copied and withPlugins is set before startFlows(), since they are loaded at
  // the start. The count of three stops the test early if one did not load.
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped()) return;
    for (const char* stem : {"KorvanePluginInventory", "KorvanePluginAutoPricing", "KorvanePluginPriceTable"})
      installPlugin(program.dataFolder(), stem);
    withPlugins = true;
    startFlows();
    ASSERT_EQ(3, app().plugins.no());
    // The product starts at a price of 100, which differs from each result expected later. Partner
    // 2 becomes a vendor because the test picks it as the seller.
    sql("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) "
        "values (1, 1, 'Csavar', 9, 15, 100, 1, 1);"
        "update t_partner set vendor=1 where t_partner_id=2;");
  }
  // Finds a plug-in by its class, whatever the load order, and returns null when none matches.
  template <class T> T* plugin() {
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (T* found = dynamic_cast<T*>(app().plugins[i])) return found;
    return nullptr;
  }
};

TEST_F(PricingFlowTest, AnIssuedIncomingInvoiceMovesStockAndSetsThePriceAndTheEditorPricesFromThatLine) {
  // The margin, set in the plug-in's settings dialog.
  auto* pricing = plugin<Korvane::Plugin::AutoPricing::AutoPricingContainer>();
  ASSERT_NE(nullptr, pricing);
  ASSERT_EQ(1, pricing->onHasSettings(nullptr, 0, nullptr));
  // Prepared before onSettings(), which does not return until the modal dialog is closed.
  ModalSteps margin(&app(), {{true, [&](FX::FXTopWindow* dialog) {
                                auto* spinner = findWidget<FX::FXSpinner>(dialog);
                                ASSERT_NE(nullptr, spinner);
                                EXPECT_EQ("Beszerzési árhoz képest:", str(findWidget<FX::FXLabel>(dialog, [](FX::FXLabel* l) {
                                                                            return str(l->getText()).find("képest") !=
                                                                                   std::string::npos;
                                                                          })->getText()));
                                setValue(spinner, 20);
                                screenshot(dialog, "AutoPricingSettings");
                              }}});
  pricing->onSettings(nullptr, 0, nullptr);
  ASSERT_TRUE(margin.allRan());
  // The default is 0, so reading 20 proves that the dialog stored the margin.
  EXPECT_EQ(20, app().reg().readIntEntry("AutoPricingModule", "PriceRate", 0));

  InvoiceDataWindow* editor = openNew(Invoice::OPEN_INCOMING);
  ASSERT_NE(nullptr, editor);
  pickPartner(editor->getSellerPanel(), "Vevő", "2");
  InvoiceItemListTable* table = editor->getItemTable();
  send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  // Ends any cell input that the new row may have opened, so that pickItem() starts from a table
  // at rest.
  table->cancelInput();
  pickItem(table, 0, "Csavar", "11");
  type(table, 0, InvoiceItemListTable::QUANTITY, "4");
  type(table, 0, InvoiceItemListTable::PRICE, "80");
  {
    // Saving asks two questions, and both need a yes.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    runEvents();
  }
  // The closed editor is the sign that the save went through; the queries below rely on it.
  ASSERT_EQ(nullptr, last<InvoiceDataWindow>());
  // The id is read back rather than assumed; the newest line is the one just saved.
  const std::string line = query("select max(t_invoiceitem_id) from t_invoiceitem");
  EXPECT_EQ("251", query("select t_invoicestatus_1 from t_invoice"));
  // One save: the stock hook recorded the intake line, the price hook the new price.
  EXPECT_EQ("4.0|" + line, query("select count || '|' || t_invoiceitem_1 from t_inventory where t_product_1=1"));
  // The purchase price of 80 with the 20 percent margin gives 96, in place of the former 100.
  EXPECT_EQ("96.0", query("select price from t_product where t_product_id=1"));

  // The price editor's purchase price is that line's.
  for (FX::FXint i = 0; i < app().plugins.no(); i++)
    if (str(app().plugins[i]->name) == "KorvanePluginPriceTable")
      dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(app().plugins[i]->modules[0])->onMenuCommand(nullptr, 0, nullptr);
  runEvents();
  auto* prices = last<Korvane::Plugin::Pricing::UI::PricingWindow>();
  ASSERT_NE(nullptr, prices);
  auto* rows = prices->getTable();
  ASSERT_EQ(1, rows->getNumRows());
  EXPECT_EQ("96.0", str(rows->getItemText(0, 1)));
  // The intake price itself, not the 96 that pricing made of it.
  EXPECT_DEC("80", rows->getPurchasePrice(0));
  rows->selectRow(0);
  ModalSteps percent(&app(), {{true, [](FX::FXTopWindow* dialog) { static_cast<FX::FXInputDialog*>(dialog)->setText("50"); }}});
  rows->handle(rows, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::Pricing::UI::PricingTable::ID_CHANGE_WITH_PCT_IN), nullptr);
  runEvents();
  // 80 with 50 percent is 120; counting from the current price of 96 would give 144.
  EXPECT_EQ("120", str(rows->getItemText(0, 1)));
  send(prices, FX::SEL_COMMAND, Korvane::Plugin::Pricing::UI::PricingWindow::ID_OK);
  runEvents();
  EXPECT_EQ("120.0", query("select price from t_product where t_product_id=1"));
}

}
