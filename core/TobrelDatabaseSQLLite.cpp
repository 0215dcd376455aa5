#include "TobrelDatabaseSQLLite.h"

#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "SQLiteMemory.h"
#include "Statement.h"
#include "TobrelDatabaseFunctions.h"
#include "TobrelDatabaseSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <libgen.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

// Enough for every statement text of the program; texts that keep their
// values as literals (lists, patterns) come and go.
const size_t keptStatements = 256;
// The savepoints of the program's named units; nested ones are named once each.
const size_t keptSavepoints = 32;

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

int bind(sqlite3_stmt* statement, const std::vector<BoundValue>& values) {
  int rc = SQLITE_OK;
  for (size_t i = 0; i < values.size() && rc == SQLITE_OK; i++) {
    const int at = int(i) + 1;
    const BoundValue& value = values[i];
    if (value.kind == BoundValue::INTEGER) rc = sqlite3_bind_int64(statement, at, value.integer);
    else if (value.kind == BoundValue::TEXT) rc = sqlite3_bind_text(statement, at, value.text, int(value.length), SQLITE_STATIC);
    else rc = sqlite3_bind_null(statement, at);
  }
  return rc;
}

// Steps through the rows as sqlite3_exec does, handing each to the loader
// and, when asked, keeping them.
int stepRows(sqlite3_stmt* statement, DataBaseValueLoader* loader, Korvane::RememberedRows* kept) {
  std::vector<const char*> names, cells;
  const int count = sqlite3_column_count(statement);
  if (kept) {
    for (int column = 0; column < count; column++) kept->names.push_back(sqlite3_column_name(statement, column));
  }
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    if (!loader && !kept) continue;
    names.resize(size_t(count));
    cells.resize(size_t(count));
    for (int column = 0; column < count; column++) {
      cells[size_t(column)] = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      names[size_t(column)] = sqlite3_column_name(statement, column);
    }
    if (kept) {
      kept->cells.emplace_back();
      kept->nulls.emplace_back();
      for (int column = 0; column < count; column++) {
        kept->cells.back().emplace_back(cells[size_t(column)] ? cells[size_t(column)] : "");
        kept->nulls.back().push_back(cells[size_t(column)] == nullptr);
      }
    }
    if (!loader) continue;
    for (int column = 0; column < count; column++) {
      if (loader->processValue(column, names[size_t(column)], cells[size_t(column)]) < 0) break;
    }
  }
}

// Beyond this many shapes they are gathered anew.
const size_t keptShapes = 1024;

// The key of a statement's answer: the kept statement of its text, or its
// shape, and its values.
void appendNumber(std::string& key, unsigned long long number) {
  char digits[24];
  char* at = digits + sizeof digits;
  do {
    *--at = char('0' + number % 10);
    number /= 10;
  } while (number > 0);
  key.append(at, size_t(digits + sizeof digits - at));
}

void answerKey(unsigned long long statement, const std::vector<BoundValue>& values, std::string& key) {
  size_t length = 24;
  for (const BoundValue& value : values) length += 24 + value.length;
  key.clear();
  key.reserve(length);
  appendNumber(key, statement);
  for (const BoundValue& value : values) {
    key.push_back('\x1f');
    if (value.kind == BoundValue::INTEGER) {
      key.push_back(value.integer < 0 ? '-' : 'i');
      appendNumber(key, value.integer < 0 ? 0ULL - static_cast<unsigned long long>(value.integer)
                                          : static_cast<unsigned long long>(value.integer));
    } else if (value.kind == BoundValue::TEXT) {
      key.push_back('t');
      appendNumber(key, value.length);
      key.push_back(':');
      key.append(value.text, value.length);
    } else {
      key.push_back('n');
    }
  }
}

// The last row of an id counter that holds a value, and where it stands.
class CounterRow : public DataBaseValueLoader {
public:
  bool found = false;
  int seq = 0;
  int row = 0;
  int processValue(int column, const char*, const char* value) override {
    if (column == 0) {
      holds = value != nullptr;
      if (holds) seq = int(strtol(value, nullptr, 10));
    } else if (holds && value) {
      found = true;
      row = int(strtol(value, nullptr, 10));
    }
    return 1;
  }

private:
  bool holds = false;
};

