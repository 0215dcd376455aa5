#ifndef TOBRELDATABASE_H
#define TOBRELDATABASE_H

#include <fx.h>

#include <string>
#include <vector>

#include "WriteWatch.h"

namespace Korvane { class Tobrel; }
class DataBaseValueLoader;
class DBTransaction;
class DBLockInfo;
class Statement;

// The company database as every window, entity and plug-in sees it.
class TobrelDatabase {
protected:
  Korvane::Tobrel* app;
  const char* baseSchema;
  const char* initialData;

public:
  TobrelDatabase(Korvane::Tobrel* app);

  virtual void connect() = 0;
  virtual void lock(unsigned char takeOver) = 0;
  virtual void disconnect() = 0;
  // Runs a whole script; the SQLite result code, 0 when every statement ran.
  virtual int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const = 0;
  // Runs a whole script like execute; when it fails, `error` gets the
  // engine's text of the failure.
  virtual int runScript(const FX::FXString& sql, bool warn, FX::FXString& error) const;
  // Runs a statement as execute runs its text; a database may run it
  // prepared, with its values bound.
  virtual int runStatement(DataBaseValueLoader* loader, Statement& statement, bool warn);
  // The first non-NULL cell of the last row that has one.
  virtual FX::FXString query(const FX::FXString& sql, bool warn) = 0;
  virtual int queryInt(const FX::FXString& sql, bool warn, int def) = 0;
  virtual double queryDouble(const FX::FXString& sql, bool warn, double def) = 0;
  virtual int getSeqValue(const FX::FXString& name) = 0;
  // Reserves and returns the next record id of a table; -1 when the
  // database refused to advance the counter.
  virtual int getNextSeqValue(const FX::FXString& name) = 0;
  virtual ~TobrelDatabase();
  // An empty name is a plain transaction, any other a savepoint; the caller deletes it.
  virtual DBTransaction* tx(const FX::FXString& name) = 0;
  virtual bool isReadOnly() const = 0;
  virtual const DBLockInfo* getLockInfo() const = 0;
  // Whether a statement found the file damaged since it was opened.
  virtual bool sawDamage() const { return false; }
  // While set, a statement that finds damage prints no warning: the caller
  // reports the damage once.
  virtual void setQuietOnDamage(bool quiet) {}
  // How many statements of the calling thread failed or were refused on
  // this database so far. Compared before and after a piece of work, it
  // tells a look-up that failed from one that found no row.
  virtual unsigned long failedStatements() const { return 0; }
  // Sets the watch on this connection's writes to `tables` inside the open
  // transaction; empty when the database cannot tell, as outside one.
  virtual void watchWrites(const std::vector<std::string>& tables, Korvane::WriteWatch& watch) {
    watch = Korvane::WriteWatch();
  }
  // While true, what was read from the watched tables since the watch was
  // set reads the same.
  virtual bool unwritten(const Korvane::WriteWatch& watch) const { return false; }

  // A consistent copy of the open database into `file`, made new and
  // readable by its owner alone. Other threads' database work waits until
  // the copy is done; their open transactions end first. False, with
  // `error`, when this thread holds a transaction open or the copy failed;
  // no file is left then.
  virtual bool copyTo(const FX::FXString& file, FX::FXString& error);
  // Puts the database file `file` in place of the open one: the connection
  // closes, the file is renamed over the database and the connection opens
  // on it. Other threads wait meanwhile. False, with `error`, when this
  // thread holds a transaction open or the rename failed; the old database
  // is then open as before.
  virtual bool replaceWith(const FX::FXString& file, FX::FXString& error);

  Korvane::Tobrel* getApp() const { return app; }

  // Creates the base schema and initial rows on a new database; a database
  // that has them already is left unchanged.
  void init();
};

#endif
