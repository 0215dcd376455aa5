/*
 * Starts the whole program with the stock plug-in in its plug-in folder and looks at what the
 * start leaves behind: the menu bar of the main window and the plug-in's tables in the database.
 * SetUp places the plug-in before start() runs, because plug-ins are loaded during the start. A
 * test that needs another plug-in or other settings therefore adds them before it calls start().
 */
#include "GuiTestSupport.h"
#include "InventoryContainer.h"
#include "InventoryTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::TobrelWindow;

namespace {

// The program started in-process with the built stock plug-in in its
// plug-in folder, up to its main window and the plug-ins' start.
class InventoryMenuTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    installStockPlugin(program.dataFolder());
  }
  TobrelWindow* start() { return ProgramWindowTest::start(true); }

  // The titles come in bar order, so an index here fits childAtIndex() too. The text is without
  // the hotkey mark: "Kész&let" reads as "Készlet".
  std::vector<std::string> titles() const {
    std::vector<std::string> all;
    for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext())
      all.push_back(static_cast<FX::FXMenuTitle*>(w)->getText().text());
    return all;
  }

  // Lists indexes as well as tables, because both have their names in sqlite_master. Sorting by
  // name makes the answers of two starts comparable, and with no match the answer is empty.
  std::string tables() {
    return str(program.app().getDB()->query(
        "select group_concat(name || ':' || sql, ';') from (select name, sql from sqlite_master where name like "
        "'%inventorycheck%' or name like '%inventorybooking%' order by name)",
        true));
  }
};

TEST_F(InventoryMenuTest, StartDeclaresTheTablesAndAddsTheStockTakingCommand) {
  start();
  auto* container = dynamic_cast<Korvane::Plugin::Inventory::InventoryContainer*>(program.app().plugins[0]);
  ASSERT_NE(nullptr, container);
  std::vector<std::string> bar = titles();
  ASSERT_LT(1u, bar.size());
  EXPECT_EQ("Készlet", bar[1]);
  FX::FXMenuTitle* stock = static_cast<FX::FXMenuTitle*>(window->getMenuBar()->childAtIndex(1));
  ASSERT_EQ(1, stock->getMenu()->numChildren());
  FX::FXMenuCommand* entry = dynamic_cast<FX::FXMenuCommand*>(stock->getMenu()->getFirst());
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ("Leltár", std::string(entry->getText().text()));
  EXPECT_EQ(container->getIcon16(), entry->getIcon());
  // Target and selector together say where a click goes: the command is sent to the plug-in's
  // container with the number 2.
  EXPECT_EQ(container, entry->getTarget());
  EXPECT_EQ(FX::FXSelector(2), entry->getSelector());
  const std::string declared = tables();
  EXPECT_NE(std::string::npos, declared.find("idx_t_inventorybooking_t_product_1")) << declared;
  EXPECT_NE(std::string::npos, declared.find("t_inventorycheckitem:CREATE TABLE")) << declared;

  stock->getMenu()->popup(nullptr, window->getX() + stock->getX(), window->getY() + stock->getHeight());
  // The opened menu is drawn only when its events are handled, so they run before the picture is
  // taken.
  runEvents(&program.app());
  saveScreenshot(&program.app(), stock->getMenu(), "InventoryMenu");
  stock->getMenu()->popdown();

  // A second start changes nothing.
  stop();
  // The menu pointers above belong to the first start; from here on only the copied texts are
  // compared.
  start();
  EXPECT_EQ(declared, tables());
  EXPECT_EQ(bar, titles());
}

TEST_F(InventoryMenuTest, AnExistingStockMenuIsReused) {
  program.plugin("KorvanePluginTestMenus", "");
  start();
  EXPECT_EQ(2, program.app().plugins.no());
  std::vector<std::string> bar = titles();
  // One title, though two plug-ins are loaded: the stock command joined the menu that was there,
  // which now has three entries.
  EXPECT_EQ(1, std::count(bar.begin(), bar.end(), std::string("Készlet")));
  FX::FXMenuTitle* stock = static_cast<FX::FXMenuTitle*>(window->getMenuBar()->childAtIndex(1));
  EXPECT_EQ("Készlet", std::string(stock->getText().text()));
  EXPECT_EQ(3, stock->getMenu()->numChildren());
}

TEST_F(InventoryMenuTest, ADisabledPluginAddsNoMenuAndNoTable) {
  // The plug-in is still in the folder from SetUp; only this setting, written before the start,
  // keeps it from adding its menu and declaring its tables.
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginInventory=false\n");
  start();
  std::vector<std::string> bar = titles();
  EXPECT_EQ(0, std::count(bar.begin(), bar.end(), std::string("Készlet")));
  EXPECT_EQ("", tables());
}

}
