/*
 * Checks how the settings object finds its folders, opens its database, reads and writes stored
 * values, and releases its files and memory at the end. Fixture tests lay out a small installation
 * below the temporary root, make "etc" either a folder or a plain file, and then call start(),
 * which builds the settings and hands them to the app, and stop(), which destroys them. The
 * constructor already opens the database file, but tests that need its tables go through
 * startWithSchema(), which also runs init(). Destroying the settings is part of what is tested,
 * because that is when the settings file is written and the lock file goes. The tests outside the
 * fixture cover folder creation and a database that cannot be opened.
 */
#include "DatabaseTestSupport.h"

#include "FXCURL.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <ctime>
#include <malloc.h>
#include <sys/stat.h>

using namespace KorvaneTest;

namespace {

// A throw-away installation: the program's folder, with or without a
// settings folder beside it.
class TobrelSettingsTest : public ::testing::Test {
protected:
  Korvane::Tobrel app;
  std::string prefix = TempEnvironment::root() + "/inst";
  // Declared after app so that it is destroyed first: it was built with pointers to app and
  // app.pathMarkers.
  std::unique_ptr<Korvane::TobrelSettings> settings;

  void SetUp() override {
    makeFolders(prefix + "/bin");
    // Must be set before start(), because the settings derive the installation's prefix from it:
    // "<prefix>/bin" leads to "<prefix>/etc" and "<prefix>/share".
    app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
  }

  void withSettingsFolder() { makeFolders(prefix + "/etc"); }
  // A plain file takes the name "etc", so the path exists but cannot serve as a folder.
  void withoutSettingsFolder() { writeFile(prefix + "/etc", "not a folder"); }

  Korvane::TobrelSettings* start() {
    // reset() deletes the previous object only after the new one is built, so a test that starts
    // twice calls stop() in between to keep two settings objects from overlapping.
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    return settings.get();
  }

  void stop() {
    // The destructor runs while app.settings still points at the object; the pointer is cleared
    // afterwards. A second call, as when TearDown() follows a test's own stop(), does nothing
    // more.
    settings.reset();
    app.settings = nullptr;
  }

  void TearDown() override { stop(); }

  // A started program whose database has its schema.
  TobrelDatabase* startWithSchema() {
    withSettingsFolder();
    start();
    settings->database->init();
    return settings->database;
  }

