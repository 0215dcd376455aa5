#ifndef KORVANE_TEST_DATABASETESTSUPPORT_H
#define KORVANE_TEST_DATABASETESTSUPPORT_H

#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "PreparedDatabase.h"
#include "TempEnvironment.h"
#include "TobrelDatabaseSQLLite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace KorvaneTest {

inline std::string databasePath() { return TempEnvironment::work() + "/Korvane.db"; }

inline std::unique_ptr<TobrelDatabaseSQLLite> openDatabase(const std::string& path = databasePath()) {
  return std::unique_ptr<TobrelDatabaseSQLLite>(new TobrelDatabaseSQLLite(nullptr, path.c_str()));
}

inline std::string text(const FX::FXString& value) { return std::string(value.text(), size_t(value.length())); }

// The delivered upgrade scripts, in the order the start-up runs them.
inline std::vector<std::string> upgradeScripts() {
  std::vector<std::string> names;
  std::string folder = std::string(KORVANE_SOURCE_DIR) + "/data/dbpatch";
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name = folder + "/" + name;
  return names;
}

// Runs every upgrade script as the start-up does: each whole, in its own
// transaction; answers the result code of the first script that failed.
inline int runUpgradeScripts(TobrelDatabase* db) {
  int firstFailure = 0;
  for (const std::string& script : upgradeScripts()) {
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    int rc = db->execute(nullptr, readFile(script).c_str(), true);
    transaction->commit();
    if (rc != 0 && firstFailure == 0) firstFailure = rc;
  }
  return firstFailure;
}

// A database with the base schema and every delivered upgrade script (a
// copy of the prepared one, PreparedDatabase.h).
inline std::unique_ptr<TobrelDatabaseSQLLite> openPreparedDatabase(const std::string& path = databasePath()) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(path);
  usePreparedDatabase(db.get());
  return db;
}

// The company database that refuses, as the engine refuses a statement,
// every script that begins with `refused`; everything else runs.
class RefusingDatabase : public TobrelDatabaseSQLLite {
public:
  std::string refused;

  RefusingDatabase(Korvane::Tobrel* app, const std::string& path) : TobrelDatabaseSQLLite(app, path.c_str()) {}

  int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const override {
    if (!refused.empty() && std::string(sql.text()).compare(0, refused.size(), refused) == 0) return 1;
    return TobrelDatabaseSQLLite::execute(loader, sql, warn);
  }
};

// Collects every row of a query, cells as text ("<null>" for SQL NULL).
class RowCollector : public DataBaseValueLoader {
public:
  std::vector<std::vector<std::string>> rows;
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) rows.emplace_back();
    rows.back().push_back(value ? value : "<null>");
    return 0;
  }
};

// Every row of `sql`, as a RowCollector takes them.
inline std::vector<std::vector<std::string>> queryRows(TobrelDatabase* db, const std::string& sql) {
  RowCollector collector;
  db->execute(&collector, sql.c_str(), true);
  return collector.rows;
}

// Each table's columns as "name type notnull", then its indexes, a line a table.
inline std::string tableShapes(TobrelDatabase* db, const std::vector<const char*>& tables) {
  std::string text;
  for (const char* table : tables) {
    text += std::string(table) + ":";
    for (const auto& c : queryRows(db, std::string("pragma table_info(") + table + ")"))
      text += " " + c[1] + " " + c[2] + (c[3] == "1" ? " notnull" : "");
    for (const auto& i : queryRows(db, std::string("select name from sqlite_master where type='index' and tbl_name='") +
                                           table + "' order by name"))
      text += " [" + i[0] + "]";
    text += "\n";
  }
  return text;
}

// Runs `body` in a child process without root's right to ignore file
// permissions, and answers its exit code (-1 when it did not exit).
inline int runUnprivileged(const std::function<int()>& body) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}

#endif
