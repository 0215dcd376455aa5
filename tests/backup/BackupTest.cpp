#include "BackupArchive.h"
#include "BackupContainer.h"
#include "DatabaseTestSupport.h"
#include "FXFSMonitor.h"
#include "FXMD5.h"
#include "GuiTestSupport.h"
#include "InvoiceTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <regex>
#include <thread>

using namespace KorvaneTest;
using Korvane::Plugin::Backup::BackupArchive;
using Korvane::Plugin::Backup::BackupContainer;
using Korvane::Plugin::Backup::BackupModule;
using Korvane::Plugin::Backup::CpioHeader;
using Korvane::Plugin::Backup::Findings;
using Korvane::Plugin::Backup::RestoreModule;
using Korvane::Plugin::Backup::Unpacked;

namespace {

std::string output(const std::string& command) {
  std::string all;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) all.append(buffer, got);
    pclose(pipe);
  }
  return all;
}

std::string md5Of(const std::string& bytes) {
  FXExt::FXMD5 digest;
  digest.append(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  return std::string(reinterpret_cast<const char*>(digest.getDigest()), 16);
}

// One member of a hand-made archive, laid out as an old binary cpio entry.
struct Member {
  std::string name;
  std::string data;
  unsigned magic = 0x71C7;
};

std::string cpioOf(const std::vector<Member>& members) {
  std::string bytes;
  auto word = [&](unsigned value) {
    bytes.push_back(char(value & 0xFF));
    bytes.push_back(char((value >> 8) & 0xFF));
  };
  for (const Member& m : members) {
    word(m.magic);
    for (int i = 0; i < 9; i++) word(i == 2 && m.name != "TRAILER!!!" ? 0x81A4 : 0);
    word(unsigned(m.name.size() + 1));
    word(unsigned(m.data.size() >> 16));
    word(unsigned(m.data.size() & 0xFFFF));
    bytes += m.name;
    bytes.append(2, '\0');
    bytes += m.data;
  }
  return bytes;
}

void writeGzip(const std::string& path, const std::string& bytes) {
  gzFile out = gzopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, out);
  if (!bytes.empty()) {
    ASSERT_EQ(int(bytes.size()), gzwrite(out, bytes.data(), unsigned(bytes.size())));
  }
  ASSERT_EQ(Z_OK, gzclose(out));
}

// A company database file with one marker row in t_settings.
std::string companyDatabase(const std::string& path, const std::string& marker) {
  {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase(path);
    db->execute(nullptr, ("insert into t_settings (name, value) values ('BackupMarker', '" + marker + "');").c_str(), true);
  }
  return readFile(path);
}

std::string markerOf(TobrelDatabase* db) { return text(db->query("select value from t_settings where name='BackupMarker';", true)); }

std::string integrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return answer;
}

TEST(BackupArchiveTest, EntryHeadersCarryTheirNameAndSizeInTheTwoWords) {
  const std::string path = TempEnvironment::work() + "/headers.gz";
  const FX::FXulong sizes[] = {0, 16, 65535, 65536, 69632, 0xFFFFFFFFull};
  gzFile out = gzopen(path.c_str(), "wb");
  for (FX::FXulong size : sizes) ASSERT_TRUE(Korvane::Plugin::Backup::startCPIOEntry(out, "Korvane.db", size));
  gzclose(out);
  gzFile in = gzopen(path.c_str(), "rb");
  for (FX::FXulong size : sizes) {
    CpioHeader header;
    ASSERT_TRUE(Korvane::Plugin::Backup::readCpioHeader(in, header));
    EXPECT_EQ(0x71C7u, header.magic);
    EXPECT_EQ("Korvane.db", str(header.name));
    EXPECT_EQ(size, header.size);
  }
  CpioHeader none;
  EXPECT_FALSE(Korvane::Plugin::Backup::readCpioHeader(in, none));
  gzclose(in);

  // 69,632 bytes are the words 1 and 4096, low byte first.
  const std::string raw = output("gunzip -c '" + path + "'");
  const std::string fifth = raw.substr(4 * 38, 26);
  EXPECT_EQ(std::string("\x01\x00\x00\x10", 4), fifth.substr(22, 4));

  // A name longer than 1 KiB is not read.
  writeGzip(path, cpioOf({{std::string(1025, 'n'), "xx"}}));
  in = gzopen(path.c_str(), "rb");
  EXPECT_FALSE(Korvane::Plugin::Backup::readCpioHeader(in, none));
  gzclose(in);
}

