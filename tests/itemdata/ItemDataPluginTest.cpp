/*
 * Starts a program over a test database, loads the item-data plug-in and checks what the start
 * leaves behind: tables with their indexes, one built-in variable, and a registry that turns a
 * type number into an entry object. The database is read as text through schema(), so that one
 * comparison covers columns, indexes and rows. The registry is an object of the whole process, not
 * of the fixture, and the count of 0 for a disabled plug-in holds only if it is empty when that
 * test begins.
 */
#include "ItemDataTables.h"
#include "ItemDataTestSupport.h"
#include "PluginContainer.h"

using namespace KorvaneTest;
using Korvane::Plugin::ItemData::ItemDataContainer;
using Korvane::Plugin::ItemData::plugins;

namespace {

class ItemDataPluginTest : public InvoiceDatabaseTest {
protected:
  // Each table's columns as "name type notnull", then its indexes.
  std::string schema() {
    // In SQLite, joining NULL with || gives NULL and group_concat skips it, so without the
    // coalesce a variable that has no vvalue would vanish from the text.
    return tableShapes(db, {"t_invoiceitemdata", "t_itemvariable", "t_productitemdata", "t_serviceitemdata",
                            "t_suiteitemdata"}) +
           query("select group_concat(t_itemvariable_id || '|' || name || '|' || type || '|' || process || '|' "
                 "|| mandatory || '|' || coalesce(vvalue, '-')) from t_itemvariable");
  }
};

TEST_F(ItemDataPluginTest, InitMakesTheTablesAndTheQuantityVariableOnce) {
  const std::string log = loadPluginsOf(app, {"KorvanePluginItemData"});
  ASSERT_EQ(1, app.plugins.no()) << log;
  ItemDataContainer* container = dynamic_cast<ItemDataContainer*>(app.plugins[0]);
  ASSERT_NE(nullptr, container);
  EXPECT_EQ(3, plugins.no());

  const std::string expected =
      "t_invoiceitemdata: t_invoiceitemdata_id INTEGER t_itemvariable_1 INTEGER t_invoiceitem_1 INTEGER notnull row "
      "INTEGER value TEXT [idx_t_invoiceitemdata_t_invoiceitem_1] [idx_t_invoiceitemdata_t_itemvariable_1]\n"
      "t_itemvariable: t_itemvariable_id INTEGER name TEXT type INTEGER process INTEGER mandatory INTEGER vvalue TEXT\n"
      "t_productitemdata: t_productitemdata_id INTEGER t_product_1 INTEGER notnull t_itemvariable_1 INTEGER notnull "
      "position INTEGER direction INTEGER [idx_t_productitemdata_t_itemvariable_1] [idx_t_productitemdata_t_product_1]\n"
      "t_serviceitemdata: t_serviceitemdata_id INTEGER t_service_1 INTEGER notnull t_itemvariable_1 INTEGER notnull "
      "position INTEGER direction INTEGER [idx_t_serviceitemdata_t_itemvariable_1] [idx_t_serviceitemdata_t_service_1]\n"
      "t_suiteitemdata: t_suiteitemdata_id INTEGER t_suite_1 INTEGER notnull t_itemvariable_1 INTEGER notnull position "
      "INTEGER direction INTEGER [idx_t_suiteitemdata_t_itemvariable_1] [idx_t_suiteitemdata_t_suite_1]\n"
      "-1|Mennyiség|-1|1|1|-";
  EXPECT_EQ(expected, schema());
  // A second run over finished tables must change nothing, above all not add a second "Mennyiség"
  // row.
  Korvane::Plugin::ItemData::Model::initDB(db);
  EXPECT_EQ(expected, schema());
}

TEST_F(ItemDataPluginTest, ADisabledPluginMakesNothing) {
  app.reg().writeBoolEntry("Plugins", "KorvanePluginItemData", false);
  const std::string log = loadPluginsOf(app, {"KorvanePluginItemData"});
  ASSERT_EQ(1, app.plugins.no()) << log;
  EXPECT_EQ(0, app.plugins[0]->modules.no());
  EXPECT_EQ(0, plugins.no());
  // An empty table would count 0; the fallback -1 shows that the table itself was not made.
  EXPECT_EQ(-1, db->queryInt("select count(*) from t_itemvariable", false, -1));
}

TEST_F(ItemDataPluginTest, TheRegistryGivesTheKindOfEachTypeToItsOwner) {
  loadPluginsOf(app, {"KorvanePluginItemData"});
  Korvane::InvoiceItem owner;
  struct Case {
    int type;
    const char* kind;
  };
  // An empty kind stands for a null entry: types 0, 4, 400 and 401 have no handler here, while -1
  // and 1 share one.
  for (const Case& c : {Case{-1, "ItemDataStringEntry"}, Case{1, "ItemDataStringEntry"}, Case{2, "ItemDataDateEntry"},
                        Case{3, "ItemDataComboEntry"}, Case{0, ""}, Case{4, ""}, Case{400, ""}, Case{401, ""}}) {
    std::unique_ptr<ItemDataEntry> entry(plugins.getByType(c.type, &owner));
    EXPECT_EQ(std::string(c.kind), entry ? std::string(entry->getClassName()) : "") << c.type;
    if (!entry) continue;
    EXPECT_EQ(c.type, entry->type);
    EXPECT_EQ(&owner, entry->owner);
    EXPECT_TRUE(entry->mandatory);
    EXPECT_FALSE(entry->process);
  }
}

}
