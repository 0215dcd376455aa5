/*
 * Turns the values of a form into insert, update and delete statements on one table. Subclasses
 * supply the ordinary columns through setFields, and setAllFields adds the key after them, so
 * insert and update share the same binding.
 */
#include "DBFormPersister.h"

#include "DBTransaction.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {

bool DBFormPersister::updateItem(int, ValueMap) {
  return true;
}

bool DBFormPersister::deleteItem(int) {
  return true;
}

DBFormPersister::~DBFormPersister() {}

SimpleFormPersister::SimpleFormPersister(TobrelDatabase* db, FX::FXString table)
    : db(db), table(table), idField(table + "_id") {}

void SimpleFormPersister::setIdField(Statement* statement, int id, ValueMap) {
  statement->setInt(idField, id);
}

void SimpleFormPersister::setAllFields(Statement* statement, int id, ValueMap values) {
  setFields(statement, values);
  setIdField(statement, id, values);
}

int SimpleFormPersister::insertItem(ValueMap values) {
  // The id drawn and the row are one unit: a refused row gives the id back.
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  if (!unit->isStarted()) return -1;
  // The sequence is advanced inside the transaction, so a rollback also undoes the drawn id.
  const int id = db->getNextSeqValue(table);
  if (id > 0) {
    InsertStatement statement(db, table);
    setAllFields(&statement, id, values);
    if (statement.execute(nullptr, true) == SQLITE_OK && unit->commit()) return id;
  }
  // Reached when no id was drawn, the row was refused or the commit failed; only a transaction
  // that is still open is rolled back.
  if (!unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  return -1;
}

bool SimpleFormPersister::updateItem(int id, ValueMap values) {
  // For a table "item" the condition reads "item_id=%item_id", and setIdField supplies the id
  // under that name.
  UpdateStatement statement(db, table, idField + "=%" + idField);
  setAllFields(&statement, id, values);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

bool SimpleFormPersister::deleteItem(int id) {
  DeleteStatement statement(db, table);
  setIdField(&statement, id, ValueMap());
  return statement.execute(nullptr, true) == SQLITE_OK;
}

}
