/*
 * Builds one upgraded SQLite database per set of ingredients and hands out copies of it. The
 * digest of the ingredients is part of the file name, so a file that exists under that name is
 * used without being checked. usePreparedDatabase puts a copy under an open database, or runs the
 * scripts on it directly.
 */
#include "PreparedDatabase.h"

#include "DatabaseTestSupport.h"
#include "Digests.h"
#include "TobrelDatabaseSchema.h"

#include <dirent.h>
#include <sqlite3.h>
#include <unicode/uversion.h>
#include <unistd.h>

namespace KorvaneTest {

namespace {

// What the prepared database is made of; any change names a new file.
std::string ingredients() {
  UVersionInfo icu;
  u_getVersion(icu);
  char icuVersion[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(icu, icuVersion);
  std::string text = std::string(sqlite3_libversion()) + "\n" + icuVersion + "\n" + Korvane::baseSchemaScript + "\n" +
                     Korvane::initialDataScript;
  for (const std::string& script : upgradeScripts()) text += "\n" + script + "\n" + readFile(script);
  return text;
}

const std::string FOLDER = KORVANE_TEST_BUILD_DIR "/prepared";
const std::string STEM = "Korvane-";

// Makes the database at a name of this process's own, then renames it into
// place: a program beside that makes it too renames an equal file.
bool make(const std::string& file) {
  const std::string own = file + "." + std::to_string(getpid());
  // A file left by an earlier process with the same id would otherwise be opened with its old
  // content.
  unlink(own.c_str());
  int failed;
  {
    // The inner scope destroys the database object before its file is renamed.
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(own);
    db->init();
    failed = runUpgradeScripts(db.get());
  }
  if (failed == 0 && rename(own.c_str(), file.c_str()) == 0) return true;
  unlink(own.c_str());
  return false;
}

// Files made of other ingredients go, unless another program is making one now.
void removeOthers(const std::string& file) {
  DIR* dir = opendir(FOLDER.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const std::string path = FOLDER + "/" + entry->d_name;
    const std::string name = entry->d_name;
    // The ".db" ending spares files still being made: "Korvane-<digest>.db.4711" ends in a process
    // id.
    if (name.compare(0, STEM.size(), STEM) == 0 && name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0 &&
        path != file)
      unlink(path.c_str());
  }
  closedir(dir);
}

}

std::string preparedDatabaseFile() {
  // Computed once per process, so scripts changed during a run do not alter the name.
  static const std::string file =
      FOLDER + "/" + STEM + text(sha512(ingredients().c_str())).substr(0, 16) + ".db";
  if (fileExists(file)) return file;
  if (!makeFolders(FOLDER) || !make(file)) return "";
  removeOthers(file);
  return file;
}

bool copyPreparedDatabase(const std::string& path) {
  const std::string prepared = preparedDatabaseFile();
  if (prepared.empty() || fileExists(path)) return false;
  const std::string content = readFile(prepared);
  return !content.empty() && writeFile(path, content);
}

int usePreparedDatabase(TobrelDatabase* db) {
  const bool empty = db->queryInt("select count(*) from sqlite_master", false, -1) == 0;
  const std::string path = text(db->query("select file from pragma_database_list where name='main'", false));
  const std::string copy = path + ".prepared";
  FX::FXString error;
  // copyPreparedDatabase refuses an existing target, so a leftover copy must go first.
  unlink(copy.c_str());
  // The path is empty for an in-memory database, which therefore takes the script route below.
  if (empty && !path.empty() && copyPreparedDatabase(copy) && db->replaceWith(copy.c_str(), error)) return 0;
  unlink(copy.c_str());
  db->init();
  return runUpgradeScripts(db);
}

}