TEST(BackupArchiveTest, AFileTheSizeWordsCannotHoldIsRefused) {
  const std::string big = TempEnvironment::work() + "/big.db";
  FILE* file = fopen(big.c_str(), "w");
  ASSERT_NE(nullptr, file);
  ASSERT_EQ(0, ftruncate(fileno(file), off_t(0x100000000ll)));
  fclose(file);
  FX::FXString error;
  EXPECT_FALSE(BackupArchive::write(big.c_str(), (TempEnvironment::work() + "/big.Z").c_str(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fileExists(TempEnvironment::work() + "/big.Z"));
}

// The program with the backup plug-in, a marker row in its database and a
// folder for the archives.
class BackupTest : public ProgramWindowTest {
protected:
  BackupContainer* container = nullptr;
  BackupModule* backup = nullptr;
  RestoreModule* restore = nullptr;
  std::string folder;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    program.deliveredPlugin("KorvanePluginBackup");
    start(true);
    ASSERT_EQ(1, program.app().plugins.no());
    container = dynamic_cast<BackupContainer*>(program.app().plugins[0]);
    ASSERT_NE(nullptr, container);
    ASSERT_EQ(2, container->modules.no());
    backup = dynamic_cast<BackupModule*>(container->modules[0]);
    restore = dynamic_cast<RestoreModule*>(container->modules[1]);
    ASSERT_TRUE(backup && restore);
    folder = TempEnvironment::work() + "/mentesek";
    makeFolders(folder);
    setMarker("mentett");
  }

  void setMarker(const std::string& value) {
    ASSERT_EQ(0, db()->execute(nullptr, ("delete from t_settings where name='BackupMarker'; insert into t_settings (name, value) "
                                         "values ('BackupMarker', '" + value + "');").c_str(), true));
  }
  std::string backedUp() {
    ScriptedAnswers done({FX::MBOX_CLICKED_OK});
    const std::string archive = str(backup->backupInto(folder.c_str()));
    EXPECT_EQ(std::vector<std::string>{"Biztonsági mentés"}, done.captions());
    return archive;
  }
  // The files of a folder whose names end in `suffix`.
  static std::vector<std::string> leftOver(const std::string& where, const std::string& suffix) {
    std::vector<std::string> found;
    if (DIR* dir = opendir(where.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
          found.push_back(name);
      }
      closedir(dir);
    }
    return found;
  }
};

TEST_F(BackupTest, TheContainerOffersBothCommandsInTheToolsMenu) {
  EXPECT_EQ("BackupModule|Biztonsági mentés|2015.02.25", str(container->name + "|" + container->title + "|" + container->version));
  EXPECT_EQ("Biztonsági mentés", str(backup->getMenuName()));
  EXPECT_EQ("Visszaállítás biztonsági mentésből", str(restore->getMenuName()));
  ASSERT_TRUE(backup->getIcon16() && restore->getIcon16());
  EXPECT_NE(backup->getIcon16(), restore->getIcon16());
  EXPECT_EQ(16, restore->getIcon16()->getWidth());

  // The folder dialog starts in the home folder; accepted, the archive goes there.
  {
    DialogAnswers folderChosen(&program.app(), {true});
    ScriptedAnswers done({FX::MBOX_CLICKED_OK});
    backup->onMenuCommand(nullptr, 0, nullptr);
    EXPECT_TRUE(folderChosen.allAnswered());
    ASSERT_EQ(1u, done.asked.size());
    EXPECT_NE(std::string::npos, done.asked[0].text.find("Sikeresen elkészült")) << done.asked[0].text;
  }
  EXPECT_EQ(1u, leftOver(TempEnvironment::home(), ".db.Z").size());
  // Cancelled, the restore asks nothing more.
  DialogAnswers cancelled(&program.app(), {false});
  ScriptedAnswers none;
  restore->onMenuCommand(nullptr, 0, nullptr);
  EXPECT_TRUE(cancelled.allAnswered());
  EXPECT_TRUE(none.asked.empty());
}

TEST_F(BackupTest, TheArchiveHoldsTheDatabaseAndItsDigestAsCpioListsThem) {
  const std::string archive = backedUp();
  ASSERT_FALSE(archive.empty());
  EXPECT_TRUE(std::regex_match(archive, std::regex(".*/Korvane\\.[0-9]{14}\\.db\\.Z"))) << archive;
  struct stat info;
  ASSERT_EQ(0, stat(archive.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777);

  const std::string listing = output("gunzip -c '" + archive + "' | cpio -itv 2>&1");
  EXPECT_TRUE(std::regex_search(listing, std::regex(" Korvane\\.db\n"))) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex(" 16 [^\n]* Korvane\\.db\\.md5\n"))) << listing;
  EXPECT_EQ(std::string::npos, listing.find("TRAILER")) << listing;
  EXPECT_TRUE(std::regex_search(listing, std::regex("(^|\n)[0-9]+ blo"))) << listing;

  const std::string unpacked = TempEnvironment::work() + "/kibontva";
  makeFolders(unpacked);
  output("cd '" + unpacked + "' && gunzip -c '" + archive + "' | cpio -id --quiet");
  const std::string copy = readFile(unpacked + "/Korvane.db");
  EXPECT_EQ(md5Of(copy), readFile(unpacked + "/Korvane.db.md5"));
  EXPECT_EQ("ok", integrityOf(unpacked + "/Korvane.db"));
  std::unique_ptr<TobrelDatabaseSQLLite> reread = openDatabase(unpacked + "/Korvane.db");
  EXPECT_EQ("mentett", markerOf(reread.get()));

  // Nothing of the work is left beside the archive or the database.
  EXPECT_TRUE(leftOver(folder, ".tmp").empty());
  EXPECT_TRUE(leftOver(program.databaseFolder(), ".copy").empty());
  // The connection stayed open throughout.
  EXPECT_EQ("mentett", markerOf(db()));
}

