#ifndef DBTRANSACTION_H
#define DBTRANSACTION_H

#include <fx.h>

class TobrelDatabase;
class TobrelDatabaseSQLLite;

// A unit of work on the database: ended once by commit() or rollback(), then
// deleted by its owner. A handle deleted without being ended rolls back.
class DBTransaction {
protected:
  TobrelDatabase* db;
  FX::FXString name;
  bool committed;
  bool rolledBack;

public:
  DBTransaction(TobrelDatabase* db, const FX::FXString& name);

  // Both answer whether the database did what was asked.
  virtual bool rollback();
  virtual bool commit();
  virtual ~DBTransaction();

  const FX::FXString& getName() const { return name; }
  bool isCommitted() const { return committed; }
  bool isRolledBack() const { return rolledBack; }
  // False when the database refused to start it: nothing may run in it then.
  virtual bool isStarted() const { return true; }
};

// A transaction or savepoint on the SQLite connection. It holds the
// connection's guard from construction until it ends, so statements of other
// threads wait instead of joining it. A plain transaction asked for while one
// is open becomes a savepoint inside it. When the engine ends the
// transaction under a failed statement, the unit and those around it are
// lost: their later statements are refused, and commit and rollback answer
// false without touching the connection.
class SQLiteTransaction : public DBTransaction {
  // Set for a savepoint that stands for a whole transaction (a nested plain
  // request, or a savepoint opened outside any transaction): it must not
  // outlive its handle.
  bool releaseOnRollback;
  // The BEGIN or SAVEPOINT was refused: commit answers false and rollback does nothing.
  bool refused;
  bool ended() const { return committed || rolledBack || refused; }
  void finish();

public:
  SQLiteTransaction(TobrelDatabaseSQLLite* db, const FX::FXString& name);

  bool rollback() override;
  // A commit that the database refuses rolls back and answers false.
  bool commit() override;
  bool isStarted() const override { return !refused; }
  ~SQLiteTransaction() override;
};

#endif
