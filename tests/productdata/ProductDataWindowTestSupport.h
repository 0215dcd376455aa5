/*
 * Starts the program with two plug-ins and gives tests readable text for the tables they change.
 * The set-up installs the plug-ins, starts the program and then loads the catalogue. Tests then
 * drive the plug-ins and their windows and compare the query strings with expected text.
 */
#ifndef KORVANE_TEST_PRODUCTDATAWINDOWTESTSUPPORT_H
#define KORVANE_TEST_PRODUCTDATAWINDOWTESTSUPPORT_H

#include "../editor/FlowTestSupport.h"
#include "../productgroup/GroupTreeSupport.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "PluginFolder.h"
#include "ProductDataContainer.h"
#include "ProductDataTestSupport.h"
#include "ProductGroupContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The started program with the group and product-data plug-ins loaded from
// its plug-in folder, over the product-data catalogue.
class ProductDataWindowTest : public FlowTest {
public:
  void SetUp() override {
    FlowTest::SetUp();
    // A skip in the base set-up only returns from that function, so it has to be tested again
    // before anything is installed or started.
    if (IsSkipped()) return;
    installPlugin(program.dataFolder(), "KorvanePluginProductGroup");
    installPlugin(program.dataFolder(), "KorvanePluginProductData");
    // The plug-ins must be in the folder and this flag set before the start, which is when they
    // are loaded.
    withPlugins = true;
    startFlows();
    ASSERT_EQ(2, app().plugins.no());
    sql(PRODUCTDATA_CATALOGUE);
  }

  Korvane::Plugin::ProductData::Container* container() {
    return dynamic_cast<Korvane::Plugin::ProductData::Container*>(
        app().getPlugin(FXMETACLASS(Korvane::Plugin::ProductData::Container)));
  }
  Korvane::Plugin::ProductGroup::ProductGroupContainer* groups() {
    return dynamic_cast<Korvane::Plugin::ProductGroup::ProductGroupContainer*>(
        app().getPlugin(FXMETACLASS(Korvane::Plugin::ProductGroup::ProductGroupContainer)));
  }
  // Every variable as "id|name|type|print|xml|args", "-" for NULL.
  std::string variables() {
    // Joining with NULL gives NULL and group_concat would drop the whole row, hence the coalesce
    // calls. Variable 4 of the catalogue reads "4|Megjegyzés|1|-|-|-".
    return query("select group_concat(t_productdata_id || '|' || coalesce(name, '-') || '|' || coalesce(type, '-') || "
                 "'|' || coalesce(print, '-') || '|' || coalesce(xml, '-') || '|' || coalesce(args, '-'), ' ') from "
                 "(select * from t_productdata order by t_productdata_id)");
  }
  // Every attachment as "group:variable@position".
  std::string attachments() {
    return query("select group_concat(t_productgroup_1 || ':' || t_productdata_1 || '@' || coalesce(position, '-'), ' ') "
                 "from (select * from t_productgroupproductdata order by t_productgroup_1, t_productdata_1)");
  }
  // The values of one kind of item as "item:attachment=value".
  std::string values(const std::string& kind) {
    // The kind becomes part of table and column names: "service" reads t_serviceproductdata and
    // gives "1:1=egy év 1:3=2024.12.31" for the catalogue.
    return query("select group_concat(t_" + kind + "_1 || ':' || t_productgroupproductdata_1 || '=' || "
                 "coalesce(value, '-'), ' ') from (select * from t_" + kind + "productdata order by t_" + kind +
                 "_1, t_productgroupproductdata_1)");
  }
  void newRow(Korvane::DBTable* table) {
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    table->cancelInput();
  }
};

}

#endif
