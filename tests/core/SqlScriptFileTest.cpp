/*
 * Feeds script files to the application object and judges the outcome by the warnings on standard
 * error and by what the tables then contain. SetUp() starts the application without a display,
 * run() executes a file and returns the warnings, and count() reads back the rows.
 */
#include "TempEnvironment.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <gtest/gtest.h>

#include <string>

using KorvaneTest::TempEnvironment;

namespace {

// The application object with its settings and database, without a display.
class SqlScriptFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    program = TempEnvironment::root() + "/installation/bin/korvane";
    // The argument points into the member string, which lives as long as the application object.
    char* argv[] = {&program[0], nullptr};
    int argc = 1;
    app.init(argc, argv, false);
    ASSERT_NE(nullptr, app.getDB());
    script = TempEnvironment::root() + "/script.sql";
  }

  // Runs the file and answers the warnings written meanwhile.
  std::string run(const std::string& path) {
    testing::internal::CaptureStderr();
    app.executeSQLFromFile(path.c_str());
    return testing::internal::GetCapturedStderr();
  }

  // Gives -1 if the table does not exist, which keeps that apart from an empty table.
  int count(const char* table) {
    return app.getDB()->queryInt(FX::FXString("select count(*) from ") + table, false, -1);
  }

  std::string program;
  std::string script;
  Korvane::Tobrel app;
};

TEST_F(SqlScriptFileTest, RunsTheWholeFileAsOneScript) {
  KorvaneTest::writeFile(script, "create table t_a (x);\ninsert into t_a values (1);\ninsert into t_a values (2);\n");
  EXPECT_EQ("", run(script));
  EXPECT_EQ(2, count("t_a"));
}

TEST_F(SqlScriptFileTest, StopsAtTheFirstFailingStatementWithOneWarning) {
  const std::string text = "create table t_b (x);\ninsert into t_nowhere values (1);\ninsert into t_b values (2);\n";
  KorvaneTest::writeFile(script, text);
  const std::string err = run(script);
  EXPECT_EQ(0u, err.find("SQL error: ")) << err;
  EXPECT_NE(std::string::npos, err.find("in statement: " + text)) << err;
  EXPECT_EQ(err.find("SQL error"), err.rfind("SQL error")) << err;
  // 0 and not -1: the table made before the failure stays, while the insert after it did not run.
  EXPECT_EQ(0, count("t_b"));
}

TEST_F(SqlScriptFileTest, SkipsWhatItCannotReadSilently) {
  KorvaneTest::writeFile(script, "");
  KorvaneTest::makeFolders(TempEnvironment::root() + "/folder.sql");
  // An empty file, a missing one and a folder.
  for (const std::string& path : {script, TempEnvironment::root() + "/missing.sql", TempEnvironment::root() + "/folder.sql"})
    EXPECT_EQ("", run(path)) << path;
}

}