TEST_F(BackupTest, ATakenArchiveNameIsNeverReplaced) {
  const FX::FXTime now = FX::FXThread::time() / 1000000000;
  for (FX::FXTime second : {now, now + 1, now + 2})
    writeFile(folder + "/" + str(BackupArchive::nameFor(second)), "régi");
  ScriptedAnswers refused({FX::MBOX_CLICKED_OK});
  EXPECT_EQ("", str(backup->backupInto(folder.c_str())));
  ASSERT_EQ(1u, refused.asked.size());
  EXPECT_NE(std::string::npos, refused.asked[0].text.find("Nem tudom átnevezni")) << refused.asked[0].text;
  for (const std::string& name : leftOver(folder, ".db.Z")) EXPECT_EQ("régi", readFile(folder + "/" + name));

  // A folder that cannot be written is named in the box.
  ScriptedAnswers unwritable({FX::MBOX_CLICKED_OK});
  EXPECT_EQ("", str(backup->backupInto((folder + "/nincs").c_str())));
  ASSERT_EQ(1u, unwritable.asked.size());
  EXPECT_NE(std::string::npos, unwritable.asked[0].text.find("fájlt írni a biztonsági mentéshez")) << unwritable.asked[0].text;
}

TEST_F(BackupTest, TheNewestArchiveIsRestoredAndTheProgramWorksOn) {
  const std::string older = backedUp();
  ASSERT_EQ(0, rename(older.c_str(), (folder + "/Korvane.20231231235959.db.Z").c_str()));
  setMarker("legújabb");
  const std::string newer = backedUp();
  ASSERT_EQ(0, rename(newer.c_str(), (folder + "/Korvane.20240101120000.db.Z").c_str()));
  writeFile(folder + "/Masik.20991231235959.db.Z", "nem mentés");
  setMarker("jelenlegi");

  {
    ScriptedAnswers declined({FX::MBOX_CLICKED_NO});
    EXPECT_FALSE(restore->restoreFrom(folder.c_str()));
    ASSERT_EQ(1u, declined.asked.size());
    EXPECT_NE(std::string::npos, declined.asked[0].text.find("/Korvane.20240101120000.db.Z fájlból?")) << declined.asked[0].text;
    EXPECT_EQ("jelenlegi", markerOf(db()));
  }
  {
    ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    EXPECT_TRUE(restore->restoreFrom(folder.c_str()));
    ASSERT_EQ(2u, agreed.asked.size());
    EXPECT_NE(std::string::npos, agreed.asked[1].text.find("sikeresen megtörtént")) << agreed.asked[1].text;
  }
  EXPECT_EQ("legújabb", markerOf(db()));
  setMarker("tovább");
  EXPECT_EQ("tovább", markerOf(db()));
  EXPECT_TRUE(leftOver(program.databaseFolder(), ".tmp").empty());

  ScriptedAnswers nothing({FX::MBOX_CLICKED_OK});
  const std::string empty = TempEnvironment::work() + "/ures";
  makeFolders(empty);
  EXPECT_FALSE(restore->restoreFrom(empty.c_str()));
  ASSERT_EQ(1u, nothing.asked.size());
  EXPECT_NE(std::string::npos, nothing.asked[0].text.find("Nem találtam")) << nothing.asked[0].text;
}

