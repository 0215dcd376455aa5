/*
 * Runs the installed program with different command lines and checks its exit code, its error
 * output and the settings it leaves behind. The fixture supplies a display and an installation for
 * each test, and the files lie under the test's temporary root. Runs that end in "-d" go through
 * printedDatabaseFolder(), which checks the answer and cuts the folder out. Databases that cannot
 * be opened come from one table of cases, whose messages namesUnusable() judges, while
 * storedFolder() reads what the settings file kept.
 */
#include "DatabaseTestSupport.h"
#include "InvoiceXML.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using KorvaneTest::Installation;
using KorvaneTest::PrivateDisplay;
using KorvaneTest::ProgramResult;
using KorvaneTest::TempEnvironment;

namespace {

// What the program prints in front of the folder when "-d" comes without a value.
const std::string DATABASE_MESSAGE = "Az adatbázis útvonala: ";

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failure here keeps the test body from running.
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
  }

  // The database folder that a run ending in "-d" printed.
  std::string printedDatabaseFolder(const ProgramResult& result) {
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ(0u, result.err.find(DATABASE_MESSAGE)) << result.err;
    // The answer must be the message, the folder and two line breaks, with nothing behind them:
    // for the folder "/x/etc" the text ends in "/x/etc\n\n" and "/x/etc" is returned. The
    // expectations do not stop the function, so malformed output gives an empty string instead of
    // a wrong cut.
    const size_t end = result.err.rfind("\n\n");
    if (result.err.find(DATABASE_MESSAGE) != 0 || end == std::string::npos) return "";
    EXPECT_EQ(result.err.size(), end + 2) << result.err;
    return result.err.substr(DATABASE_MESSAGE.size(), end - DATABASE_MESSAGE.size());
  }

  PrivateDisplay display;
  Installation installation;
};

TEST_F(CommandLineTest, PrintsTheSettingsFileInUse) {
  // This folder exists but holds no settings file; the next one does not exist at all. The first
  // is still named as the place of the file, while for the second the program reports its default.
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
  // "-s" followed by a folder selects it, and without one it prints the file in use and ends the
  // run. In "--settings -v" the second option is therefore neither taken for a folder nor carried
  // out.
  for (const Case& c : cases) {
    ProgramResult result = installation.run(c.args);
    EXPECT_EQ(0, result.exitCode) << c.args[0];
    EXPECT_EQ("A beállítás fájl útvonala: " + c.printed + "\n\n", result.err) << c.printed;
  }
}

TEST_F(CommandLineTest, PrintsTheDatabaseFolderInsteadOfWhatFollows) {
  const std::string besideTheSettings = installation.prefix() + "/etc";
  EXPECT_EQ(besideTheSettings, printedDatabaseFolder(installation.run({"-d"})));
  // The helper accepts nothing after the folder, so this also shows that no version is printed.
  EXPECT_EQ(besideTheSettings, printedDatabaseFolder(installation.run({"--database", "-v"})));
}

TEST_F(CommandLineTest, WithoutASettingsFolderPrintsTheDefaultFolderWithItsSlash) {
  // Mode 0500 takes away the right to write in the settings folder. The expected folder then lies
  // in the test's own HOME. removeTree() restores the mode when the test ends.
  ASSERT_EQ(0, chmod((installation.prefix() + "/etc").c_str(), 0500));
  EXPECT_EQ(TempEnvironment::home() + "/.foxrc/Zentrik/", printedDatabaseFolder(installation.run({"-d"})));
}

TEST_F(CommandLineTest, ADatabaseFolderIsStoredAtOnce) {
  const std::string folder = TempEnvironment::root() + "/company";
  // The first "-d" sets the folder and the last one prints it. The test does not create the
  // folder: the program has to make both it and the database file.
  EXPECT_EQ(folder, printedDatabaseFolder(installation.run({"-d", folder, "-d"})));
  EXPECT_TRUE(KorvaneTest::fileExists(folder + "/Korvane.db"));
  // Stored beside the program's folder, it is printed without the path variable's "bin/..".
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("${BINARY_DIR}/../../company"));
  // A new run without the folder argument proves that the value comes from the settings file.
  EXPECT_EQ(folder, printedDatabaseFolder(installation.run({"-d"})));
}