  // Joins the values of all rows with this name by "|", so duplicate rows show up as "a|b" instead
  // of being hidden. The name goes into the SQL text as it is and must not contain a quote.
  std::string dbValues(TobrelDatabase* db, const char* name) {
    return text(db->query(FX::FXString("select group_concat(value, '|') from t_settings where name='") + name + "'", true));
  }
};

TEST_F(TobrelSettingsTest, WithoutASettingsFolderTheDatabaseLivesInTheRegistryFolder) {
  withoutSettingsFolder();
  makeFolders(prefix + "/share/korvane");
  start();
  EXPECT_FALSE(settings->isPortable());
  std::string folder = TempEnvironment::home() + "/.foxrc/Zentrik/";
  // Here the stored folder ends in a slash, while the portable case below stores "<prefix>/etc"
  // without one. Code that builds the database's file name has to cope with both.
  EXPECT_EQ(folder, text(settings->DBPath->getValue()));
  EXPECT_TRUE(fileExists(folder + "Korvane.db"));
  EXPECT_EQ(prefix + "/share/korvane/", text(app.dataFolder));
  EXPECT_EQ(prefix, text(settings->parentFolder));
  EXPECT_EQ(KorvaneTest::currentYear(), settings->year);
}

TEST_F(TobrelSettingsTest, WithASettingsFileTheDatabaseLivesBesideIt) {
  withSettingsFolder();
  start();
  ASSERT_TRUE(settings->isPortable());
  EXPECT_EQ(prefix + "/etc", text(settings->DBPath->getValue()));
  EXPECT_TRUE(fileExists(prefix + "/etc/Korvane.db"));
  EXPECT_TRUE(fileExists(prefix + "/etc/Korvane.db.lck"));
  EXPECT_EQ(prefix + "/share/doc/korvane/help.html", text(settings->HTMLHelp->getValue()));
  stop();
  EXPECT_TRUE(fileExists(prefix + "/etc/Korvane.ini"));
  // The lock file lives only as long as the settings object, whereas the ini file is there once
  // the object has gone.
  EXPECT_FALSE(fileExists(prefix + "/etc/Korvane.db.lck"));
}

TEST_F(TobrelSettingsTest, EverySettingStartsWithItsDefault) {
  withSettingsFolder();
  // Neither a settings file nor init() comes before this, so the values below are the built-in
  // ones.
  start();
  EXPECT_TRUE(settings->RunWizard->getValue());
  EXPECT_EQ(120, settings->VerticalSplitter->getValue());
  EXPECT_EQ(500, settings->DelayedCheckTimeout->getValue());
  EXPECT_EQ("HUF", text(settings->Currency->getValue()));
  EXPECT_EQ(2, settings->NrOfCopies->getValue());
  EXPECT_EQ("PDF", text(settings->ExecuteCmdAfterPrintFormat->getValue()));
  EXPECT_EQ(20, settings->PriceRatio->getValue());
  EXPECT_EQ(10, settings->Right->getValue());
  EXPECT_EQ("lpr -P%PRINTERNAME -C%DOCUMENTTITLE", text(settings->command->getValue()));
  EXPECT_EQ(FX::FXColor(0x00FFFFFF), settings->BackColor1->getValue());
  EXPECT_EQ(FX::FXColor(0xFF0000FF), settings->LowColor->getValue());
  EXPECT_EQ(-1, settings->DownloadCurrenciesAtStart->getValue());
  EXPECT_EQ(5, settings->PassiveMessageLength->getValue());
  EXPECT_TRUE(settings->SelectSinglePartner->getValue());
  EXPECT_FALSE(settings->UseLockFile->getValue());
  EXPECT_EQ(1, settings->startInvoiceNumber);
}

TEST_F(TobrelSettingsTest, TheReferenceSuffixIsKeptAcrossTheYear) {
  struct Case {
    const char* stored;
    const char* suffix;
    const char* written;
  } cases[] = {{"2024/.:N:./ABC", "ABC", "/.:N:./ABC"}, {"2024/.:N:.", "", "/.:N:."}, {"2024/.:N:./A/B", "A", "/.:N:./A"}};
  TobrelDatabase* db = startWithSchema();
  for (const Case& c : cases) {
    settings->saveDBSetting("ReferenceFormat", c.stored);
    // referenceSuffix is filled here from the row just stored, and save() then composes the new
    // row, so the order of these calls matters.
    settings->loadInvoiceText();
    EXPECT_EQ(c.suffix, text(settings->referenceSuffix)) << c.stored;
    settings->save();
    EXPECT_EQ(std::to_string(KorvaneTest::currentYear()) + c.written, dbValues(db, "ReferenceFormat")) << c.stored;
  }
}

TEST_F(TobrelSettingsTest, TheStartNumberIsAtLeastOne) {
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{nullptr, 1}, {"0", 1}, {"1", 1}, {"abc", 1}, {"-7", 1}, {"25", 25}};
  TobrelDatabase* db = startWithSchema();
  for (const Case& c : cases) {
    // Removes the row of the previous case, and any that init() may have made, so that the null
    // case really runs without one.
    db->execute(nullptr, "delete from t_settings where name='StartInvoiceNumber';", true);
    if (c.stored) settings->saveDBSetting("StartInvoiceNumber", c.stored);
    settings->loadInvoiceText();
    EXPECT_EQ(c.expected, settings->startInvoiceNumber) << (c.stored ? c.stored : "absent");
  }
}

TEST_F(TobrelSettingsTest, DatabaseSettingsAreInsertedWhenAbsentAndUpdatedOtherwise) {
  TobrelDatabase* db = startWithSchema();
  EXPECT_EQ("fallback", text(settings->loadDBSetting("Missing", "fallback")));
  settings->saveDBSetting("Missing", "first");
  EXPECT_EQ("first", dbValues(db, "Missing"));
  // The table accepts a second row with the same name. Saving then updates both rows, hence
  // "both|both".
  db->execute(nullptr, "insert into t_settings (name, value) values ('Missing', 'second');", true);
  settings->saveDBSetting("Missing", "both");
  EXPECT_EQ("both|both", dbValues(db, "Missing"));
  // A row with an empty value counts as absent: loading returns the fallback, and saving inserts a
  // further row instead of filling this one, which gives "|x".
  db->execute(nullptr, "insert into t_settings (name, value) values ('Empty', '');", true);
  EXPECT_EQ("fallback", text(settings->loadDBSetting("Empty", "fallback")));
  settings->saveDBSetting("Empty", "x");
  EXPECT_EQ("|x", dbValues(db, "Empty"));
  // The apostrophe must survive the way into the SQL statement and back.
  settings->saveDBSetting("Quote", "it's");
  EXPECT_EQ("it's", text(settings->loadDBSetting("Quote", "")));
}

