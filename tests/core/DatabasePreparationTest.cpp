/*
 * Tests how a database is created and brought up to date by dated SQL scripts, and how an
 * unreadable file is recognised. The script choice is tested on plain name lists; the rest runs
 * against an installation folder built for the test, with its own dbpatch folder. Files must be
 * written before start(), which creates the settings, and the database is reached through the app
 * after that. Each script raises DBVersion itself, so the stored version tells how far an upgrade
 * got.
 */
#include "DatabasePreparation.h"
#include "DatabaseTestSupport.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

// Turns the names into std::string, so that the lists can be compared and printed by GoogleTest.
std::vector<std::string> texts(const std::vector<FX::FXString>& values) {
  std::vector<std::string> out;
  for (const FX::FXString& value : values) out.push_back(text(value));
  return out;
}

TEST(DatabasePreparationScripts, RunThoseAboveTheStoredVersionInByteOrder) {
  // With "20090804" stored, "20090804.sql" is done but "20090804a.sql" is newer. The extension
  // must not count in that comparison, or the longer name "20090804.sql" would be above the
  // version too.
  const std::vector<FX::FXString> names = {"20100101.sql", "20090804a.sql", "20090804.sql", "2009.sql", "20090803.sql", "20200630.sql"};
  EXPECT_EQ((std::vector<std::string>{"20090804a.sql", "20100101.sql", "20200630.sql"}),
            texts(Korvane::DatabasePreparation::newerThan(names, "20090804")));
  // An empty version selects every script. In byte order '.' comes before the digits and letters,
  // so "2009.sql" precedes "20090803.sql" and "20090804.sql" precedes "20090804a.sql".
  EXPECT_EQ((std::vector<std::string>{"2009.sql", "20090803.sql", "20090804.sql", "20090804a.sql", "20100101.sql", "20200630.sql"}),
            texts(Korvane::DatabasePreparation::newerThan(names, "")));
}

// An installation of its own, so the test decides which scripts the data folder holds.
class DatabasePreparationTest : public ::testing::Test {
protected:
  Korvane::Tobrel app;
  // Lies below the test's temporary root. BINARY_DIR points to its bin folder, and the etc and
  // share folders beside it are the ones used.
  std::string prefix = TempEnvironment::root() + "/inst";
  std::string patches = prefix + "/share/korvane/dbpatch";
  std::unique_ptr<Korvane::TobrelSettings> settings;

  void SetUp() override {
    makeFolders(prefix + "/bin");
    makeFolders(prefix + "/etc");
    makeFolders(patches);
    app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
  }

  // Kept apart from SetUp() so a test can first place its scripts or Korvane.ini. The app gets a
  // plain pointer while the fixture keeps ownership.
  void start() {
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
  }

  void TearDown() override {
    settings.reset();
    // The app outlives the settings, so its pointer is cleared once they are gone.
    app.settings = nullptr;
  }

  std::string value(const char* sql) { return text(app.getDB()->query(sql, true)); }
};

TEST_F(DatabasePreparationTest, TheDeliveredScriptsBringANewDatabaseToTheLatestVersion) {
  for (const std::string& script : upgradeScripts()) {
    writeFile(patches + "/" + script.substr(script.rfind('/') + 1), readFile(script));
  }
  start();
  Korvane::DatabasePreparation preparation(&app);
  preparation.prepare();
  std::string latest = upgradeScripts().back();
  // The version is the first eight characters of the file name: "20200630.sql" gives "20200630".
  // This counts on upgradeScripts() listing the latest script last.
  latest = latest.substr(latest.rfind('/') + 1, 8);
  EXPECT_EQ(latest, value("select value from t_settings where name='DBVersion'"));
  EXPECT_TRUE(preparation.collectUpgradeScripts().empty());

  // A second preparation finds nothing to do and changes nothing.
  std::string before = value("select group_concat(name || '=' || value) from t_settings");
  preparation.prepare();
  EXPECT_EQ(before, value("select group_concat(name || '=' || value) from t_settings"));
}

