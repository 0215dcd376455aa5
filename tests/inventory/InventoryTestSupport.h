#ifndef KORVANE_TEST_INVENTORYTESTSUPPORT_H
#define KORVANE_TEST_INVENTORYTESTSUPPORT_H

#include "InventoryTables.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"
#include "PluginContainer.h"
#include "PluginFolder.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace KorvaneTest {

// The built stock plug-in and its descriptor in a plug-in folder under `dataFolder`.
inline void installStockPlugin(const std::string& dataFolder) { installPlugin(dataFolder, "KorvanePluginInventory"); }

// Loads the plug-ins of a folder holding the stock plug-in into `app`, as
// the program does at start; answers what the loading wrote.
inline std::string loadStockPlugin(Korvane::Tobrel& app) {
  const std::string data = TempEnvironment::root() + "/data";
  installStockPlugin(data);
  app.dataFolder = (data + "/").c_str();
  ::testing::internal::CaptureStderr();
  app.loadPlugins();
  return ::testing::internal::GetCapturedStderr();
}

// The catalogue of the stock tests, active, in "db" at 27%:
//   1 "Csavar" stock-kept, stock row 10; 2 "Anya" not stock-kept, stock row 10;
//   3 "Alátét" stock-kept, no stock row; 4 "Szeg" stock-kept, stock row with no count;
//   suite 1 "Készlet": 3 "Csavar", 1 "Anya" and 2 of suite 2; suite 2 "Zacskó": 1 "Szeg".
const char* const STOCK_CATALOGUE =
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) values "
    "(1, 1, 'Csavar', 9, 15, 100, 1, 1), (2, 1, 'Anya', 9, 15, 50, 1, 0), (3, 1, 'Alátét', 9, 15, 10, 1, 1), "
    "(4, 1, 'Szeg', 9, 15, 5, 1, 1);"
    "insert into t_inventory (t_inventory_id, t_product_1, count) values (1, 1, 10), (2, 2, 10), (4, 4, NULL);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Készlet', 9, 15, 500, 1), (2, 1, 'Zacskó', 9, 15, 20, 1);"
    "insert into t_suiteitem (t_suiteitem_id, t_product_1, t_suite_1, quantity, t_suite_2) values (1, 1, NULL, 3, 1), "
    "(2, 2, NULL, 1, 1), (3, NULL, 2, 2, 1), (4, 4, NULL, 1, 2);";

// Every stock row as "product=count" ("-" for no count), by product.
const char* const STOCK_BY_PRODUCT = "select group_concat(t_product_1 || '=' || coalesce(count, '-'), ' ') from (select * "
                                     "from t_inventory order by t_product_1)";

// A started program with the stock plug-in loaded from a plug-in folder
// (its hooks in the registry, its tables declared), over a company
// database of the real schema, with the owning company (partner 1), a
// partner (2) and the stock tests' catalogue.
class StockTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    const std::string loadLog = loadStockPlugin(app);
    ASSERT_EQ(1, app.plugins.no()) << loadLog;
    Korvane::Plugin::Inventory::Model::initDB(db);
    sql(STOCK_CATALOGUE);
  }

  std::string stock() { return query(STOCK_BY_PRODUCT); }
};

}

#endif
