/*
 * Starts the program twice with the discount plug-in and checks that the second start leaves the
 * schema, the kinds and a stored rule unchanged and logs no SQL error.
 */
#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

TEST(AllowancePluginTest, ASecondStartKeepsTheRulesAndKindsAsTheyWere) {
  InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no display";
  program.deliveredPlugin("KorvanePluginAllowanceTable");
  program.deliveredPlugin("KorvanePluginProductGroup");
  program.start(true);
  TobrelDatabase* db = program.app().getDB();
  ASSERT_EQ(0, db->execute(nullptr, "insert into t_allowance (value, t_allowancetype_1) values (5, 1);", true));
  // In SQL a NULL operand makes the whole concatenation NULL, and group_concat of no rows is NULL,
  // so the rule has to be inserted first for this text to show anything.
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
