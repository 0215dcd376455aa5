#ifndef TOBRELDATABASESQLLITE_H
#define TOBRELDATABASESQLLITE_H

#include "DBLockInfo.h"
#include "LookupMemory.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The company database in one SQLite file. The one connection is shared by
// every thread; a recursive guard keeps each statement whole and keeps a
// transaction to the thread that opened it. Statements run prepared with
// their values bound, each kept for the next run of the same text; inside a
// transaction the answers of look-ups are remembered until a statement
// writes a table they read.
class TobrelDatabaseSQLLite : public TobrelDatabase {
  FX::FXString path;
  SqliteLockInfo lockInfo;
  sqlite3* connection;
  // Why the file did not open; empty while it is open.
  FX::FXString openFailure;
  mutable bool damaged = false;
  bool quietOnDamage = false;
  // Notes a failure that tells of a damaged file; whether to warn of it.
  bool warnsOf(int rc, bool warn) const;
  mutable std::recursive_mutex guard;
  struct Kept {
    sqlite3_stmt* statement = nullptr;
    Korvane::StatementFacts facts;
    // The schema changed since the facts were taken.
    bool stale = false;
    // Names the text in remembered answers; never given twice.
    unsigned long long serial = 0;
  };
  // Prepared statements by their template text.
  mutable std::unordered_map<std::string, Kept> prepared;
  // Savepoint and release statements by their text.
  mutable std::unordered_map<std::string, sqlite3_stmt*> savepoints;
  mutable Korvane::LookupMemory memory;
  unsigned long long serials = 0;
  // Statements whose template holds no value, by the number of their shape
  // (Statement::shapeHash): a statement of a known shape runs its template
  // without composing it, and its remembered answer is found by the serial
  // that names the shape.
  struct Shape {
    // Its class, text and bound names with their kinds.
    const std::type_info* kind;
    std::unique_ptr<Statement> statement;
    unsigned long long serial;
    // Whether its answers may be remembered.
    bool repeatable;
    std::string text;
    // The parameters of the template, each naming the bound value it carries.
    std::vector<BoundValue> parameters;
  };
  mutable std::unordered_multimap<size_t, Shape> shapes;
  // The shape of a statement run before; null when none is known.
  const Shape* knownShape(const Statement& statement) const;
  // Keeps the shape of a statement whose template holds no value.
  const Shape* addShape(const Statement& statement, const std::string& text, const std::vector<BoundValue>& parameters,
                        bool repeatable);
  // What a look-up for a remembered answer is made in.
  std::vector<BoundValue> scratchValues;
  std::string scratchKey;
  // The remembered answer of a statement of a known shape, delivered; false when there is none.
  bool deliverRemembered(DataBaseValueLoader* loader, const Statement& statement, const Shape& shape);
  // Each id counter advanced in the transaction, by its name: its row and
  // the value it was given, taken only while the row still holds both.
  struct KnownCounter {
    int row;
    int seq;
  };
  mutable std::unordered_map<std::string, KnownCounter> counterRows;
  // Forgets what was looked up: the remembered answers and the counters' rows.
  void forgetLookups() const {
    memory.forgetAll();
    counterRows.clear();
  }
  // The schema version the kept statements' facts were taken under.
  mutable int schemaVersion = -1;
  mutable sqlite3_stmt* schemaProbe = nullptr;
  // Units of work open on the connection, and whether the engine ended
  // their transaction under them (an interrupted, full, I/O-failed or
  // out-of-memory write ends it): statements after that would each commit
  // on their own, so none runs until the outermost unit has ended.
  int openUnits = 0;
  mutable bool unitLost = false;
  // Failed and refused statements, by the thread that ran them.
  mutable std::unordered_map<std::thread::id, unsigned long> failures;
  void countFailure() const { failures[std::this_thread::get_id()]++; }

  friend class SQLiteTransaction;
  void acquire() const { guard.lock(); }
  void release() const { guard.unlock(); }
  bool inTransaction() const;
  void unitOpened() { openUnits++; }
  void unitEnded();
  bool isUnitLost() const { return unitLost; }
  // Refuses a statement of a lost unit; true when it was refused.
  bool refuseInLostUnit(const FX::FXString& sql, bool warn, FX::FXString& error) const;
  // After a failed statement: marks the unit lost when the engine left its transaction.
  void noteFailure() const;
  int run(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn, FX::FXString& error) const;
  // The kept statement of a template, prepared when new; null when the
  // template is not one statement the engine takes (the text then runs as it is).
  // A statement that runs while its kept one is still handing out rows is
  // prepared into `spare`, and `temporary` set.
  Kept* preparedFor(const std::string& text, bool& temporary, Kept& spare);
  // The kept statement of a savepoint's text; null when it is not kept.
  sqlite3_stmt* savepointStatement(const FX::FXString& sql) const;
  void forgetPrepared();
  // After a change of the schema (new triggers change what statements
  // write) the facts are taken anew and nothing remembered stays.
  void noteSchema() const;

public:
  // Opens the file. An existing one is read without writing first, with the
  // journal beside it, and opened for writing only when it can be read and
  // the journal is its own. One that cannot be opened or fails that check
  // leaves the database closed: every statement then fails with the reason,
  // which openingFailure gives.
  TobrelDatabaseSQLLite(Korvane::Tobrel* app, const char* path);
  // How long a statement waits for another program's lock on the file
  // (a reader of a backup or a report tool) before it fails; tests shorten it.
  static int busyTimeoutMilliseconds;

  void connect() override;
  void lock(unsigned char takeOver) override;
  void disconnect() override;
  int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const override;
  int runScript(const FX::FXString& sql, bool warn, FX::FXString& error) const override;
  int runStatement(DataBaseValueLoader* loader, Statement& statement, bool warn) override;
  FX::FXString query(const FX::FXString& sql, bool warn) override;
  int queryInt(const FX::FXString& sql, bool warn, int def) override;
  double queryDouble(const FX::FXString& sql, bool warn, double def) override;
  int getSeqValue(const FX::FXString& name) override;
  int getNextSeqValue(const FX::FXString& name) override;
  ~TobrelDatabaseSQLLite() override;
  DBTransaction* tx(const FX::FXString& name) override;
  bool isReadOnly() const override;
  const DBLockInfo* getLockInfo() const override;
  bool sawDamage() const override { return damaged; }
  void setQuietOnDamage(bool quiet) override { quietOnDamage = quiet; }
  unsigned long failedStatements() const override;
  void watchWrites(const std::vector<std::string>& tables, Korvane::WriteWatch& watch) override;
  bool unwritten(const Korvane::WriteWatch& watch) const override;
  // The engine's reason the file did not open; empty when it is open.
  const FX::FXString& openingFailure() const { return openFailure; }
  bool copyTo(const FX::FXString& file, FX::FXString& error) override;
  bool replaceWith(const FX::FXString& file, FX::FXString& error) override;

  // Whether `file` is a whole database of the program: its integrity check
  // says "ok" and it holds t_settings and t_invoice; `error` says why not.
  static bool isWholeDatabase(const FX::FXString& file, FX::FXString& error);

  // The engine's connection, for work on the file as a whole (copies, checks).
  sqlite3* handle() const { return connection; }
};

#endif