TEST_F(CommandLineTest, FolderOptionsActInTheOrderGiven) {
  const std::string database = TempEnvironment::root() + "/database";
  const std::string elsewhere = TempEnvironment::root() + "/elsewhere";
  const std::string settings = TempEnvironment::root() + "/settings";
  KorvaneTest::makeFolders(settings);
  // This settings file starts with a folder of its own, so the printed folder tells which file was
  // read last.
  KorvaneTest::writeFile(settings + "/Korvane.ini", "[Program]\nDBPath=" + elsewhere + "\n");

  // The database folder goes into the settings file in use, then the other settings file is read.
  EXPECT_EQ(elsewhere,
            printedDatabaseFolder(installation.run({"-d", database, "-s", settings, "-d"})));
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("/database"));

  // The first settings file is emptied, so that "/database" could get back into it only through
  // the next run.
  KorvaneTest::writeFile(installation.settingsFile(), "");
  // Now the other settings file is already in use when the folder is stored, so the new value
  // replaces "elsewhere" there and the installation's file stays untouched.
  EXPECT_EQ(database, printedDatabaseFolder(installation.run({"-s", settings, "-d", database, "-d"})));
  EXPECT_NE(std::string::npos, KorvaneTest::readFile(settings + "/Korvane.ini").find("/database"));
  EXPECT_EQ(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find("/database"));
}

