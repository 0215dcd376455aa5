#include "AllowanceContainer.h"
#include "AllowanceItemPriceProviderPlugin.h"
#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

std::string tables(TobrelDatabase* db) {
  return text(db->query("select group_concat(name, ' ') from (select name from sqlite_master where type='table' and name "
                        "like 't_allowance%' order by name)",
                        true));
}

Korvane::Plugin::PluginContainer* discounts(Korvane::Tobrel& app) {
  for (FX::FXint i = 0; i < app.plugins.no(); i++)
    if (app.plugins[i]->name == "KorvanePluginAllowanceTable") return app.plugins[i];
  return nullptr;
}

TEST(AllowancePluginTest, LoadedAfterTheProductGroupsItMakesItsTablesAndModulesOnlyWhenEnabled) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    InProcessProgram program;
    if (!program.displayOk()) GTEST_SKIP() << "no display";
    // Only the discount plug-in's descriptor names the other.
    program.deliveredPlugin("KorvanePluginAllowanceTable");
    program.deliveredPlugin("KorvanePluginProductGroup");
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "[Plugins]\n" +
                     (enabled ? "" : "KorvanePluginAllowanceTable=false\n"));
    ::testing::internal::CaptureStderr();
    Korvane::Tobrel& app = program.start(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(2, app.plugins.no()) << log;
    EXPECT_EQ("KorvanePluginProductGroup", text(app.plugins[0]->name));
    Korvane::Plugin::PluginContainer* plugin = discounts(app);
    ASSERT_NE(nullptr, plugin);
    EXPECT_EQ("Kedvezmények|2010.01.14|Lehetőséget biztosít kedvezmények adására különböző termék, partnercsoportok (és "
              "dátumok) esetén.\n",
              text(plugin->title + "|" + plugin->version + "|" + plugin->description));
    EXPECT_EQ(app.icon_other, plugin->getIcon16());
    if (enabled) {
      ASSERT_EQ(2, plugin->modules.no());
      EXPECT_NE(nullptr, dynamic_cast<Korvane::Plugin::Allowance::AllowanceModule*>(plugin->modules[0]));
      EXPECT_NE(nullptr, dynamic_cast<Korvane::Plugin::Allowance::AllowanceItemPriceProviderPlugin*>(plugin->modules[1]));
    } else {
      EXPECT_EQ(0, plugin->modules.no());
    }
    EXPECT_EQ(enabled ? "t_allowance t_allowancetype" : "", tables(app.getDB()));
  }
}

TEST(AllowancePluginTest, ASecondStartKeepsTheRulesAndKindsAsTheyWere) {
  InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no display";
  program.deliveredPlugin("KorvanePluginAllowanceTable");
  program.deliveredPlugin("KorvanePluginProductGroup");
  program.start(true);
  TobrelDatabase* db = program.app().getDB();
  ASSERT_EQ(0, db->execute(nullptr, "insert into t_allowance (value, t_allowancetype_1) values (5, 1);", true));
  const std::string state = "select (select group_concat(sql, ';') from sqlite_master where name like 't_allowance%') || "
                            "(select group_concat(t_allowancetype_id || name) from t_allowancetype) || (select "
                            "group_concat(value) from t_allowance)";
  const std::string before = text(db->query(state.c_str(), true));
  program.stop();
  ::testing::internal::CaptureStderr();
  program.start(true);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, log.find("SQL error")) << log;
  EXPECT_EQ(before, text(program.app().getDB()->query(state.c_str(), true)));
}

}