// Starting or releasing a savepoint changes no row.
bool changesNoRow(const FX::FXString& sql) {
  for (const char* word : {"SAVEPOINT ", "RELEASE "}) {
    if (strncasecmp(sql.text(), word, strlen(word)) == 0) return true;
  }
  return false;
}

bool onlyEndsAfter(const char* tail) {
  for (; tail && *tail; tail++) {
    if (*tail != ';' && !isspace(static_cast<unsigned char>(*tail))) return false;
  }
  return true;
}

}

namespace {

// The engine's reason a connection failed, with the system's where it has one.
FX::FXString failureOf(sqlite3* db) {
  if (!db) return sqlite3_errstr(SQLITE_NOMEM);
  FX::FXString reason = sqlite3_errmsg(db);
  if (const int cause = sqlite3_system_errno(db)) reason.append(FX::FXString(": ") + strerror(cause));
  return reason;
}

// How much of a file is read before it is taken.
enum class Depth { Schema, Pages, Integrity };

// The first cell of each row of `sql`.
int answersOf(sqlite3* db, const char* sql, std::vector<std::string>& answers, FX::FXString& reason) {
  auto collect = [](void* into, int columns, char** values, char**) {
    if (columns > 0) static_cast<std::vector<std::string>*>(into)->push_back(values[0] ? values[0] : "");
    return 0;
  };
  answers.clear();
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, collect, &answers, &message);
  if (rc != SQLITE_OK) reason = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
}

// Reads the connection's file to the depth asked; `tables` gets the names of
// its tables in order. SQLITE_OK, else the engine's code, and `reason` says why.
int examine(sqlite3* db, Depth depth, std::vector<std::string>& tables, FX::FXString& reason) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, TobrelDatabaseSQLLite::busyTimeoutMilliseconds);
  if (depth != Depth::Schema) {
    std::vector<std::string> answers;
    const int rc = answersOf(db, depth == Depth::Pages ? "PRAGMA quick_check;" : "PRAGMA integrity_check;", answers, reason);
    if (rc != SQLITE_OK) return rc;
    if (answers.size() != 1 || answers[0] != "ok") {
      reason = answers.empty() ? "the integrity check gave no answer" : answers[0].c_str();
      return SQLITE_CORRUPT;
    }
  }
  return answersOf(db, "select name from sqlite_master where type='table' order by name;", tables, reason);
}

int examineFile(const FX::FXString& file, int flags, Depth depth, std::vector<std::string>& tables, FX::FXString& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.text(), &db, flags, nullptr);
  if (rc == SQLITE_OK) rc = examine(db, depth, tables, reason);
  else reason = failureOf(db);
  sqlite3_close(db);
  return rc;
}