TEST_F(BackupTest, ArchivesThatAreNotWholeReplaceNothing) {
  const std::string good = companyDatabase(TempEnvironment::work() + "/masik.db", "archív");
  std::string damaged(8192, '\0');
  for (size_t i = 0; i < damaged.size(); i++) damaged[i] = char(i * 7 + 3);
  std::string altered = good;
  altered[altered.size() / 2] ^= 0x55;
  const std::string foreign = [] {
    const std::string path = TempEnvironment::work() + "/idegen.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "create table t_settings (name, value);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readFile(path);
  }();
  const std::string valid = cpioOf({{"Korvane.db", good}, {"Korvane.db.md5", md5Of(good)}, {"TRAILER!!!", ""}});
  struct Case {
    const char* what;
    std::string bytes;
    bool gzip;
    const char* says;
  };
  const Case cases[] = {
    {"an empty file", "", false, "sérült!"},
    {"an empty gzip stream", "", true, "sérült!"},
    {"not gzip", "Ez egy szöveg, nem mentés.\n", false, "sérült!"},
    {"cut short", valid.substr(0, valid.size() / 2), true, "sérült!"},
    {"a first member in the parent folder", cpioOf({{"../Korvane.db", good}, {"Korvane.db.md5", md5Of(good)}}), true, "sérült!"},
    {"an absolute first member", cpioOf({{"/tmp/Korvane.db", good}, {"Korvane.db.md5", md5Of(good)}}), true, "sérült!"},
    {"another first member", cpioOf({{"Masik.db", good}, {"Korvane.db.md5", md5Of(good)}}), true, "sérült!"},
    {"a bad magic", cpioOf({{"Korvane.db", good, 0x1234}, {"Korvane.db.md5", md5Of(good)}}), true, "sérült!"},
    {"a name over 1 KiB", cpioOf({{std::string(2000, 'K'), good}}), true, "sérült!"},
    {"another second member", cpioOf({{"Korvane.db", good}, {"Korvane.md5", md5Of(good)}}), true, "sérült!"},
    {"no digest", cpioOf({{"Korvane.db", good}}), true, "sérült!"},
    {"altered bytes", cpioOf({{"Korvane.db", altered}, {"Korvane.db.md5", md5Of(good)}}), true, "hibaellenőrzése sikertelen!"},
    {"a damaged file with its digest", cpioOf({{"Korvane.db", damaged}, {"Korvane.db.md5", md5Of(damaged)}}), true, "sérült!"},
    {"a database of another program", cpioOf({{"Korvane.db", foreign}, {"Korvane.db.md5", md5Of(foreign)}}), true, "sérült!"},
  };
  // A link in the temporary file's place is removed, never written through.
  const std::string victim = TempEnvironment::work() + "/aldozat";
  writeFile(victim, "érintetlen");
  const std::string temporary = program.databaseFile() + ".tmp";
  setMarker("jelenlegi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, symlink(victim.c_str(), temporary.c_str()));
    const std::string archive = folder + "/Korvane.20240101120000.db.Z";
    if (c.gzip) writeGzip(archive, c.bytes);
    else writeFile(archive, c.bytes);
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    EXPECT_FALSE(restore->restoreFrom(folder.c_str()));
    ASSERT_EQ(2u, answers.asked.size());
    EXPECT_NE(std::string::npos, answers.asked[1].text.find(c.says)) << answers.asked[1].text;
    EXPECT_NE(std::string::npos, answers.asked[1].text.find(archive)) << answers.asked[1].text;
    EXPECT_EQ("jelenlegi", markerOf(db()));
    EXPECT_FALSE(fileExists(temporary));
    EXPECT_EQ("érintetlen", readFile(victim));
  }
  // The same archive whole is restored.
  writeGzip(folder + "/Korvane.20240101120000.db.Z", valid);
  ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  EXPECT_TRUE(restore->restoreFrom(folder.c_str()));
  EXPECT_EQ("archív", markerOf(db()));
}

