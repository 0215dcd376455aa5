/*
 * Checks the stock plug-in without a main window. One test loads it into the program object and
 * looks at its container, its two modules and the weights of its hooks; another searches the built
 * message catalogue for the plug-in's texts. The last calls Model::initDB straight on the test
 * database several times, on empty, complete and partly declared tables, and compares the schema
 * after each call.
 */
#include "EntityPlugin.h"
#include "InventoryCheckInvoiceModule.h"
#include "InventoryContainer.h"
#include "InventoryTestSupport.h"
#include "InvoicePlugin.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Plugin::Inventory::InventoryContainer;

namespace {

class InventoryPluginTest : public InvoiceDatabaseTest {
protected:
  // Each table's columns as "name type notnull", then its indexes.
  std::string schema() {
    return tableShapes(db, {"t_inventorycheck", "t_inventorycheckitem", "t_inventorybooking"});
  }
};

TEST_F(InventoryPluginTest, TheContainerHasNoSettingsAndItsHooksTheirWeights) {
  // The log is what loading wrote to the error output, shown if the plug-in did not load. The
  // count is asserted before plugins[0] is read.
  const std::string log = loadStockPlugin(app);
  ASSERT_EQ(1, app.plugins.no()) << log;
  InventoryContainer* container = dynamic_cast<InventoryContainer*>(app.plugins[0]);
  ASSERT_NE(nullptr, container);
  ASSERT_NE(nullptr, container->getIcon16());
  EXPECT_EQ(16, container->getIcon16()->getHeight());
  EXPECT_EQ(nullptr, container->getIcon32());
  // In FOX a handler answers 0 for a message it did not handle, so the container offers no
  // settings command.
  EXPECT_EQ(0, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));

  ASSERT_EQ(2, container->modules.no());
  EXPECT_NE(nullptr, dynamic_cast<Korvane::Plugin::Inventory::InventoryCheckInvoiceModule*>(container->modules[0]));
  auto* hooks = dynamic_cast<Korvane::Plugin::Inventory::InvoicePlugin*>(container->modules[1]);
  ASSERT_NE(nullptr, hooks);
  // The order is load, save, delete, XML and string weight. StockCrashTest puts hooks of its own
  // at save weights 105 and 150, on either side of this 110, so changing it also moves the points
  // where that test stops.
  EXPECT_EQ("110 110 99 0 0", std::to_string(hooks->loadWeight) + " " + std::to_string(hooks->saveWeight) + " " +
                                  std::to_string(hooks->deleteWeight) + " " + std::to_string(hooks->getXmlWeight()) + " " +
                                  std::to_string(hooks->getStringWeight()));
  // The one hook object serves both invoices and their lines, and refuses other classes such as
  // products.
  EXPECT_TRUE(hooks->canHandle(*FXMETACLASS(Korvane::Invoice)));
  EXPECT_TRUE(hooks->canHandle(*FXMETACLASS(Korvane::InvoiceItem)));
  EXPECT_FALSE(hooks->canHandle(*FX::FXMetaClass::getMetaClassFromName("Product")));
}

TEST_F(InventoryPluginTest, ItsOwnCatalogueCarriesItsTexts) {
  // A compiled gettext catalogue holds its strings as plain bytes, so a search in the raw file
  // finds them. Hotkey marks and the closing line break belong to the text and have to match.
  const std::string catalogue = readFile(KORVANE_BUILD_PREFIX "/share/locale/hu/LC_MESSAGES/KorvanePluginInventory.mo");
  for (const char* text : {"Készletkezelés", "Leltár és készletkezelés modul\n", "Kész&let", "&Leltár",
                           "A számla nem véglegesíthető, mert egy leltár folyamatban van!"}) {
    EXPECT_NE(std::string::npos, catalogue.find(text)) << text;
  }
}

TEST_F(InventoryPluginTest, TheTablesAreDeclaredOnceAndCompletedWhenPartial) {
  const std::string declared =
      "t_inventorycheck: t_inventorycheck_id INTEGER checkdate TEXT commenttext TEXT pending INTEGER\n"
      "t_inventorycheckitem: t_inventorycheckitem_id INTEGER t_product_1 INTEGER notnull t_inventorycheck_1 INTEGER notnull "
      "count DOUBLE [idx_t_inventorycheckitem_t_product_1]\n"
      "t_inventorybooking: t_inventorybooking_id INTEGER t_invoiceitem_1 INTEGER notnull t_product_1 INTEGER notnull "
      "expires TIMESTAMP quantity DOUBLE [idx_t_inventorybooking_t_invoiceitem_1] [idx_t_inventorybooking_t_product_1]\n";
  Korvane::Plugin::Inventory::Model::initDB(db);
  EXPECT_EQ(declared, schema());
  // The column list does not show foreign keys, so they are looked up in the stored SQL. The
  // pattern takes names that begin with t_inventory and so leaves out the indexes, which begin
  // with idx_.
  const std::string definitions = query("select group_concat(sql, ';') from sqlite_master where name like 't_inventory%'");
  EXPECT_NE(std::string::npos, definitions.find("t_product_1 INTEGER NOT NULL REFERENCES t_product(t_product_id)"));
  Korvane::Plugin::Inventory::Model::initDB(db);
  // The stored SQL has to be the same to the letter: a second call neither rebuilds nor alters a
  // table that is complete.
  EXPECT_EQ(definitions, query("select group_concat(sql, ';') from sqlite_master where name like 't_inventory%'"));

  // A table missing a column or an index gets it; rows stay.
  sql("drop table t_inventorybooking; create table t_inventorybooking (t_inventorybooking_id INTEGER PRIMARY KEY "
      "AUTOINCREMENT, t_invoiceitem_1 INTEGER NOT NULL REFERENCES t_invoiceitem(t_invoiceitem_id), t_product_1 INTEGER NOT "
      "NULL REFERENCES t_product(t_product_id), quantity DOUBLE); insert into t_inventorybooking (t_invoiceitem_1, "
      "t_product_1, quantity) values (1, 1, 2); drop table t_inventorycheck;");
  // This call finds t_inventorycheck gone and t_inventorybooking without its expires column and
  // both indexes. SQLite adds a new column at the end, so expires now stands after quantity,
  // unlike in a fresh table; code that reads these columns has to go by name and not by position.
  Korvane::Plugin::Inventory::Model::initDB(db);
  EXPECT_EQ(
      "t_inventorycheck: t_inventorycheck_id INTEGER checkdate TEXT commenttext TEXT pending INTEGER\n"
      "t_inventorycheckitem: t_inventorycheckitem_id INTEGER t_product_1 INTEGER notnull t_inventorycheck_1 INTEGER notnull "
      "count DOUBLE [idx_t_inventorycheckitem_t_product_1]\n"
      "t_inventorybooking: t_inventorybooking_id INTEGER t_invoiceitem_1 INTEGER notnull t_product_1 INTEGER notnull "
      "quantity DOUBLE expires TIMESTAMP [idx_t_inventorybooking_t_invoiceitem_1] [idx_t_inventorybooking_t_product_1]\n",
      schema());
  // The row inserted before the call is still there, so the table was extended and not made anew.
  // The 2 reads as "2.0" because the column is a DOUBLE.
  EXPECT_EQ("2.0", query("select quantity from t_inventorybooking"));
}

}