bool holdsBytes(const FX::FXString& file) {
  struct stat info;
  return ::stat(file.text(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool shareATable(const std::vector<std::string>& some, const std::vector<std::string>& others) {
  for (const std::string& name : some) {
    if (std::binary_search(others.begin(), others.end(), name)) return true;
  }
  return false;
}

// A journal beside the file (`suffix` "-journal" or "-wal") changes what is
// read of it, and the engine writes it into the file once a writer has it: a
// hot journal is rolled back by the first reader that may write, a log is
// copied in when the last connection closes. Both are read first on a
// private copy of the file, and taken only when the file read with the
// journal is sound and is the same database as the file read alone (they
// share a table, or one of them has none yet); a file that cannot be read
// alone has only its journal to mend it.
int examineWithJournal(const FX::FXString& path, const char* suffix, FX::FXString& reason) {
  FX::FXString folder = path + ".check-XXXXXX";
  if (!mkdtemp(&folder[0])) {
    reason = strerror(errno);
    return SQLITE_CANTOPEN;
  }
  const FX::FXString copy = folder + "/copy.db";
  std::vector<std::string> alone, joined;
  FX::FXString ignored;
  int rc = SQLITE_IOERR;
  if (!FX::FXFile::copy(path, copy)) {
    reason = strerror(errno);
  } else {
    const bool readAlone = examineFile(copy, SQLITE_OPEN_READONLY, Depth::Schema, alone, ignored) == SQLITE_OK;
    if (!FX::FXFile::copy(path + suffix, copy + suffix, true)) reason = strerror(errno);
    else rc = examineFile(copy, SQLITE_OPEN_READWRITE, Depth::Pages, joined, reason);
    if (rc == SQLITE_OK && readAlone && !alone.empty() && !joined.empty() && !shareATable(alone, joined)) {
      reason = FX::FXStringFormat(gettext("a mellette lévő \"%s\" napló egy másik adatbázisé"),
                                  FX::FXPath::name(path + suffix).text());
      rc = SQLITE_NOTADB;
    } else if (rc != SQLITE_OK) {
      reason = FX::FXStringFormat(gettext("%s (a mellette lévő \"%s\" naplóval együtt olvasva)"), reason.text(),
                                  FX::FXPath::name(path + suffix).text());
    }
  }
  for (const char* file : {"", "-journal", "-wal", "-shm"}) ::unlink((copy + file).text());
  ::rmdir(folder.text());
  return rc;
}

// Whether the existing file may be opened for writing: it is read without
// writing first, with the journal beside it; `reason` says why not.
bool passesItsCheck(const FX::FXString& path, FX::FXString& reason) {
  if (holdsBytes(path + "-wal")) return examineWithJournal(path, "-wal", reason) == SQLITE_OK;
  std::vector<std::string> tables;
  const int rc = examineFile(path, SQLITE_OPEN_READONLY, Depth::Schema, tables, reason);
  if (rc == SQLITE_READONLY_ROLLBACK) return examineWithJournal(path, "-journal", reason) == SQLITE_OK;
  return rc == SQLITE_OK;
}

bool isRegularFile(const FX::FXString& path) {
  struct stat info;
  return ::stat(path.text(), &info) == 0 && S_ISREG(info.st_mode);
}

}

int TobrelDatabaseSQLLite::busyTimeoutMilliseconds = 5000;

TobrelDatabaseSQLLite::TobrelDatabaseSQLLite(Korvane::Tobrel* app, const char* file)
    : TobrelDatabase(app), path(file), connection(nullptr) {
  baseSchema = Korvane::baseSchemaScript;
  initialData = Korvane::initialDataScript;
  connect();
}

void TobrelDatabaseSQLLite::connect() {
  std::lock_guard<std::recursive_mutex> hold(guard);
  openFailure.clear();
  // The program reads no figures of the engine's memory use; without them
  // an allocation takes no lock of its own.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK &&
                                 Korvane::SQLiteMemory::install();
  (void)configured;
  // A file that fails its check (damaged, or read with a journal that is not
  // its own) stays closed and as it was: whoever uses it asks isReadable and
  // names the reason once.
  FX::FXString refusal;
  if (isRegularFile(path) && !passesItsCheck(path, refusal)) {
    openFailure = refusal;
    return;
  }
  if (sqlite3_open(path.text(), &connection) != SQLITE_OK) {
    openFailure = failureOf(connection);
    sqlite3_close(connection);
    connection = nullptr;
    return;
  }
  // The lock file keeps a second instance out: only outside readers hold the file, and only for a while.
  sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
  if (Korvane::registerPaddingFunctions(connection) == SQLITE_OK) Korvane::registerICUFunctions(connection);

  if (queryInt("select count(*) from sqlite_master where tbl_name='_session';", true, -1) != 0) {
    SessionResultCallBack session;
    execute(&session, "select sql, fatal from _session where runlevel>0 order by runlevel", true);
    for (const FX::FXString& statement : session.statements) query(statement, true);
  }
  lock(0);
}

void TobrelDatabaseSQLLite::lock(unsigned char takeOver) { lockInfo.lock(path + ".lck", takeOver); }

void TobrelDatabaseSQLLite::disconnect() {
  std::lock_guard<std::recursive_mutex> hold(guard);
  forgetPrepared();
  forgetLookups();
  shapes.clear();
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
    error = openFailure.empty() ? FX::FXString("the database is not open") : openFailure;
    countFailure();
    if (warn) fxwarning("SQL error: %s in statement: %s\n", error.text(), sql.text());
    return SQLITE_MISUSE;
  }
  if (refuseInLostUnit(sql, warn, error)) return SQLITE_ABORT;
  // What a script changes is not known: the remembered answers go, unless
  // the script only moves between the savepoints of an open transaction.
  const bool savepoint = changesNoRow(sql);
  if (!savepoint || sqlite3_get_autocommit(connection)) forgetLookups();
  char* message = nullptr;
  int rc;
  if (sqlite3_stmt* kept = savepoint && !loader ? savepointStatement(sql) : nullptr) {
    rc = sqlite3_step(kept);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_OK;
    else message = sqlite3_mprintf("%s", sqlite3_errmsg(connection));
    sqlite3_reset(kept);
  } else {
    rc = sqlite3_exec(connection, sql.text(), loader ? deliverRow : nullptr, loader, &message);
  }
  if (sqlite3_get_autocommit(connection)) forgetLookups();
  if (!savepoint) noteSchema();
  if (rc != SQLITE_OK) {
    noteFailure();
    error = message ? message : sqlite3_errstr(rc);
    if (warnsOf(rc, warn)) fxwarning("SQL error: %s in statement: %s\n", error.text(), sql.text());
  }
  sqlite3_free(message);
  return rc;
}

bool TobrelDatabaseSQLLite::refuseInLostUnit(const FX::FXString& sql, bool warn, FX::FXString& error) const {
  if (!unitLost) return false;
  countFailure();
  error = "the database ended the transaction after a failed statement";
  if (warn) fxwarning("SQL error: %s; not run: %s\n", error.text(), sql.text());
  return true;
}

void TobrelDatabaseSQLLite::noteFailure() const {
  countFailure();
  if (openUnits > 0 && connection && sqlite3_get_autocommit(connection)) unitLost = true;
}

void TobrelDatabaseSQLLite::watchWrites(const std::vector<std::string>& tables, Korvane::WriteWatch& watch) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  // Outside a transaction other programs write unseen.
  if (!connection || unitLost || sqlite3_get_autocommit(connection)) watch = Korvane::WriteWatch();
  else memory.watch(tables, watch);
}

