/*
 * Starts the program twice on the same data with the partner group plug-in and checks that the
 * second start leaves the tables and their rows alone.
 */
#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

TEST(PricingPluginsTest, ASecondStartKeepsTheGroupsAsTheyWere) {
  InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no display";
  program.deliveredPlugin("KorvanePluginPartnerGroup");
  program.start(true);
  // Belongs to the running program, so it is fetched again after the restart.
  TobrelDatabase* db = program.app().getDB();
  // The link names group 1, relying on the new group being the first in its table.
  ASSERT_EQ(0, db->execute(nullptr,
                           "insert into t_partnergroup (name) values ('Nagyker'); insert into t_partnerpartnergroup "
                           "(t_partnergroup_1, t_partner_1) values (1, 5);",
                           true));
  // Compares the creating statements themselves, so a table rebuilt or altered at the second start
  // would show. The pattern covers both group tables.
  const std::string schema = "select group_concat(sql, ';') from sqlite_master where name like 't_partner%group'";
  const std::string before = text(db->query(schema.c_str(), true));
  program.stop();
  ::testing::internal::CaptureStderr();
  program.start(true);
  const std::string log = ::testing::internal::GetCapturedStderr();
  db = program.app().getDB();
  // Creating tables that already exist would leave its trace in this log.
  EXPECT_EQ(std::string::npos, log.find("SQL error")) << log;
  EXPECT_EQ(before, text(db->query(schema.c_str(), true)));
  // One group and one link make a single row, even without a join condition.
  EXPECT_EQ("1|Nagyker|1|5", text(db->query("select t_partnergroup_id || '|' || name || '|' || t_partnergroup_1 || '|' || "
                                            "t_partner_1 from t_partnergroup join t_partnerpartnergroup",
                                            true)));
}

}