TEST_F(TobrelSettingsTest, LiveAndTestModesAreKeptInTheDatabase) {
  startWithSchema();
  EXPECT_FALSE(settings->isLiveDB());
  settings->setDBModeLive();
  EXPECT_TRUE(settings->isLiveDB());
  settings->setDBModeTest();
  EXPECT_FALSE(settings->isLiveDB());
}

TEST_F(TobrelSettingsTest, TheOwnerAndTheCountsComeFromTheDatabase) {
  TobrelDatabase* db = startWithSchema();
  EXPECT_EQ(0, settings->getOwnerId());
  // Partner 4 has vendor set to 1 and is the owner; partner 5 has 0 and is not. Before this insert
  // the owner's id was 0.
  db->execute(nullptr, "insert into t_partner (t_partner_id, name, vendor, active, taxnr) values (4, 'Saját Kft', 1, 1, '12345678-2-42'), (5, 'Vevő', 0, 1, NULL);"
                       "insert into t_product (name) values ('a'); insert into t_service (name) values ('b');"
                       "insert into t_invoice (year, t_invoicestatus_1) values (2015, 151), (2015, 152), (2015, 153), (2015, 154), "
                       "(2015, 101), (2015, 104), (2015, 251), (2015, 351);", true);
  EXPECT_EQ(4, settings->getOwnerId());
  EXPECT_EQ("Saját Kft", text(settings->getOwnerName()));
  EXPECT_EQ("12345678-2-42", text(settings->getOwnerTaxNr()));
  // The counts are read after reopening. One product and one service make a catalogue of 2; of the
  // eight invoices only statuses 151 to 154 count as issued, while 101, 104, 251 and 351 do not.
  settings->reopenDB(true);
  EXPECT_EQ(2, settings->catalogueCount);
  EXPECT_EQ(2, settings->partnerCount);
  // Issued invoices, stornos, corrections and advance invoices.
  EXPECT_EQ(4, settings->issuedInvoiceCount);
}

TEST_F(TobrelSettingsTest, ADatabaseFolderChangedButNotLoadedReceivesNothingAtExit) {
  TobrelDatabase* db = startWithSchema();
  // With these rows removed, anything written to the first database at exit would show up in the
  // count below.
  db->execute(nullptr, "delete from t_settings where name in ('ReferenceFormat', 'InvoiceCurrency', 'StartInvoiceNumber');", true);
  std::string other = TempEnvironment::root() + "/other/";
  // Only the value changes; without reopenDB() the program still works on the first database.
  settings->DBPath->setValue(other.c_str());
  stop();
  // The file is opened afresh, because db was obtained from the settings object that stop() has
  // just destroyed.
  std::unique_ptr<TobrelDatabaseSQLLite> first = openDatabase(prefix + "/etc/Korvane.db");
  EXPECT_EQ(0, first->queryInt("select count(*) from t_settings where name in ('ReferenceFormat', 'InvoiceCurrency', 'StartInvoiceNumber')", true, -1));
  EXPECT_FALSE(fileExists(other + "Korvane.db"));
}

TEST_F(TobrelSettingsTest, ReopeningFollowsTheDatabaseFolderAndMovesTheLock) {
  startWithSchema();
  // Several missing levels, a doubled slash and no slash at the end: reopening must create the
  // folders and still place the file inside the last one.
  std::string other = TempEnvironment::root() + "/deep//new/folder";
  settings->DBPath->setValue(other.c_str());
  settings->reopenDB(false);
  EXPECT_TRUE(fileExists(other + "/Korvane.db"));
  EXPECT_TRUE(fileExists(other + "/Korvane.db.lck"));
  EXPECT_FALSE(fileExists(prefix + "/etc/Korvane.db.lck"));
}