bool TobrelDatabaseSQLLite::unwritten(const Korvane::WriteWatch& watch) const {
  std::lock_guard<std::recursive_mutex> hold(guard);
  return connection && !unitLost && !sqlite3_get_autocommit(connection) && memory.unwritten(watch);
}

unsigned long TobrelDatabaseSQLLite::failedStatements() const {
  std::lock_guard<std::recursive_mutex> hold(guard);
  const auto found = failures.find(std::this_thread::get_id());
  return found == failures.end() ? 0 : found->second;
}

void TobrelDatabaseSQLLite::unitEnded() {
  if (openUnits > 0) openUnits--;
  if (openUnits == 0) unitLost = false;
}

sqlite3_stmt* TobrelDatabaseSQLLite::savepointStatement(const FX::FXString& sql) const {
  const std::string text(sql.text(), size_t(sql.length()));
  auto kept = savepoints.find(text);
  if (kept != savepoints.end()) return kept->second;
  // Names made for one nested transaction only are not worth keeping.
  if (savepoints.size() >= keptSavepoints) return nullptr;
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(connection, text.c_str(), int(text.size()) + 1, &statement, &tail) != SQLITE_OK || !statement ||
      !onlyEndsAfter(tail)) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return savepoints.emplace(text, statement).first->second;
}