TEST_F(BackupTest, ABackupWhileAnotherConnectionWritesHoldsWholePairs) {
  ASSERT_EQ(0, db()->execute(nullptr, "create table pairs (n integer, half integer);", true));
  std::atomic<bool> writing(true);
  std::atomic<int> written(0);
  std::thread writer([&] {
    sqlite3* other = nullptr;
    sqlite3_open(program.databaseFile().c_str(), &other);
    sqlite3_busy_timeout(other, 5000);
    for (int n = 1; writing; n++) {
      const std::string pair = "BEGIN; insert into pairs values (" + std::to_string(n) + ", 1); insert into pairs values (" +
                               std::to_string(n) + ", 2); COMMIT;";
      if (sqlite3_exec(other, pair.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) written++;
      else sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
  });
  while (written < 50) std::this_thread::yield();
  std::vector<std::string> archives;
  for (int i = 0; i < 3; i++) {
    const std::string archive = backedUp();
    ASSERT_FALSE(archive.empty());
    const std::string kept = folder + "/Korvane.2024010112000" + std::to_string(i) + ".db.Z";
    ASSERT_EQ(0, rename(archive.c_str(), kept.c_str()));
  }
  writing = false;
  writer.join();
  ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  ASSERT_TRUE(restore->restoreFrom(folder.c_str()));
  EXPECT_EQ("ok", text(db()->query("PRAGMA integrity_check;", true)));
  EXPECT_EQ("", text(db()->query("select group_concat(n) from (select n from pairs group by n having count(*) <> 2);", true)));
  EXPECT_GE(db()->queryInt("select count(*) from pairs;", true, 0), 100);
  EXPECT_LE(db()->queryInt("select count(*) from pairs;", true, 0), 2 * written);
}

// The names created in a folder, as the folder watcher reports them; a
// marker file created last proves that every earlier one was reported.
class CreatedNames : public FX::FXObject {
public:
  CreatedNames(FX::FXApp* app, const std::string& folder)
      : app(app), folder(folder), signal(app, this, ID_PATH),
        monitor(app, folder.c_str(), FXExt::FXFSMonitor::CREATED | FXExt::FXFSMonitor::MOVED_IN, &signal) {}
  // Every name created until now.
  std::vector<std::string> all() {
    const std::string marker = "vege" + std::to_string(++markers);
    writeFile(folder + "/" + marker, "");
    app->addTimeout(this, ID_WATCHDOG, 20000);
    gaveUp = false;
    while (std::find(names.begin(), names.end(), marker) == names.end() && !gaveUp) app->runOneEvent();
    app->removeTimeout(this, ID_WATCHDOG);
    EXPECT_FALSE(gaveUp);
    unlink((folder + "/" + marker).c_str());
    std::vector<std::string> seen;
    for (const std::string& name : names)
      if (name.compare(0, 4, "vege") != 0) seen.push_back(name);
    return seen;
  }
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    if (FXSELTYPE(selector) == FX::SEL_IO_READ && FXSELID(selector) == ID_PATH) {
      std::unique_ptr<FX::FXString> path(static_cast<FX::FXString*>(data));
      names.push_back(str(FX::FXPath::name(*path)));
    }
    if (FXSELTYPE(selector) == FX::SEL_TIMEOUT && FXSELID(selector) == ID_WATCHDOG) gaveUp = true;
    return 1;
  }

private:
  enum { ID_PATH = 1, ID_WATCHDOG };
  FX::FXApp* app;
  std::string folder;
  FX::FXGUISignal signal;
  FXExt::FXFSMonitor monitor;
  std::vector<std::string> names;
  int markers = 0;
  bool gaveUp = false;
};

// A database member that is no SQLite file of its own size, or finds no
// room beside the live database, is refused at its head: no byte of it is
// written, and the database stays as it was.
TEST_F(BackupTest, AnArchiveThatCannotBeTrustedIsRefusedBeforeAByteIsWritten) {
  const std::string good = companyDatabase(TempEnvironment::work() + "/masik.db", "archív");
  // Zeros with their true digest, in a few kilobytes of gzip.
  const std::string zeros(16 << 20, '\0');
  const std::string longer = good + std::string(4096, '\0');
  std::string otherCount = good;
  otherCount[31] = char(otherCount[31] + 1);
  const std::string valid = cpioOf({{"Korvane.db", good}, {"Korvane.db.md5", md5Of(good)}, {"TRAILER!!!", ""}});
  struct Case {
    const char* what;
    std::string member;
    FX::FXulong keepFree;
    std::string says;
  };
  const Case cases[] = {
    {"a zip bomb of zeros", zeros, BackupArchive::keepFree, "sérült!"},
    {"pages short of its size", longer, BackupArchive::keepFree, "sérült!"},
    {"a page count of another size", otherCount, BackupArchive::keepFree, "sérült!"},
    {"no room beside the database", good, ~FX::FXulong(0) >> 2,
     "adatbázisa (" + std::to_string(good.size()) + " bájt) nem fér el az adatbázis könyvtárában (szabad hely: "},
  };
  const FX::FXulong keptFree = BackupArchive::keepFree;
  setMarker("jelenlegi");
  const std::string archive = folder + "/Korvane.20240101120000.db.Z";
  CreatedNames created(&program.app(), program.databaseFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeGzip(archive, cpioOf({{"Korvane.db", c.member}, {"Korvane.db.md5", md5Of(c.member)}, {"TRAILER!!!", ""}}));
    BackupArchive::keepFree = c.keepFree;
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    EXPECT_FALSE(restore->restoreFrom(folder.c_str()));
    BackupArchive::keepFree = keptFree;
    ASSERT_EQ(2u, answers.asked.size());
    EXPECT_NE(std::string::npos, answers.asked[1].text.find(c.says)) << answers.asked[1].text;
    EXPECT_EQ("jelenlegi", markerOf(db()));
    const std::vector<std::string> names = created.all();
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "Korvane.db.tmp")) << ::testing::PrintToString(names);
  }
  // The whole archive is written out and restored.
  writeGzip(archive, valid);
  ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  EXPECT_TRUE(restore->restoreFrom(folder.c_str()));
  EXPECT_EQ("archív", markerOf(db()));
  const std::vector<std::string> names = created.all();
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Korvane.db.tmp")) << ::testing::PrintToString(names);
}

