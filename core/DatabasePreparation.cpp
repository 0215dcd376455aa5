/*
 * Brings the open database up to date by running the SQL scripts whose names sort after its stored
 * version. prepare() sets up the base schema, reads the version, picks the scripts from the patch
 * folder and runs each in its own transaction. The first failure stops the run and leaves its
 * reason in failureText. Two further queries tell the newest version the folder offers and the
 * version stored in some other database file.
 */
#include "DatabasePreparation.h"

#include "DBTransaction.h"
#include "FileIterator.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <libintl.h>
#include <memory>

namespace Korvane {

namespace {

class PatchIterator : public FileIterator {
public:
  std::vector<FX::FXString> names;

  explicit PatchIterator(const FX::FXString& folder) : FileIterator(folder, "*.sql") {}

  int processFile(FX::FXString, FX::FXString name) override {
    names.push_back(name);
    return 1;
  }
};

const char* const VERSION_QUERY = "select value from t_settings where name='DBVersion'";

// Plain byte order, independent of the locale: 10.sql sorts before 9.sql, so numbers in script
// names need equal width.
bool byteLess(const FX::FXString& a, const FX::FXString& b) {
  return strcmp(a.text(), b.text()) < 0;
}

}

DatabasePreparation::DatabasePreparation(Tobrel* app) : app(app) {}

FX::FXString DatabasePreparation::scriptFolder() const {
  return app->dataFolder + "dbpatch";
}

bool DatabasePreparation::isReadable(FX::FXString& error) const {
  // Opening a SQLite file does not yet read it; a query on sqlite_master does, and so shows
  // whether the content is usable.
  return app->getDB() && app->getDB()->runScript("select count(*) from sqlite_master;", false, error) == 0;
}

void DatabasePreparation::createBaseSchema() {
  app->getDB()->init();
}

std::vector<FX::FXString> DatabasePreparation::newerThan(const std::vector<FX::FXString>& names,
                                                         const FX::FXString& version) {
  std::vector<FX::FXString> scripts;
  const FX::FXString last = version + ".sql";
  for (const FX::FXString& name : names) {
    // With version 0012, 0011.sql and 0012.sql are skipped and 0013.sql is kept. An empty version
    // keeps every script.
    if (!version.empty() && strcmp(name.text(), last.text()) <= 0) continue;
    // Inserting at the upper bound keeps the list sorted whatever order the folder listing had.
    scripts.insert(std::upper_bound(scripts.begin(), scripts.end(), name, byteLess), name);
  }
  return scripts;
}

std::vector<FX::FXString> DatabasePreparation::collectUpgradeScripts() const {
  const FX::FXString version = app->getDB()->query(VERSION_QUERY, true);
  PatchIterator iterator(scriptFolder());
  iterator.run();
  return newerThan(iterator.names, version);
}

FX::FXString DatabasePreparation::knownVersion() const {
  PatchIterator iterator(scriptFolder());
  iterator.run();
  // An empty version selects all scripts, so the last one is the newest; 0013.sql answers 0013.
  const std::vector<FX::FXString> scripts = newerThan(iterator.names, "");
  return scripts.empty() ? FX::FXString() : FX::FXPath::title(scripts.back());
}

FX::FXString DatabasePreparation::versionOf(const FX::FXString& file) {
  sqlite3* db = nullptr;
  FX::FXString version;
  sqlite3_stmt* statement = nullptr;
  // Each step runs only if the one before succeeded, so a file that cannot be opened, a missing
  // table or row, or a NULL value answers an empty version.
  if (sqlite3_open_v2(file.text(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, VERSION_QUERY, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
    version = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  // The statement goes first, since a connection with an open statement refuses to close. Both
  // calls accept null, and even a failed open can leave a handle to close.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return version;
}

bool DatabasePreparation::runUpgradeScripts(const std::vector<FX::FXString>& scripts) {
  failureText.clear();
  for (const FX::FXString& name : scripts) {
    {
      // The inner block destroys the transaction before the connection it works on is closed
      // below.
      std::unique_ptr<DBTransaction> transaction(app->getDB()->tx(""));
      FX::FXString error;
      if (!transaction->isStarted()) {
        error = gettext("az adatbázis nem kezdett tranzakciót");
      } else if (app->executeSQLFromFile(scriptFolder() + "/" + name, &error) != 0) {
        transaction->rollback();
      } else if (!transaction->commit()) {
        error = gettext("az adatbázis nem fogadta el a módosításokat");
      }
      if (!error.empty()) {
        failureText.format(gettext("Az adatbázis frissítése sikertelen, a(z) \"%s\" frissítés nem futott le: %s\n"),
                           name.text(), error.text());
        // Scripts committed earlier in the loop stay applied; the remaining ones are not tried.
        return false;
      }
    }
    app->getDB()->disconnect();
    app->getDB()->connect();
  }
  // What the settings read of the books.
  if (!scripts.empty()) app->settings->readFromDB();
  return true;
}

bool DatabasePreparation::prepare() {
  createBaseSchema();
  return runUpgradeScripts(collectUpgradeScripts());
}

}
