/*
 * Runs the program as a process of its own on a private X display and judges it from outside: exit
 * code, output streams, and the files it leaves behind. The fixture readies the display and the
 * installation first, and each test then makes one or more runs. Tests that need a certain
 * settings state write the file or change folder rights before the run, and read the results after
 * the process has ended.
 */
#include "DatabaseTestSupport.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using KorvaneTest::Installation;
using KorvaneTest::PrivateDisplay;
using KorvaneTest::ProgramResult;

namespace {

std::string notice() {
  // The closing year is taken from the clock, so the expected text stays right when the year
  // turns.
  return "(C) 2009-" + std::to_string(KorvaneTest::currentYear()) + " Zentrik. Minden jog fenntartva.";
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no program is started without
    // a display.
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
    ASSERT_TRUE(installation.recordOwner());
  }

  PrivateDisplay display;
  Installation installation;
};

TEST_F(ProgramTest, PrintsTheHelpText) {
  ProgramResult result = installation.run({"-h"});
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("Zentrik Korvane 2020.06.30\n"
            "Számlázó és készletnyilvántartó program Windowsra és Linuxra.\n" + notice() + "\n\n"
            "Kapcsolók:\n-h, --help\t\t\tEz a súgó\n-v, --version\t\t\tCsak a programnév és verziószám kiírása.\n"
            "-d, --database [db-könyvtár]\tAz adatbázis könyvtárának meghatározása.\n"
            "-s, --settings [ini-könyvtár]\tA beállításokat tartalmazó fájl könyvtárának meghatározása.\n"
            "    --invoice-xml [xml-útvonal]\tSzámla előállítása a megadott xml alapján.\n"
            "A kapcsolók sorrendben érvényesülnek. ( \"-d /tmp -s /tmp\" != \"-s /tmp -d /tmp\" )\n"
            "\nKöszönjük, hogy programunkat választotta.\n\n",
            result.err);
  // The help goes to the error stream; standard output has to stay empty.
  EXPECT_EQ("", result.out);
}

TEST_F(ProgramTest, PrintsTheVersionLine) {
  const std::string expected = "Zentrik Korvane 2020.06.30 " + notice() + "\n\n";
  // An unknown option or a stray word before the version option is passed over. In the last case
  // --version comes before -h, so the version line alone is printed.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-v"}, {"--version"}, {"-x", "-v"}, {"stray", "--version", "-h"}}) {
    ProgramResult result = installation.run(args);
    EXPECT_EQ(0, result.exitCode) << args[0];
    EXPECT_EQ(expected, result.err) << args[0];
  }
}

TEST_F(ProgramTest, EndsInOrderOnSigint) {
  KorvaneTest::writeFile(installation.settingsFile(), "[Program]\nRunWizard=false\n");
  bool windowSeen = false;
  ProgramResult result = installation.runUntilWindowShows({}, windowSeen);
  EXPECT_TRUE(windowSeen);
  EXPECT_FALSE(result.timedOut);
  // Signal 0 with exit code 0 means the process left through its own exit path and was not killed
  // by the signal.
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ(0, result.exitCode) << result.err;

  // The settings were read at start and written back at exit, privately.
  std::string written = KorvaneTest::readFile(installation.settingsFile());
  EXPECT_NE(std::string::npos, written.find("RunWizard=false")) << written;
  // ConfirmExit was not in the file written above, so finding it shows that the program saved its
  // own defaults beside the value it had read.
  EXPECT_NE(std::string::npos, written.find("ConfirmExit=true")) << written;
  struct stat st;
  ASSERT_EQ(0, stat(installation.settingsFile().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(ProgramTest, StartsWithDefaultsWhenTheSettingsFileIsDamaged) {
  // The length is given because the text holds a null byte: 9 + 11 + 1 + 3 = 24 bytes. Without it
  // the string would end after 20.
  KorvaneTest::writeFile(installation.settingsFile(), std::string("[Program\nthis is not\0ini", 24));
  bool windowSeen = false;
  ProgramResult result = installation.runUntilWindowShows({}, windowSeen);
  EXPECT_TRUE(windowSeen);
  EXPECT_EQ(0, result.exitCode);
  EXPECT_NE(std::string::npos, result.err.find("Korvane.ini")) << result.err;
  // The damaged file is kept aside, not lost.
  EXPECT_TRUE(KorvaneTest::fileExists(installation.settingsFile() + ".damaged"));
}

TEST_F(ProgramTest, WithoutASettingsFolderKeepsSettingsAndBooksPrivatelyUnderHome) {
  // A settings folder the program may not write is passed over for the registry.
  ASSERT_EQ(0, chmod((installation.prefix() + "/etc").c_str(), 0500));
  std::string vendor = KorvaneTest::TempEnvironment::home() + "/.foxrc/Zentrik";
  bool windowSeen = false;
  ProgramResult result = installation.runUntilWindowShows({}, windowSeen);
  EXPECT_EQ(0, result.exitCode) << result.err;
  EXPECT_FALSE(KorvaneTest::fileExists(installation.settingsFile()));
  struct stat st;
  ASSERT_EQ(0, stat(vendor.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  ASSERT_EQ(0, stat((vendor + "/Korvane").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_TRUE(KorvaneTest::fileExists(vendor + "/Korvane.db"));
  // The lock file beside the database must be gone once the program has exited.
  EXPECT_FALSE(KorvaneTest::fileExists(vendor + "/Korvane.db.lck"));
  // The start prepared the database: base schema and every delivered upgrade script.
  std::string latest = KorvaneTest::upgradeScripts().back();
  // Keeps the first eight characters of the file name: a path ending in /20200101.sql would give
  // 20200101. The list must not be empty, and its last entry must be the newest script for the
  // comparison to hold.
  latest = latest.substr(latest.rfind('/') + 1, 8);
  auto db = KorvaneTest::openDatabase(vendor + "/Korvane.db");
  EXPECT_EQ(latest, KorvaneTest::text(db->query("select value from t_settings where name='DBVersion'", true)));
}

}