TobrelDatabaseSQLLite::Kept* TobrelDatabaseSQLLite::preparedFor(const std::string& text, bool& temporary, Kept& spare) {
  temporary = false;
  auto kept = prepared.find(text);
  if (kept != prepared.end() && kept->second.stale && !sqlite3_stmt_busy(kept->second.statement)) {
    sqlite3_finalize(kept->second.statement);
    prepared.erase(kept);
    kept = prepared.end();
  }
  if (kept != prepared.end()) {
    if (!sqlite3_stmt_busy(kept->second.statement)) return &kept->second;
    // A loader runs the same text again while the rows of the first run arrive.
    temporary = true;
  }
  Kept fresh;
  // The same text is the same statement for what is remembered of it.
  fresh.serial = temporary ? kept->second.serial : ++serials;
  const char* tail = nullptr;
  int rc;
  {
    Korvane::StatementFacts::Collector collecting(connection, fresh.facts);
    rc = sqlite3_prepare_v2(connection, text.c_str(), int(text.size()) + 1, &fresh.statement, &tail);
  }
  if (rc != SQLITE_OK || !fresh.statement || !onlyEndsAfter(tail)) {
    sqlite3_finalize(fresh.statement);
    return nullptr;
  }
  if (temporary) {
    spare = std::move(fresh);
    return &spare;
  }
  if (prepared.size() >= keptStatements) {
    for (auto it = prepared.begin(); it != prepared.end();) {
      if (sqlite3_stmt_busy(it->second.statement)) {
        ++it;
      } else {
        sqlite3_finalize(it->second.statement);
        it = prepared.erase(it);
      }
    }
  }
  return &prepared.emplace(text, std::move(fresh)).first->second;
}

void TobrelDatabaseSQLLite::forgetPrepared() {
  for (auto& kept : prepared) sqlite3_finalize(kept.second.statement);
  prepared.clear();
  for (auto& kept : savepoints) sqlite3_finalize(kept.second);
  savepoints.clear();
  sqlite3_finalize(schemaProbe);
  schemaProbe = nullptr;
  schemaVersion = -1;
}

void TobrelDatabaseSQLLite::noteSchema() const {
  if (!connection) return;
  if (!schemaProbe && sqlite3_prepare_v2(connection, "PRAGMA schema_version", -1, &schemaProbe, nullptr) != SQLITE_OK) {
    schemaProbe = nullptr;
    return;
  }
  const int version = sqlite3_step(schemaProbe) == SQLITE_ROW ? sqlite3_column_int(schemaProbe, 0) : -1;
  sqlite3_reset(schemaProbe);
  if (version == schemaVersion && version != -1) return;
  schemaVersion = version;
  forgetLookups();
  shapes.clear();
  for (auto it = prepared.begin(); it != prepared.end();) {
    if (sqlite3_stmt_busy(it->second.statement)) {
      it->second.stale = true;
      ++it;
    } else {
      sqlite3_finalize(it->second.statement);
      it = prepared.erase(it);
    }
  }
}

const TobrelDatabaseSQLLite::Shape* TobrelDatabaseSQLLite::knownShape(const Statement& statement) const {
  if (shapes.empty()) return nullptr;
  const auto same = shapes.equal_range(statement.shapeHash());
  for (auto it = same.first; it != same.second; ++it) {
    if (*it->second.kind == typeid(statement) && statement.sameShape(*it->second.statement)) return &it->second;
  }
  return nullptr;
}

const TobrelDatabaseSQLLite::Shape* TobrelDatabaseSQLLite::addShape(const Statement& statement, const std::string& text,
                                                                    const std::vector<BoundValue>& parameters,
                                                                    bool repeatable) {
  if (shapes.size() >= keptShapes) shapes.clear();
  Shape shape{&typeid(statement), std::unique_ptr<Statement>(new Statement(statement)), ++serials, repeatable, text,
              parameters};
  return &shapes.emplace(statement.shapeHash(), std::move(shape))->second;
}

bool TobrelDatabaseSQLLite::deliverRemembered(DataBaseValueLoader* loader, const Statement& statement,
                                              const Shape& shape) {
  if (!shape.repeatable || unitLost || memory.empty() || sqlite3_get_autocommit(connection)) return false;
  // Made into the connection's own buffers, which nothing else uses before the answer is found.
  statement.parameterValues(scratchValues);
  answerKey(shape.serial, scratchValues, scratchKey);
  std::shared_ptr<const Korvane::RememberedRows> rows = memory.find(scratchKey);
  if (!rows) return false;
  rows->deliver(loader);
  return true;
}