TEST_F(DatabasePreparationTest, AFailingScriptIsRolledBackWholeAndStopsTheUpgrade) {
  // Each script sets DBVersion as part of its own work. The second one does so before its failing
  // insert, so the test notices if the version isn't rolled back along with the tables.
  writeFile(patches + "/20100001.sql",
            "create table t_first(x); update t_settings set value='20100001' where name='DBVersion';");
  writeFile(patches + "/20100002.sql",
            "create table t_second(x); update t_settings set value='20100002' where name='DBVersion'; "
            "insert into no_such_table values(1); create table t_never(x);");
  writeFile(patches + "/20100003.sql",
            "create table t_third(x); update t_settings set value='20100003' where name='DBVersion';");
  start();
  Korvane::DatabasePreparation preparation(&app);
  // Only the base schema is made here, not the full prepare(), so that the test can list and run
  // the scripts itself.
  preparation.createBaseSchema();
  EXPECT_EQ((std::vector<std::string>{"20100001.sql", "20100002.sql", "20100003.sql"}),
            texts(preparation.collectUpgradeScripts()));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(preparation.runUpgradeScripts(preparation.collectUpgradeScripts()));
  ::testing::internal::GetCapturedStderr();
  const std::string failure = text(preparation.failure());
  // The message must name both the script and the database's own error, so a user can tell which
  // file to mend.
  EXPECT_NE(std::string::npos, failure.find("20100002.sql")) << failure;
  EXPECT_NE(std::string::npos, failure.find("no such table: no_such_table")) << failure;
  // The good script stays, the failing one leaves nothing, the later one never ran.
  EXPECT_EQ("20100001", value("select value from t_settings where name='DBVersion'"));
  EXPECT_EQ("t_first", value("select group_concat(name) from sqlite_master where name in "
                             "('t_first', 't_second', 't_never', 't_third')"));
  EXPECT_EQ("0", value("select count(*) from sqlite_master where name='t_second'"));

  // The next start runs the mended script again, then the later one.
  writeFile(patches + "/20100002.sql",
            "create table t_second(x); update t_settings set value='20100002' where name='DBVersion';");
  // The first script is no longer listed because the stored version is 20100001; the failed one
  // is, since its version change was undone.
  EXPECT_EQ((std::vector<std::string>{"20100002.sql", "20100003.sql"}), texts(preparation.collectUpgradeScripts()));
  EXPECT_TRUE(preparation.prepare());
  EXPECT_EQ("", text(preparation.failure()));
  EXPECT_EQ("20100003", value("select value from t_settings where name='DBVersion'"));
}

TEST_F(DatabasePreparationTest, AFileThatIsNoDatabaseIsToldApartUnchanged) {
  std::string real = TempEnvironment::root() + "/real.db";
  {
    // The block closes the database, so the file is complete before its first bytes are taken.
    auto db = openDatabase(real);
    db->init();
  }
  // SQLite's header is 100 bytes long. These 50 begin like a real database but break off, while
  // the other content doesn't resemble one at all.
  const std::string header = readFile(real).substr(0, 50);
  for (const std::string& content : {std::string(4096, '\x5a'), header}) {
    makeFolders(prefix + "/etc");
    // Written before start(), so the settings find the books folder in which Korvane.db is
    // planted.
    writeFile(prefix + "/etc/Korvane.ini", "[Program]\nDBPath=" + TempEnvironment::root() + "/books\n");
    makeFolders(TempEnvironment::root() + "/books");
    writeFile(TempEnvironment::root() + "/books/Korvane.db", content);
    ::testing::internal::CaptureStderr();
    start();
    Korvane::DatabasePreparation preparation(&app);
    FX::FXString error;
    EXPECT_FALSE(preparation.isReadable(error));
    // Each round starts with new settings, so the old ones are released and the app's pointer
    // cleared.
    settings.reset();
    app.settings = nullptr;
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(error.empty());
    // The check must not write to the file: whatever it is, it may be the user's only copy.
    EXPECT_EQ(content, readFile(TempEnvironment::root() + "/books/Korvane.db"));
  }
  // With the file gone but its folder still there, the database counts as readable: a first start
  // must not be taken for a damaged file.
  removeTree(TempEnvironment::root() + "/books/Korvane.db");
  start();
  FX::FXString error;
  EXPECT_TRUE(Korvane::DatabasePreparation(&app).isReadable(error)) << error.text();
}

}
