#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KorvaneTest::Installation;
using KorvaneTest::PrivateDisplay;
using KorvaneTest::ProgramResult;
using KorvaneTest::TempEnvironment;

namespace {

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
  }

  PrivateDisplay display;
  Installation installation;
};

TEST_F(CommandLineTest, PrintsTheSettingsFileInUse) {
  const std::string other = TempEnvironment::root() + "/other";
  KorvaneTest::makeFolders(other);
  const std::string missing = TempEnvironment::root() + "/missing";
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  } cases[] = {
    {{"-s"}, installation.settingsFile()},
    {{"--settings", "-v"}, installation.settingsFile()},
    {{"-s", other, "-s"}, other + "/Korvane.ini"},
    {{"-s", missing, "--settings"}, "Alapértelmezett"},
  };
  for (const Case& c : cases) {
    ProgramResult result = installation.run(c.args);
    EXPECT_EQ(0, result.exitCode) << c.args[0];
    EXPECT_EQ("A beállítás fájl útvonala: " + c.printed + "\n\n", result.err) << c.printed;
  }
}

TEST_F(CommandLineTest, TheInvoiceImportNeedsAFile) {
  ProgramResult result = installation.run({"--invoice-xml"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.err.find("--invoice-xml")) << result.err;
}

}
