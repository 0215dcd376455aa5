/*
 * Holds the fallbacks of a company database, for engines that do not override them: scripts and
 * statements go to execute, while copying and replacing are refused with a text. Creating the
 * schema also rests on execute and tx alone.
 */
#include "TobrelDatabase.h"

#include "DBTransaction.h"
#include "Statement.h"

#include <memory>

TobrelDatabase::TobrelDatabase(Korvane::Tobrel* app) : app(app), baseSchema(""), initialData("") {}

TobrelDatabase::~TobrelDatabase() {}

int TobrelDatabase::runScript(const FX::FXString& sql, bool warn, FX::FXString& error) const {
  const int rc = execute(nullptr, sql, warn);
  // execute gives only a code, so the text is as bare as "SQL error 19"; on success error is left
  // as it was.
  if (rc != 0) error.format("SQL error %d", rc);
  return rc;
}

int TobrelDatabase::runStatement(DataBaseValueLoader* loader, Statement& statement, bool warn) {
  return execute(loader, statement.getStatementSQL(), warn);
}

void TobrelDatabase::init() {
  execute(nullptr, "select icu_load_collation('hu_HU', 'hu');", false);
  std::unique_ptr<DBTransaction> transaction(tx(""));
  if (!transaction->isStarted()) return;
  // The script starts by creating _comment: on a database that has it the
  // first statement fails and nothing of the script runs.
  FX::FXString script(baseSchema);
  // Schema and rows form one script, so a failure at its start holds back the rows too.
  script.append(initialData);
  execute(nullptr, script, false);
  transaction->commit();
  // SQLite does not change this setting inside a transaction, so it must follow the commit.
  execute(nullptr, "PRAGMA synchronous=FULL;", false);
}

bool TobrelDatabase::copyTo(const FX::FXString&, FX::FXString& error) {
  error = "this database cannot be copied";
  return false;
}

bool TobrelDatabase::replaceWith(const FX::FXString&, FX::FXString& error) {
  error = "this database cannot be replaced";
  return false;
}
