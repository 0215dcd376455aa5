/*
 * Opens, nests and ends units of work on one SQLite connection. The constructor acquires the
 * connection and starts a transaction or a savepoint; finish() tells the database and AfterCommit
 * of the end and releases the connection. A refused start, a commit and a rollback each pass
 * through finish() once, and a failed commit gets there by way of rollback().
 */
#include "DBTransaction.h"

#include "AfterCommit.h"
#include "TobrelDatabaseSQLLite.h"

#include <sqlite3.h>

#include <atomic>

DBTransaction::DBTransaction(TobrelDatabase* db, const FX::FXString& name)
    : db(db), name(name), committed(false), rolledBack(false) {}

bool DBTransaction::rollback() {
  rolledBack = true;
  return true;
}

bool DBTransaction::commit() {
  committed = true;
  return true;
}

DBTransaction::~DBTransaction() {}

namespace {

FX::FXString nestedSavepointName() {
  // Atomic, so units opened on several threads at once get different names, from korvane_nested_1
  // on.
  static std::atomic<unsigned> counter(0);
  FX::FXString text;
  text.format("korvane_nested_%u", ++counter);
  return text;
}

}

SQLiteTransaction::SQLiteTransaction(TobrelDatabaseSQLLite* database, const FX::FXString& savepoint)
    : DBTransaction(database, savepoint), releaseOnRollback(false), refused(false) {
  database->acquire();
  // Taken before the statement runs, because the choices below depend on the state the caller
  // left.
  bool open = database->inTransaction();
  if (name.empty() && open) name = nestedSavepointName();
  // True for a nested plain request and for a named savepoint outside a transaction; false for a
  // plain BEGIN and for a named savepoint inside an open transaction.
  releaseOnRollback = !name.empty() && (savepoint.empty() || !open);
  const int rc = name.empty() ? db->execute(nullptr, "BEGIN TRANSACTION;", false)
                              : db->execute(nullptr, "SAVEPOINT " + name + ";", false);
  if (rc != SQLITE_OK) {
    // What the caller would run now would run outside any transaction. The
    // engine may have opened it before it answered: nobody would own it then.
    if (!open && database->inTransaction()) db->execute(nullptr, "ROLLBACK TRANSACTION;", false);
    refused = true;
    finish();
    return;
  }
  database->unitOpened();
  Korvane::AfterCommit::opened(db, this);
}

void SQLiteTransaction::finish() {
  TobrelDatabaseSQLLite* database = static_cast<TobrelDatabaseSQLLite*>(db);
  // A refused unit never reached unitOpened(), so it must not be reported as ended.
  if (!refused) database->unitEnded();
  // Tasks of a committed outermost unit run once the connection is free.
  const Korvane::AfterCommit::Tasks due = Korvane::AfterCommit::closed(db, this, committed);
  database->release();
  Korvane::AfterCommit::run(due);
}

bool SQLiteTransaction::rollback() {
  if (ended()) return false;
  TobrelDatabaseSQLLite* database = static_cast<TobrelDatabaseSQLLite*>(db);
  // The engine ended the transaction already; what runs now would run outside it.
  if (database->isUnitLost()) {
    rolledBack = true;
    finish();
    return false;
  }
  int rc;
  if (name.empty()) {
    rc = db->execute(nullptr, "ROLLBACK TRANSACTION;", false);
  } else {
    rc = db->execute(nullptr, "ROLLBACK TRANSACTION TO SAVEPOINT " + name + ";", false);
    // Rolling back to a savepoint undoes its changes but leaves it on the stack; the release takes
    // it off and, if it was the outermost, ends the transaction.
    if (releaseOnRollback) db->execute(nullptr, "RELEASE SAVEPOINT " + name + ";", false);
  }
  rolledBack = true;
  finish();
  return rc == SQLITE_OK;
}

bool SQLiteTransaction::commit() {
  if (ended()) return false;
  if (static_cast<TobrelDatabaseSQLLite*>(db)->isUnitLost()) {
    rollback();
    return false;
  }
  // Releasing an outermost savepoint commits; releasing an inner one only merges its changes into
  // the enclosing unit.
  int rc = name.empty() ? db->execute(nullptr, "COMMIT TRANSACTION;", false)
                        : db->execute(nullptr, "RELEASE SAVEPOINT " + name + ";", false);
  if (rc != SQLITE_OK) {
    // Left open, the refused transaction would swallow later statements.
    rollback();
    return false;
  }
  // Must be set before finish(), which passes it on to decide which tasks are due.
  committed = true;
  finish();
  return true;
}

SQLiteTransaction::~SQLiteTransaction() {
  if (!ended()) {
    fxwarning("DBTransaction::~DBTransaction: Transaction was created, but not commited.\n\nI WILL DO A ROLLBACK, TO LEARN FROM THIS LESSON.\n");
    // Without this the connection would stay acquired after the handle is gone.
    rollback();
  }
}