// A backup of a newer program is refused with both versions named; an older
// one is restored and brought to this program's schema as a start does, on
// the database object that windows and plug-ins hold.
TEST_F(BackupTest, ABackupOfANewerProgramIsRefusedAndAnOlderOneIsUpgraded) {
  const std::string current = text(db()->query("select value from t_settings where name='DBVersion';", true));
  program.patch("29990101.sql", "create table t_visszaallitva (x); update t_settings set value='29990101' where name='DBVersion';");
  sql("update t_settings set value='30000101' where name='DBVersion';");
  setMarker("újabb");
  const std::string newer = backedUp();
  ASSERT_EQ(0, rename(newer.c_str(), (folder + "/Korvane.20240101120000.db.Z").c_str()));
  sql("update t_settings set value='" + current + "' where name='DBVersion';");
  setMarker("jelenlegi");
  TobrelDatabase* held = db();
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    EXPECT_FALSE(restore->restoreFrom(folder.c_str()));
    ASSERT_EQ(2u, answers.asked.size());
    EXPECT_NE(std::string::npos, answers.asked[1].text.find("változata (30000101) újabb, mint amit ez a program ismer (29990101)"))
        << answers.asked[1].text;
    EXPECT_EQ("jelenlegi", markerOf(db()));
    EXPECT_EQ(current, text(db()->query("select value from t_settings where name='DBVersion';", true)));
    EXPECT_TRUE(leftOver(program.databaseFolder(), ".tmp").empty());
  }
  setMarker("régebbi");
  const std::string older = backedUp();
  ASSERT_EQ(0, rename(older.c_str(), (folder + "/Korvane.20240102120000.db.Z").c_str()));
  setMarker("jelenlegi");
  ScriptedAnswers agreed({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  EXPECT_TRUE(restore->restoreFrom(folder.c_str()));
  ASSERT_EQ(2u, agreed.asked.size());
  EXPECT_NE(std::string::npos, agreed.asked[1].text.find("sikeresen megtörtént")) << agreed.asked[1].text;
  EXPECT_EQ(held, db());
  EXPECT_EQ("régebbi", markerOf(db()));
  EXPECT_EQ("29990101", text(db()->query("select value from t_settings where name='DBVersion';", true)));
  EXPECT_EQ("1", text(db()->query("select count(*) from sqlite_master where name='t_visszaallitva';", true)));
}

// A restore killed at any moment leaves the old database or the new one, whole.
TEST(BackupCrashTest, ARestoreKilledBeforeOrAfterTheRenameLeavesOneWholeDatabase) {
  const std::string work = TempEnvironment::work();
  for (const char* marker : {"A", "B"}) {
    const std::string source = work + "/" + marker + ".db";
    companyDatabase(source, marker);
    FX::FXString error;
    ASSERT_TRUE(BackupArchive::write(source.c_str(), (work + "/" + marker + ".Z").c_str(), error)) << error.text();
  }
  const std::string target = work + "/Korvane.db";
  const int delays[] = {0, 200, 700, 1500, 3000, 6000, 12000, 25000};
  for (int delay : delays) {
    SCOPED_TRACE(delay);
    writeFile(target, readFile(work + "/A.db"));
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      TobrelDatabaseSQLLite db(nullptr, target.c_str());
      for (int n = 0;; n++) {
        Findings found;
        const std::string archive = work + (n % 2 ? "/A.Z" : "/B.Z");
        if (BackupArchive::restoreInto(&db, archive.c_str(), (target + ".tmp").c_str(), "", found) != Unpacked::Whole) _exit(2);
        if (n == 0 && write(ready[1], "r", 1) != 1) _exit(2);
      }
    }
    close(ready[1]);
    char signal;
    ASSERT_EQ(1, read(ready[0], &signal, 1));
    close(ready[0]);
    usleep(useconds_t(delay));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ("ok", integrityOf(target));
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(target);
    const std::string marker = markerOf(db.get());
    EXPECT_TRUE(marker == "A" || marker == "B") << marker;
    // A temporary file the kill left behind does not stand in the next restore's way.
    Findings found;
    EXPECT_EQ(Unpacked::Whole, BackupArchive::restoreInto(db.get(), (work + "/A.Z").c_str(), (target + ".tmp").c_str(), "", found));
    EXPECT_EQ("A", markerOf(db.get()));
  }
}

}
