#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "PluginContainer.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

#include <map>

using namespace KorvaneTest;

namespace {

const char* const PRICING_PLUGINS[] = {"KorvanePluginPartnerGroup", "KorvanePluginChangeVATRate",
                                       "KorvanePluginAutoPricing", "KorvanePluginPriceTable"};

std::string tables(TobrelDatabase* db) {
  return text(db->query("select group_concat(name, ' ') from (select name from sqlite_master where type='table' and name "
                        "like 't_partner%group' order by name)",
                        true));
}

TEST(PricingPluginsTest, EachDescribesItselfAndOnlyAnEnabledOneMakesModulesAndTables) {
  const std::map<std::string, std::string> identities = {
    {"KorvanePluginPartnerGroup",
     "Partnercsoport beállítása|2011.09.02|Csoportosíthat partnereket különböző szempontok alapján."},
    {"KorvanePluginChangeVATRate", "ÁFA-kulcs csere|2009.06.25|Segíti az ÁFA kulcsok gyors cseréjét."},
    {"AutoPricingModule",
     "Automatikus árazás kiegészítő|2012.10.04|Bejövő számlák alapján határozza meg a termék eladási árát (százalékos "
     "értékkel)."},
    {"KorvanePluginPriceTable", "Árazó|2012.01.31|Segít a termékadatbázisban az árazás gyors véghezviteléhez.\n"},
  };
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    InProcessProgram program;
    if (!program.displayOk()) GTEST_SKIP() << "no display";
    std::string settings = std::string(InProcessProgram::QUIET_SETTINGS) + "[Plugins]\n";
    for (const char* stem : PRICING_PLUGINS) program.deliveredPlugin(stem);
    if (!enabled)
      for (const char* name : {"KorvanePluginPartnerGroup", "KorvanePluginChangeVATRate", "AutoPricingModule",
                               "KorvanePluginPriceTable"})
        settings += std::string(name) + "=false\n";
    program.settings(settings);
    ::testing::internal::CaptureStderr();
    Korvane::Tobrel& app = program.start(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(4, app.plugins.no()) << log;
    for (FX::FXint i = 0; i < app.plugins.no(); i++) {
      Korvane::Plugin::PluginContainer* plugin = app.plugins[i];
      const std::string name = text(plugin->name);
      SCOPED_TRACE(name);
      ASSERT_EQ(1u, identities.count(name));
      EXPECT_EQ(identities.at(name), text(plugin->title + "|" + plugin->version + "|" + plugin->description));
      if (name == "AutoPricingModule") {
        EXPECT_EQ(nullptr, plugin->getIcon16());
      } else {
        ASSERT_NE(nullptr, plugin->getIcon16());
        EXPECT_EQ(16, plugin->getIcon16()->getWidth());
      }
      EXPECT_EQ(enabled ? 1 : 0, plugin->modules.no());
    }
    EXPECT_EQ(enabled ? "t_partnergroup t_partnerpartnergroup" : "", tables(app.getDB()));
  }
}

TEST(PricingPluginsTest, ASecondStartKeepsTheGroupsAsTheyWere) {
  InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no display";
  program.deliveredPlugin("KorvanePluginPartnerGroup");
  program.start(true);
  TobrelDatabase* db = program.app().getDB();
  ASSERT_EQ(0, db->execute(nullptr,
                           "insert into t_partnergroup (name) values ('Nagyker'); insert into t_partnerpartnergroup "
                           "(t_partnergroup_1, t_partner_1) values (1, 5);",
                           true));
  const std::string schema = "select group_concat(sql, ';') from sqlite_master where name like 't_partner%group'";
  const std::string before = text(db->query(schema.c_str(), true));
  program.stop();
  ::testing::internal::CaptureStderr();
  program.start(true);
  const std::string log = ::testing::internal::GetCapturedStderr();
  db = program.app().getDB();
  EXPECT_EQ(std::string::npos, log.find("SQL error")) << log;
  EXPECT_EQ(before, text(db->query(schema.c_str(), true)));
  EXPECT_EQ("1|Nagyker|1|5", text(db->query("select t_partnergroup_id || '|' || name || '|' || t_partnergroup_1 || '|' || "
                                            "t_partner_1 from t_partnergroup join t_partnerpartnergroup",
                                            true)));
}

}
