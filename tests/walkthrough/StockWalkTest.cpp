/*
 * Drives the stock plugin through a stock-taking and then a delivery note, following one paper
 * product's count from the sheet to the database, the product list and the product editor. The
 * plugin is installed before the program first starts. The stock-taking must come first, because
 * it sets the 50 from which the note takes 3. The product list is reloaded after each change
 * before it is read.
 */
#include "../inventory/InventoryTestSupport.h"
#include "CatalogueListWindows.h"
#include "CatalogueWindows.h"
#include "DBIconList.h"
#include "DBLabel.h"
#include "InventoryCheckWindow.h"
#include "InventoryListWindow.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::Plugin::Inventory::UI::InventoryCheckWindow;
using Korvane::Plugin::Inventory::UI::InventoryListWindow;

namespace {

class StockWalk : public Walkthrough {
protected:
  // Must match the product's name exactly, because it is compared with list and sheet cells and
  // placed in the SQL below.
  static constexpr const char* PAPER = "Másolópapír A4, 500 lap";

  void SetUp() override {
    Walkthrough::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the plugin
    // would still be installed for a skipped test.
    if (IsSkipped()) return;
    installStockPlugin(program.dataFolder());
  }
  // The product list's row of `name`, -1 when it is not listed.
  static int rowOf(Korvane::ProductListWindow* list, const std::string& name) {
    for (FX::FXint i = 0; i < list->getList()->getNumItems(); i++)
      if (text(list->getList()->getItemText(i).section('\t', 0)) == name) return i;
    return -1;
  }
  // Reads the stock from the list's second column. For a product that is not listed the text is no
  // number, so std::stod in the callers throws and the test fails instead of reading a false zero.
  static std::string shownStock(Korvane::ProductListWindow* list, const std::string& name) {
    const int row = rowOf(list, name);
    return row < 0 ? "<not listed>" : text(list->getList()->getItemText(row).section('\t', 1));
  }
  // Uses a product list that is already open, and goes through the menu only when there is none.
  // Either way the caller gets a list to read anew; one fetched before a stock change may show old
  // counts.
  Korvane::ProductListWindow* products() {
    std::vector<Korvane::ProductListWindow*> open = children<Korvane::ProductListWindow>();
    if (open.empty()) {
      chooseMenu("Beállítások", "Termékek");
      return newest<Korvane::ProductListWindow>();
    }
    // Brought to the front, the list loads its rows again.
    window->mdiClient->setActiveChild(open.back());
    send(open.back(), FX::SEL_SELECTED, 0);
    return open.back();
  }
};

TEST_F(StockWalk, AStockTakingSetsTheCountsAndADeliveryNoteTakesFromThem) {
  firstStart({}, true);
  Korvane::ProductListWindow* list = products();
  ASSERT_NE(nullptr, list);
  shot(window, "stock-products-before");

  // Stock-taking: a new sheet of every product kept in stock, each counted.
  chooseMenu("Készlet", "Leltár");
  InventoryListWindow* takings = newest<InventoryListWindow>();
  ASSERT_NE(nullptr, takings);
  shot(window, "stock-takings");
  // Each heading shows whole.
  for (FX::FXint column = 0; column < takings->getList()->getNumHeaders(); column++)
    EXPECT_LE(takings->getList()->getFont()->getTextWidth(takings->getList()->getHeaderText(column)) + 16,
              takings->getList()->getHeaderSize(column)) << text(takings->getList()->getHeaderText(column));
  send(takings, FX::SEL_COMMAND, InventoryListWindow::ID_NEW);
  InventoryCheckWindow* sheet = newest<InventoryCheckWindow>();
  ASSERT_NE(nullptr, sheet);
  Korvane::DBTable* table = sheet->getTable();
  // The expected row count comes from the database, so the test does not depend on how many
  // stocked products the data holds.
  const int kept = std::stoi(value("select count(*) from t_product where inventory = 1"));
  ASSERT_EQ(kept, table->getNumRows());
  // With more than one row, the loop below also counts products other than the paper.
  ASSERT_GT(kept, 1);
  int paperRow = -1;
  for (int row = 0; row < table->getNumRows(); row++) {
    const bool paper = text(table->getItemText(row, InventoryCheckWindow::COLUMN_NAME)) == PAPER;
    if (paper) paperRow = row;
    // The paper gets 50 and the others their row number plus one, so row 0 gets 1 and row 1 gets
    // 2. No row is left uncounted.
    typeCell(table, row, InventoryCheckWindow::COLUMN_COUNTED, paper ? "50" : FX::FXStringVal(row + 1));
  }
  ASSERT_GE(paperRow, 0);
  shot(window, "stock-sheet-counted");
  {
    // No answers are scripted because a fully counted sheet must close without a question. The
    // block ends this object's life before the delivery note scripts its own answer.
    ScriptedAnswers none;
    send(sheet, FX::SEL_COMMAND, InventoryCheckWindow::ID_OK);
    EXPECT_TRUE(none.asked.empty()) << ::testing::PrintToString(none.captions());
  }
  EXPECT_TRUE(children<InventoryCheckWindow>().empty());
  EXPECT_EQ("0", value("select pending from t_inventorycheck"));
  // Read straight from the table, to show that the count was stored and not merely displayed.
  EXPECT_EQ("50.0", value("select i.count from t_inventory i join t_product p on p.t_product_id = i.t_product_1 "
                          "where p.name = '" + std::string(PAPER) + "'"));
  list = products();
  shot(window, "stock-products-counted");
  EXPECT_EQ(50.0, std::stod(shownStock(list, PAPER))) << shownStock(list, PAPER);

  // A delivery note of three packs takes them from the stock.
  InvoiceDataWindow* note =
      newDocument(openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Szállítólevél", "Szerkesztés alatt"}), "Minta");
  ASSERT_NE(nullptr, note);
  EXPECT_EQ(std::vector<std::string>{PAPER}, addCatalogueLine(note, "Másoló", "3"));
  pauseForCheck(note);
  shot(window, "delivery-note");
  // The buyer's transfer proposes a later deadline: a warning, issued anyway.
  const auto asked = ok(note, {FX::MBOX_CLICKED_YES}, "delivery-note-issue");
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  EXPECT_EQ("451", value("select t_invoicestatus_1 from t_invoice"));
  // 50 counted less 3 delivered leaves 47.
  EXPECT_EQ("47.0", value("select i.count from t_inventory i join t_product p on p.t_product_id = i.t_product_1 "
                          "where p.name = '" + std::string(PAPER) + "'"));

  list = products();
  shot(window, "stock-products-delivered");
  EXPECT_EQ(47.0, std::stod(shownStock(list, PAPER))) << shownStock(list, PAPER);
  // rowOf cannot give -1 here: for an unlisted product the std::stod above would already have
  // thrown.
  openRow(list->getList(), rowOf(list, PAPER));
  auto* product = newest<Korvane::ProductDataWindow>();
  ASSERT_NE(nullptr, product);
  shot(window, "stock-product-editor");
  // The editor's label is a third view of the count and must agree with the database and the list.
  EXPECT_EQ(47.0, std::stod(text(product->getCountLabel()->getText()))) << text(product->getCountLabel()->getText());
}

}