TEST_F(CommandLineTest, TheInvoiceImportNeedsAFile) {
  ProgramResult result = installation.run({"--invoice-xml"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.err.find("--invoice-xml")) << result.err;
}

// Folders whose database cannot be opened: a folder in the file's place,
// and a folder that vanished where it cannot be made again.
struct UnopenableCase {
  const char* name;
  // Takes a folder that already exists and leaves it so that its database cannot be opened.
  std::function<void(const std::string& folder)> spoil;
  // Only the beginning of the engine's reason; the system's own text follows it.
  const char* reason;
};

const UnopenableCase UNOPENABLE[] = {
  {"AFolderInTheFilesPlace",
   [](const std::string& folder) {
     // Whatever has the name must go first: makeFolders() accepts an existing name and would leave
     // a database file in place.
     KorvaneTest::removeTree(folder + "/Korvane.db");
     KorvaneTest::makeFolders(folder + "/Korvane.db");
   },
   "unable to open database file: "},
  {"AVanishedFolder",
   [](const std::string& folder) {
     // For ".../AVanishedFolder/books" the parent ".../AVanishedFolder" becomes a plain file. No
     // folder can be made below a file, not even by root.
     const std::string drive = folder.substr(0, folder.rfind('/'));
     KorvaneTest::removeTree(drive);
     KorvaneTest::writeFile(drive, "");
   },
   "unable to open database file: "},
};

// One message naming the file, the engine's reason and the system's (in
// the program's language), ending its second line.
bool namesUnusable(const std::string& err, const std::string& folder, const char* reason) {
  const std::string opening = "A(z) \"" + folder + "/Korvane.db\" fájl nem használható adatbázisként.\nAz adatbázis hibaüzenete: " +
                              reason;
  // At least one character must follow the engine's reason, and the first line break after it must
  // be the last character of the output, so a second message would fail the check.
  return err.compare(0, opening.size(), opening) == 0 && err.size() > opening.size() + 1 &&
         err.find('\n', opening.size()) == err.size() - 1;
}

std::string storedFolder(const std::string& settingsFile) {
  const std::string settings = KorvaneTest::readFile(settingsFile);
  // The 8 is the length of "\nDBPath=". In "[Program]\nDBPath=/x\n" the match is at 9, the value
  // starts at 17 and the next line break is at 19, which leaves 19 - 9 - 8 = 2 characters, "/x".
  // Without an entry the result is empty.
  const size_t at = settings.find("\nDBPath=");
  return at == std::string::npos ? "" : settings.substr(at + 8, settings.find('\n', at + 1) - at - 8);
}

TEST_F(CommandLineTest, AFolderWhoseDatabaseCannotBeOpenedIsNamedAndNotStored) {
  const std::string good = TempEnvironment::root() + "/good";
  for (const UnopenableCase& c : UNOPENABLE) {
    const std::string folder = TempEnvironment::root() + "/" + c.name + "/books";
    KorvaneTest::makeFolders(folder);
    c.spoil(folder);
    // From the second round on this is the good folder that the round before stored, and the
    // refused folder must not replace it.
    const std::string storedBefore = storedFolder(installation.settingsFile());
    ProgramResult result = installation.run({"-d", folder, "-v"});
    EXPECT_EQ(1, result.exitCode) << c.name;
    EXPECT_TRUE(namesUnusable(result.err, folder, c.reason)) << result.err;
    if (!storedBefore.empty()) {
      EXPECT_EQ(storedBefore, storedFolder(installation.settingsFile())) << c.name;
    }
    // The case's name is part of the folder's path, so finding it anywhere in the file would mean
    // the refused folder was stored.
    EXPECT_EQ(std::string::npos, KorvaneTest::readFile(installation.settingsFile()).find(c.name)) << c.name;
    // After the refusal the same installation must still accept a usable folder.
    EXPECT_EQ(good, printedDatabaseFolder(installation.run({"-d", good, "-d"}))) << c.name;
  }
}

TEST_F(CommandLineTest, AStoredFolderWhoseDatabaseCannotBeOpenedStopsOnlyWhatNeedsIt) {
  const std::string good = TempEnvironment::root() + "/good";
  const std::string invoice = TempEnvironment::root() + "/invoice.xml";
  KorvaneTest::writeFile(invoice, "<szamlak/>");
  for (const UnopenableCase& c : UNOPENABLE) {
    const std::string folder = TempEnvironment::root() + "/" + c.name + "/books";
    // The folder is stored while it still works and spoiled only afterwards, unlike in the test
    // before.
    EXPECT_EQ(folder, printedDatabaseFolder(installation.run({"-d", folder, "-d"}))) << c.name;
    c.spoil(folder);

    // Version, help and settings need no database and must still succeed; the import needs one and
    // has to fail with the message about the file.
    ProgramResult version = installation.run({"-v"});
    EXPECT_EQ(0, version.exitCode) << c.name;
    EXPECT_EQ(0u, version.err.find("Zentrik Korvane ")) << version.err;
    EXPECT_EQ(0, installation.run({"-h"}).exitCode) << c.name;
    EXPECT_EQ(0, installation.run({"-s"}).exitCode) << c.name;
    ProgramResult import = installation.run({"--invoice-xml", invoice});
    EXPECT_EQ(1, import.exitCode) << c.name;
    EXPECT_TRUE(namesUnusable(import.err, folder, c.reason)) << import.err;
    // Naming a good folder must get the user out of this state, although the stored one cannot be
    // opened.
    EXPECT_EQ(good, printedDatabaseFolder(installation.run({"-d", good, "-d"}))) << c.name;
  }
}

// Root opens a file of mode 000: a program started without that right is refused.
TEST_F(CommandLineTest, ADatabaseFileTheUserCannotReadIsNamed) {
  const std::string folder = TempEnvironment::root() + "/closed";
  KorvaneTest::makeFolders(folder);
  KorvaneTest::writeFile(folder + "/Korvane.db", "");
  ASSERT_EQ(0, chmod((folder + "/Korvane.db").c_str(), 0));
  for (const std::string& path : {TempEnvironment::root(), folder, installation.prefix(), installation.prefix() + "/etc",
                                  installation.prefix() + "/bin", TempEnvironment::home()}) {
    // The run without root's rights still has to enter these folders and write in them, so that
    // the closed database file is the only obstacle.
    chmod(path.c_str(), 0777);
  }
  const std::string good = TempEnvironment::root() + "/good";
  // Each failed step returns its own number: 1 for the exit code, 2 for the message, 3 when the
  // good folder is not accepted. The status compared below thus tells which one failed.
  const int status = KorvaneTest::runUnprivileged([&] {
    ProgramResult refused = installation.run({"-d", folder});
    if (refused.exitCode != 1) return 1;
    if (!namesUnusable(refused.err, folder, "unable to open database file: ")) return 2;
    ProgramResult accepted = installation.run({"-d", good, "-d"});
    if (accepted.exitCode != 0 || accepted.err.find(DATABASE_MESSAGE + good + "\n") != 0) return 3;
    return 0;
  });
  EXPECT_EQ(0, status);
}

// A cron job or an ssh session has no display: the command line needs none.
TEST_F(CommandLineTest, RunsTheSameWithoutADisplay) {
  const std::string other = TempEnvironment::root() + "/other";
  const std::string xml = TempEnvironment::root() + "/invoices.xml";
  // One invoice with an empty list of items: the file can be read, but the invoice in it is
  // refused.
  KorvaneTest::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" +
                                  std::string(Korvane::InvoiceXML::NAMESPACE) +
                                  "\"><szamla><fejlec><elado><nev>Saját Kft.</nev></elado><vevo><nev>Vevő Bt.</nev></vevo>"
                                  "<szamlainfo><penznem>HUF</penznem></szamlainfo></fejlec><tetelek/></szamla></szamlak>\n");
  const std::vector<std::vector<std::string>> cases = {
    {"-h"}, {"--version"}, {"-d"}, {"-s"}, {"-d", TempEnvironment::root() + "/company", "-d"}, {"-s", other, "-s"},
    {"--invoice-xml", xml}, {"--invoice-xml", xml + ".missing"}, {"--invoice-xml"},
  };
  for (const std::vector<std::string>& args : cases) {
    // The round before removed DISPLAY, so it is set again for the run to compare with.
    display.use();
    const ProgramResult shown = installation.run(args);
    unsetenv("DISPLAY");
    const ProgramResult headless = installation.run(args);
    EXPECT_EQ(shown.exitCode, headless.exitCode) << args[0] << " " << headless.err;
    EXPECT_EQ(shown.err, headless.err) << args[0];
    // The program must not even try to open a display, as the attempt would leave this text.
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
