#include "TobrelDatabaseSQLLite.h"

#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "Statement.h"
#include "TobrelDatabaseFunctions.h"
#include "TobrelDatabaseSchema.h"

#include <sqlite3.h>

#include <cstdlib>
#include <vector>

namespace {

// The text of `query`: the first non-NULL cell of each row replaces the last.
class StringLoader : public DataBaseValueLoader {
public:
  FX::FXString result;

  int processValue(int, const char*, const char* value) override {
    if (!value) return 0;
    result = value;
    return -1;
  }
};

// Keeps the statement texts of the _session table.
class SessionResultCallBack : public DataBaseValueLoader {
public:
  std::vector<FX::FXString> statements;

  int processValue(int column, const char*, const char* value) override {
    if (column == 0) statements.push_back(FX::FXString(value ? value : ""));
    return 0;
  }
};

int deliverRow(void* target, int count, char** values, char** names) {
  DataBaseValueLoader* loader = static_cast<DataBaseValueLoader*>(target);
  for (int column = 0; column < count; column++) {
    if (loader->processValue(column, names[column], values[column]) < 0) break;
  }
  return 0;
}

}

TobrelDatabaseSQLLite::TobrelDatabaseSQLLite(Korvane::Tobrel* app, const char* file)
    : TobrelDatabase(app), path(file), connection(nullptr) {
  baseSchema = Korvane::baseSchemaScript;
  initialData = Korvane::initialDataScript;
  connect();
}

void TobrelDatabaseSQLLite::connect() {
  std::lock_guard<std::recursive_mutex> hold(guard);
  if (sqlite3_open(path.text(), &connection) != SQLITE_OK) {
    FX::FXString error(connection ? sqlite3_errmsg(connection) : "out of memory");
    sqlite3_close(connection);
    connection = nullptr;
    fxerror("Can't open database: \"%s\". Error was: \"%s\"! \n", path.text(), error.text());
    return;
  }
  if (Korvane::registerPaddingFunctions(connection) == SQLITE_OK) Korvane::registerICUFunctions(connection);

  // A file that is no database (damaged, or something else in its place) is
  // left alone: whoever uses it asks isReadable and names the damage once.
  FX::FXString damage;
  if (run(nullptr, "select count(*) from sqlite_master;", false, damage) == SQLITE_OK &&
      queryInt("select count(*) from sqlite_master where tbl_name='_session';", true, -1) != 0) {
    SessionResultCallBack session;
    execute(&session, "select sql, fatal from _session where runlevel>0 order by runlevel", true);
    for (const FX::FXString& statement : session.statements) query(statement, true);
  }
  lock(0);
}

void TobrelDatabaseSQLLite::lock(unsigned char takeOver) { lockInfo.lock(path + ".lck", takeOver); }

void TobrelDatabaseSQLLite::disconnect() {
  std::lock_guard<std::recursive_mutex> hold(guard);
  sqlite3_close(connection);
  connection = nullptr;
}

int TobrelDatabaseSQLLite::execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const {
  FX::FXString error;
  return run(loader, sql, warn, error);
}

int TobrelDatabaseSQLLite::runScript(const FX::FXString& sql, bool warn, FX::FXString& error) const {
  return run(nullptr, sql, warn, error);
}

int TobrelDatabaseSQLLite::run(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn, FX::FXString& error) const {
  std::lock_guard<std::recursive_mutex> hold(guard);
  if (!connection) {
    error = "the database is not open";
    if (warn) fxwarning("SQL error: %s in statement: %s\n", error.text(), sql.text());
    return SQLITE_MISUSE;
  }
  char* message = nullptr;
  int rc = sqlite3_exec(connection, sql.text(), loader ? deliverRow : nullptr, loader, &message);
  if (rc != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(rc);
    if (warn) fxwarning("SQL error: %s in statement: %s\n", error.text(), sql.text());
  }
  sqlite3_free(message);
  return rc;
}

FX::FXString TobrelDatabaseSQLLite::query(const FX::FXString& sql, bool warn) {
  StringLoader loader;
  execute(&loader, sql, warn);
  return loader.result;
}

int TobrelDatabaseSQLLite::queryInt(const FX::FXString& sql, bool warn, int def) {
  FX::FXString value = query(sql, warn);
  if (value.empty()) return def;
  return int(strtol(value.text(), nullptr, 10));
}

double TobrelDatabaseSQLLite::queryDouble(const FX::FXString& sql, bool warn, double def) {
  FX::FXString value = query(sql, warn);
  if (value.empty()) return def;
  return strtod(value.text(), nullptr);
}

int TobrelDatabaseSQLLite::getSeqValue(const FX::FXString& name) {
  return queryInt("select seq from sqlite_sequence where name='" + formatTEXT(name) + "' ", true, -1);
}

int TobrelDatabaseSQLLite::getNextSeqValue(const FX::FXString& name) {
  // Read and advance as one step, so two threads never get the same id.
  std::lock_guard<std::recursive_mutex> hold(guard);
  int seq = getSeqValue(name);
  if (seq < 0) {
    execute(nullptr, "insert into sqlite_sequence (name,seq) values('" + formatTEXT(name) + "', 1 );", true);
    return 1;
  }
  execute(nullptr, "update sqlite_sequence set seq=seq+1 where name='" + formatTEXT(name) + "' ", true);
  return seq + 1;
}

TobrelDatabaseSQLLite::~TobrelDatabaseSQLLite() { disconnect(); }

DBTransaction* TobrelDatabaseSQLLite::tx(const FX::FXString& name) { return new SQLiteTransaction(this, name); }

bool TobrelDatabaseSQLLite::isReadOnly() const {
  return execute(nullptr, "drop table if exists ping; create table ping (a); drop table ping;", true) != SQLITE_OK;
}

const DBLockInfo* TobrelDatabaseSQLLite::getLockInfo() const { return &lockInfo; }

bool TobrelDatabaseSQLLite::inTransaction() const {
  std::lock_guard<std::recursive_mutex> hold(guard);
  return connection && !sqlite3_get_autocommit(connection);
}