int TobrelDatabaseSQLLite::runStatement(DataBaseValueLoader* loader, Statement& statement, bool warn) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  // The facts hold for the schema they were taken under: checked whenever
  // remembering starts afresh in a transaction.
  if (connection && !sqlite3_get_autocommit(connection) && memory.empty()) noteSchema();
  // Until the statement's rows arrive (a loader may run statements that change the shapes).
  const Shape* shape = connection ? knownShape(statement) : nullptr;
  if (shape && deliverRemembered(loader, statement, *shape)) return SQLITE_OK;
  std::vector<BoundValue> values;
  std::string composed;
  if (shape) {
    values = shape->parameters;
    statement.templateValues(values);
  } else {
    composed = statement.getTemplate(values);
  }
  const std::string& text = shape ? shape->text : composed;
  FX::FXString refusal;
  if (unitLost && refuseInLostUnit(statement.getStatementSQL(), warn, refusal)) return SQLITE_ABORT;
  bool temporary = false;
  Kept spare;
  Kept* kept = connection ? preparedFor(text, temporary, spare) : nullptr;
  // Not one statement the engine takes: the text runs as it is and reports as it always did.
  if (!kept) return execute(loader, statement.getStatementSQL(), warn);
  if (!shape && statement.templateHoldsNoValue()) shape = addShape(statement, text, values, kept->facts.repeatable);
  sqlite3_stmt* compiled = kept->statement;
  // Only inside a transaction does no other program change what was read.
  const bool remembering = kept->facts.repeatable && !sqlite3_get_autocommit(connection);
  std::string key;
  if (remembering) {
    // A statement whose template holds no value is remembered by its shape.
    if (shape) {
      std::vector<BoundValue> bound;
      statement.parameterValues(bound);
      answerKey(shape->serial, bound, key);
    } else {
      answerKey(kept->serial, values, key);
    }
    if (std::shared_ptr<const Korvane::RememberedRows> rows = memory.find(key)) {
      rows->deliver(loader);
      return SQLITE_OK;
    }
  }
  const bool changesSchema = !sqlite3_stmt_readonly(compiled) && kept->facts.writes.empty();
  if (!sqlite3_stmt_readonly(compiled)) {
    if (changesSchema) forgetLookups();
    else memory.forgetReadersOf(kept->facts.writes);
  }
  Korvane::RememberedRows rows;
  int rc = bind(compiled, values);
  if (rc == SQLITE_OK) rc = stepRows(compiled, loader, remembering ? &rows : nullptr);
  FX::FXString error;
  if (rc != SQLITE_OK) error = sqlite3_errmsg(connection);
  sqlite3_reset(compiled);
  if (rc != SQLITE_OK) noteFailure();
  sqlite3_clear_bindings(compiled);
  if (temporary) sqlite3_finalize(compiled);
  if (rc == SQLITE_OK && remembering && !kept->stale) memory.remember(key, std::move(rows), kept->facts.reads);
  // Noting the new schema may drop `kept`.
  if (changesSchema) noteSchema();
  if (sqlite3_get_autocommit(connection)) forgetLookups();
  if (rc != SQLITE_OK && warnsOf(rc, warn))
    fxwarning("SQL error: %s in statement: %s\n", error.text(), statement.getStatementSQL().text());
  return rc;
}

bool TobrelDatabaseSQLLite::warnsOf(int rc, bool warn) const {
  const int primary = rc & 0xff;
  if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) return warn;
  damaged = true;
  return warn && !quietOnDamage;
}

FX::FXString TobrelDatabaseSQLLite::query(const FX::FXString& sql, bool warn) {
  LastValueLoader loader;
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
  Statement select(this, "select seq from sqlite_sequence where name=%name ");
  select.setString("name", name);
  return select.queryInt(-1);
}

