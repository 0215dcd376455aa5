#include "InvoiceXML.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>

using KorvaneTest::Installation;
using KorvaneTest::PrivateDisplay;
using KorvaneTest::ProgramResult;
using KorvaneTest::TempEnvironment;

namespace {

const std::string DATABASE_MESSAGE = "Az adatbázis útvonala: ";

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
  }

  // The database folder that a run ending in "-d" printed.
  std::string printedDatabaseFolder(const ProgramResult& result) {
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ(0u, result.err.find(DATABASE_MESSAGE)) << result.err;
    const size_t end = result.err.rfind("\n\n");
    if (result.err.find(DATABASE_MESSAGE) != 0 || end == std::string::npos) return "";
    EXPECT_EQ(result.err.size(), end + 2) << result.err;
    return result.err.substr(DATABASE_MESSAGE.size(), end - DATABASE_MESSAGE.size());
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

TEST_F(CommandLineTest, PrintsTheDatabaseFolderInsteadOfWhatFollows) {
  const std::string besideTheSettings = installation.prefix() + "/etc";
  EXPECT_EQ(besideTheSettings, printedDatabaseFolder(installation.run({"-d"})));
  EXPECT_EQ(besideTheSettings, printedDatabaseFolder(installation.run({"--database", "-v"})));
}

TEST_F(CommandLineTest, WithoutASettingsFolderPrintsTheDefaultFolderWithItsSlash) {
  ASSERT_EQ(0, chmod((installation.prefix() + "/etc").c_str(), 0500));
  EXPECT_EQ(TempEnvironment::home() + "/.foxrc/Zentrik/", printedDatabaseFolder(installation.run({"-d"})));
}

TEST_F(CommandLineTest, ADatabaseFolderIsStoredAtOnce) {
  const std::string folder = TempEnvironment::root() + "/company";
  EXPECT_EQ(folder, printedDatabaseFolder(installation.run({"-d", folder, "-d"})));
  EXPECT_TRUE(KorvaneTest::fileExists(folder + "/Korvane.db"));
  // Stored beside the program's folder, it is printed without the path variable's "bin/..".
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("${BINARY_DIR}/../../company"));
  EXPECT_EQ(folder, printedDatabaseFolder(installation.run({"-d"})));
}

TEST_F(CommandLineTest, FolderOptionsActInTheOrderGiven) {
  const std::string database = TempEnvironment::root() + "/database";
  const std::string elsewhere = TempEnvironment::root() + "/elsewhere";
  const std::string settings = TempEnvironment::root() + "/settings";
  KorvaneTest::makeFolders(settings);
  KorvaneTest::writeFile(settings + "/Korvane.ini", "[Program]\nDBPath=" + elsewhere + "\n");

  // The database folder goes into the settings file in use, then the other settings file is read.
  EXPECT_EQ(elsewhere,
            printedDatabaseFolder(installation.run({"-d", database, "-s", settings, "-d"})));
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("/database"));

  KorvaneTest::writeFile(installation.settingsFile(), "");
  EXPECT_EQ(database, printedDatabaseFolder(installation.run({"-s", settings, "-d", database, "-d"})));
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(settings + "/Korvane.ini").find("/database"));
  EXPECT_EQ(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("/database"));
}

TEST_F(CommandLineTest, TheInvoiceImportNeedsAFile) {
  ProgramResult result = installation.run({"--invoice-xml"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.err.find("--invoice-xml")) << result.err;
}

// A cron job or an ssh session has no display: the command line needs none.
TEST_F(CommandLineTest, RunsTheSameWithoutADisplay) {
  const std::string other = TempEnvironment::root() + "/other";
  const std::string xml = TempEnvironment::root() + "/invoices.xml";
  KorvaneTest::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                                  std::string(Korvane::InvoiceXML::NAMESPACE) +
                                  "\"><szamla><fejlec><elado><nev>Saját Kft.</nev></elado><vevo><nev>Vevő Bt.</nev></vevo>"
                                  "<szamlainfo><penznem>HUF</penznem></szamlainfo></fejlec><tetelek/></szamla></szamlak>\n");
  const std::vector<std::vector<std::string>> cases = {
    {"-h"}, {"--version"}, {"-d"}, {"-s"}, {"-d", TempEnvironment::root() + "/company", "-d"}, {"-s", other, "-s"},
    {"--invoice-xml", xml}, {"--invoice-xml", xml + ".missing"}, {"--invoice-xml"},
  };
  for (const std::vector<std::string>& args : cases) {
    display.use();
    const ProgramResult shown = installation.run(args);
    unsetenv("DISPLAY");
    const ProgramResult headless = installation.run(args);
    EXPECT_EQ(shown.exitCode, headless.exitCode) << args[0] << " " << headless.err;
    EXPECT_EQ(shown.err, headless.err) << args[0];
    EXPECT_EQ(std::string::npos, headless.err.find("openDisplay")) << args[0];
  }
  // The import read the file, found the document and refused it.
  EXPECT_NE(std::string::npos, installation.run({"--invoice-xml", xml}).err.find("A(z) 1. számla nem került mentésre"));

  // The windowed start still needs one (a display number that no server takes).
  setenv("DISPLAY", ":65000", 1);
  ProgramResult windowed = installation.run({});
  EXPECT_NE(0, windowed.exitCode);
  EXPECT_NE(std::string::npos, windowed.err.find("openDisplay: unable to open display")) << windowed.err;
}

}
