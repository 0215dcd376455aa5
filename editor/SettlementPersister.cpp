/*
 * Turns the edits of the settlements table into single insert, update and delete statements on
 * t_settlement. Inserts and updates bind their values through one shared function, so both write
 * the same columns.
 */
#include "SettlementPersister.h"

#include "Statement.h"
#include "ValueMap.h"

namespace Korvane {

namespace {

// The id leads, so table column 0 is entry 1, "date".
const char* const columns[] = {"t_settlement_id", "date", "amount", "accountnr", "accountname", "notice", "t_invoice_1"};

void bindColumns(Statement& statement, const ValueMap& values) {
  statement.setDate("date", valueOf(values, "date"));
  // The amount is bound as text and never passes through a floating-point number.
  for (const char* text : {"amount", "accountnr", "accountname", "notice"}) statement.setString(text, valueOf(values, text));
  statement.setInt("t_invoice_1", valueOf(values, "t_invoice_1"));
}

}

SettlementPersister::SettlementPersister(TobrelDatabase* db) : db(db) {}

SettlementPersister::~SettlementPersister() {}

bool SettlementPersister::updateItem(int id, ValueMap values) {
  UpdateStatement update(db, "t_settlement", "t_settlement_id=%t_settlement_id");
  bindColumns(update, values);
  update.setInt("t_settlement_id", id);
  // execute() answers 0 on success, which becomes true here.
  return update.execute(nullptr, true) == 0;
}

bool SettlementPersister::deleteItem(int id) {
  DeleteStatement remove(db, "t_settlement");
  remove.setInt("t_settlement_id", id);
  return remove.execute(nullptr, true) == 0;
}

bool SettlementPersister::insertItem(ValueMap values) {
  InsertStatement insert(db, "t_settlement");
  bindColumns(insert, values);
  return insert.execute(nullptr, true) == 0;
}

FX::FXString SettlementPersister::getColName(int n) {
  // Negative numbers and those past the end give an empty name.
  return n >= 0 && n < int(sizeof columns / sizeof *columns) ? FX::FXString(columns[n]) : FX::FXString();
}

}