int TobrelDatabaseSQLLite::getNextSeqValue(const FX::FXString& name) {
  // Read and advance as one step, so two threads never get the same id.
  std::lock_guard<std::recursive_mutex> hold(guard);
  // The counters' table has no index: a counter advanced before in the
  // transaction is advanced at its row, only while it still holds the value
  // it was given; else it is sought by its name.
  const std::string key(name.text(), size_t(name.length()));
  auto known = counterRows.find(key);
  if (known != counterRows.end()) {
    Statement step(this, "update sqlite_sequence set seq=seq+1 where rowid=%row and name=%name and seq=%seq ");
    step.setInt("row", known->second.row);
    step.setString("name", name);
    step.setInt("seq", known->second.seq);
    if (step.execute(nullptr, true) != SQLITE_OK) return -1;
    if (sqlite3_changes(connection) == 1) return ++known->second.seq;
    counterRows.erase(known);
  }
  CounterRow counter;
  Statement select(this, "select seq, rowid from sqlite_sequence where name=%name ");
  select.setString("name", name);
  // A counter that could not be read is not a missing one.
  if (select.execute(&counter, true) != SQLITE_OK) return -1;
  if (!counter.found) {
    Statement insert(this, "insert into sqlite_sequence (name,seq) values(%name, 1 );");
    insert.setString("name", name);
    return insert.execute(nullptr, true) == SQLITE_OK ? 1 : -1;
  }
  // A refused step leaves the counter as it was and hands out no id.
  Statement step(this, "update sqlite_sequence set seq=seq+1 where rowid=%row and name=%name ");
  step.setInt("row", counter.row);
  step.setString("name", name);
  if (step.execute(nullptr, true) != SQLITE_OK || sqlite3_changes(connection) < 1) return -1;
  if (!sqlite3_get_autocommit(connection)) counterRows[key] = KnownCounter{counter.row, counter.seq + 1};
  return counter.seq + 1;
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

namespace {

// Waits out a writer of another connection that holds the file for its commit.
bool retryable(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// Makes a rename in the folder of `file` last.
void syncFolderOf(const FX::FXString& file) {
  FX::FXString folder = FX::FXPath::directory(file);
  if (folder.empty()) folder = ".";
  const int fd = open(folder.text(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}

bool TobrelDatabaseSQLLite::copyTo(const FX::FXString& file, FX::FXString& error) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  if (!connection) {
    error = openFailure.empty() ? FX::FXString("the database is not open") : openFailure;
    return false;
  }
  if (!sqlite3_get_autocommit(connection)) {
    error = "a transaction of the database is open";
    return false;
  }
  const int fd = open(file.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = strerror(errno);
    return false;
  }
  close(fd);
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(file.text(), &target, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", connection, "main");
    if (!copy) {
      rc = sqlite3_errcode(target);
    } else {
      // All pages in one step: the copy reads one state of the file.
      for (int waited = 0; retryable(rc = sqlite3_backup_step(copy, -1)) && waited < 30000; waited += 20) sqlite3_sleep(20);
      const int finished = sqlite3_backup_finish(copy);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  if (rc != SQLITE_OK) error = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
  if (sqlite3_close(target) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    error = "the copy could not be closed";
  }
  if (rc != SQLITE_OK) unlink(file.text());
  return rc == SQLITE_OK;
}

bool TobrelDatabaseSQLLite::replaceWith(const FX::FXString& file, FX::FXString& error) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  if (connection && !sqlite3_get_autocommit(connection)) {
    error = "a transaction of the database is open";
    return false;
  }
  disconnect();
  const bool moved = rename(file.text(), path.text()) == 0;
  if (moved) syncFolderOf(path);
  else error = strerror(errno);
  connect();
  if (moved && !connection) error = openFailure;
  return moved && connection;
}

bool TobrelDatabaseSQLLite::isWholeDatabase(const FX::FXString& file, FX::FXString& error) {
  std::vector<std::string> tables;
  if (examineFile(file, SQLITE_OPEN_READONLY, Depth::Integrity, tables, error) != SQLITE_OK) return false;
  for (const char* table : {"t_invoice", "t_settings"}) {
    if (!std::binary_search(tables.begin(), tables.end(), std::string(table))) {
      error = "the file holds no company database";
      return false;
    }
  }
  return true;
}