TEST_F(TobrelSettingsTest, ARunThatNeverPreparedTheDatabaseEndsWithoutSqlErrors) {
  withSettingsFolder();
  start();
  ::testing::internal::CaptureStderr();
  stop();
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

TEST_F(TobrelSettingsTest, AMissingBrowserIsReplacedByTheFirstOneFoundAlongThePath) {
  std::string tools = TempEnvironment::root() + "/tools";
  makeFolders(tools);
  writeFile(tools + "/firefox", "#!/bin/sh\n");
  chmod((tools + "/firefox").c_str(), 0755);
  writeFile(tools + "/xdg-open", "#!/bin/sh\n");
  chmod((tools + "/xdg-open").c_str(), 0755);
  std::string previous = getenv("PATH") ? getenv("PATH") : "";
  // PATH now holds nothing but the two scripts made above, so browsers installed on the machine
  // cannot influence the result. With both present, firefox is chosen ahead of xdg-open.
  setenv("PATH", tools.c_str(), 1);
  withSettingsFolder();
  start();
  FX::FXArray<FX::FXString> browsers;
  settings->getBrowsersList(browsers);
  EXPECT_EQ(tools + "/firefox", text(settings->Browser->getValue()));
  ASSERT_EQ(2, browsers.no());
  EXPECT_EQ(tools + "/xdg-open", text(browsers[1]));
  EXPECT_TRUE(settings->checkBrowser());

  // The configured browser does not exist and PATH offers no replacement, so load() has to leave
  // the setting empty.
  settings->Browser->setValue((tools + "/gone").c_str());
  setenv("PATH", "/nonexistent", 1);
  settings->load();
  setenv("PATH", previous.c_str(), 1);
  EXPECT_EQ("", text(settings->Browser->getValue()));
}

// Rounds of building and dropping the settings; the allocator's own caches
// keep some tens of kilobytes around, a leak grows with every round.
TEST_F(TobrelSettingsTest, GivesBackItsMemoryWhenItGoes) {
  withSettingsFolder();
  auto rounds = [this](int count) {
    for (int round = 0; round < count; round++) {
      start();
      stop();
    }
  };
  // Warm-up rounds let one-time allocations and caches settle before the first measurement.
  rounds(20);
  const size_t before = mallinfo2().uordblks;
  const int measured = 200;
  rounds(measured);
  // The limit is 200 * 400 = 80000 bytes, so a steady loss of 400 bytes or more per round fails
  // the test.
  EXPECT_LT(mallinfo2().uordblks, before + measured * 400);
}

TEST(TobrelSettingsFolders, MkdirRecCreatesEveryMissingFolderAlongThePath) {
  std::string absolute = TempEnvironment::root() + "/a//b/c/";
  Korvane::TobrelSettings::mkdirRec(absolute.c_str());
  struct stat st;
  ASSERT_EQ(0, stat(absolute.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // A path without a leading slash is created below the current directory, which is the test's
  // work folder.
  Korvane::TobrelSettings::mkdirRec("relative/x/");
  EXPECT_TRUE(fileExists(TempEnvironment::work() + "/relative/x"));
  // A plain file in the middle of the path stops the creation; the call must return without making
  // anything.
  writeFile(TempEnvironment::root() + "/file", "x");
  Korvane::TobrelSettings::mkdirRec((TempEnvironment::root() + "/file/sub/").c_str());
  EXPECT_FALSE(fileExists(TempEnvironment::root() + "/file/sub"));
}

TEST(TobrelSettingsFolders, ADatabaseFolderThatCannotBeCreatedLeavesTheDatabaseClosedWithTheReason) {
  std::string prefix = TempEnvironment::root() + "/inst";
  makeFolders(prefix + "/etc");
  writeFile(prefix + "/blocked", "x");
  // The database folder would have to lie below "blocked", which is a plain file, so it can never
  // be created. The ini file is written before the constructor runs, because that is when the
  // database is opened.
  writeFile(prefix + "/etc/Korvane.ini", "[Program]\nDBPath=" + prefix + "/blocked/db\n");
  Korvane::Tobrel app;
  app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
  Korvane::TobrelSettings settings(&app, &app.pathMarkers);
  // find() returning 0 means that the reason starts with this text, not just that it contains it.
  EXPECT_EQ(0u, std::string(settings.openingFailure().text()).find("unable to open database file: "));
  EXPECT_FALSE(settings.reopenDB(true));
  EXPECT_NE(std::string::npos, text(settings.unusableDatabaseText(settings.openingFailure())).find(
                                   "\"" + prefix + "/blocked/db/Korvane.db\""));
  EXPECT_EQ("x", readFile(prefix + "/blocked"));
}

}

namespace {

TEST_F(TobrelSettingsTest, TakesTheCaBundleBesideTheProgramWhenItIsReadable) {
  withSettingsFolder();
  // CA_PATH is static and outlives the settings object, so it is emptied before the first start
  // and again at the end for later tests.
  FX::FXCURL::CA_PATH = "";
  start();
  EXPECT_EQ("", text(FX::FXCURL::CA_PATH));
  stop();

  makeFolders(prefix + "/share/korvane");
  writeFile(prefix + "/share/korvane/cacert.pem", "-----BEGIN CERTIFICATE-----\n");
  start();
  EXPECT_EQ(prefix + "/share/korvane/cacert.pem", text(FX::FXCURL::CA_PATH));
  FX::FXCURL::CA_PATH = "";
}

}
