/*
 * Holds the plug-in's SQL for the variables (t_productdata), their attachments to groups
 * (t_productgroupproductdata) and the value tables named by a prefix. The reading methods pass
 * their rows to a loader that tells cells apart by column number, so the order of columns in each
 * select is a contract with that loader. Attachments and variables are written as one transaction
 * each, closed by committed(). storeValue runs a single statement and opens no transaction itself.
 */
#include "ProductDataStore.h"

#include "DBTransaction.h"
#include "ProductDataAssociation.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {

namespace {

// Statements in this store end here, and any result other than SQLITE_OK counts as a failure.
bool run(Statement& statement, DataBaseValueLoader* loader) { return statement.execute(loader, true) == SQLITE_OK; }

// Commits a unit whose work is done; rolls back one that is not.
bool committed(std::unique_ptr<DBTransaction>& unit, bool done) {
  // A commit that fails falls through to the rollback, just like work that was not done.
  if (done && unit->commit()) return true;
  // A transaction that never started or has already ended must not be rolled back.
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  return false;
}

}

ProductDataStore::ProductDataStore(TobrelDatabase* db)
    : db(db),
      updateVariable(db, "t_productdata", "t_productdata_id=%t_productdata_id"),
      insertVariable(db, "t_productdata"),
      removeVariable(db, "t_productdata") {}

ProductDataStore::~ProductDataStore() {}

// The type comes first because the panel picks the variable's class from it; the other columns
// match Variable::processValue. A variable attached to several of the groups comes once for each,
// and the caller merges them.
bool ProductDataStore::loadAttachedVariables(const FX::FXArray<FX::FXint>& groupIds, DataBaseValueLoader* loader) {
  Statement statement(db, "select type, name, t_productdata_id, t_productgroupproductdata_id, args from "
                          "t_productgroupproductdata join t_productdata on t_productdata_1=t_productdata_id where "
                          "t_productgroup_1 in %pgid ");
  statement.setIn("pgid", groupIds);
  return run(statement, loader);
}

bool ProductDataStore::loadValue(const FX::FXString& prefix, int itemId, int attachmentId,
                                 DataBaseValueLoader* loader) {
  // format() replaces each %s with the prefix and turns %% into a single %, which leaves %id and
  // %associd as statement parameters. With "t_service" the condition begins t_service_1=%id.
  Statement statement(db, FX::FXString().format("select value, %sproductdata_id from %sproductdata where %s_1=%%id and "
                                                "t_productgroupproductdata_1=%%associd ",
                                                prefix.text(), prefix.text(), prefix.text()));
  statement.setInt("id", itemId);
  statement.setInt("associd", attachmentId);
  return run(statement, loader);
}

// Four cases: a variable in use without a row is inserted, and one with a row is updated. One out
// of use with a row is deleted, and without a row there is nothing to do, which is a success. A
// value left empty still keeps its row while the variable is in use.
bool ProductDataStore::storeValue(const FX::FXString& prefix, int itemId, int attachmentId, int valueId, bool inUse,
                                  const FX::FXString& value) {
  const FX::FXString table = prefix + "productdata";
  std::unique_ptr<Statement> statement;
  if (inUse && valueId < 0) {
    // A value row needs an item to point to, so an item not stored yet is a failure here.
    if (itemId <= 0) return false;
    InsertStatement* insert = new InsertStatement(db, table);
    insert->setInt("t_productgroupproductdata_1", attachmentId);
    insert->setInt(prefix + "_1", itemId);
    insert->setString("value", value);
    statement.reset(insert);
  } else if (inUse) {
    UpdateStatement* update = new UpdateStatement(db, table, prefix + "productdata_id=%id");
    update->setInt("id", valueId);
    update->setString("value", value);
    statement.reset(update);
  } else if (valueId >= 1) {
    DeleteStatement* remove = new DeleteStatement(db, table);
    remove->setInt(prefix + "productdata_id", valueId);
    statement.reset(remove);
  } else {
    return true;
  }
  return run(*statement, nullptr);
}

bool ProductDataStore::loadAttachments(int groupId, DataBaseValueLoader* loader) {
  Statement statement(db, "select t_productdata_1, t_productgroupproductdata_id, name from t_productgroupproductdata join "
                          "t_productdata on t_productdata_1=t_productdata_id where t_productgroup_1=%id");
  statement.setInt("id", groupId);
  return run(statement, loader);
}

bool ProductDataStore::loadUnattached(const FX::FXArray<FX::FXint>& excluded, DataBaseValueLoader* loader) {
  // The constants 0 and -1 take the places of attachment id and position, so that one processValue
  // can read these rows and those of loadAttachedInOrder. The 0 later makes storeAttachments
  // insert the variable.
  Statement available(db, "select t_productdata_id, 0, -1, name, type from t_productdata where t_productdata_id not "
                          "in %ids ");
  available.setIn("ids", excluded);
  return run(available, loader);
}

bool ProductDataStore::loadAttachedInOrder(int groupId, DataBaseValueLoader* loader) {
  Statement selected(db, "select t_productdata_id, t_productgroupproductdata_id, position, name, type from "
                         "t_productdata join t_productgroupproductdata on t_productdata_id = t_productdata_1 where "
                         "t_productgroup_1=%id order by position ");
  selected.setInt("id", groupId);
  return run(selected, loader);
}

// Say the base is 200 and the chosen records are attached at 200, attached at 202, and new. The
// first is left alone, the second is updated to 201 and the third is inserted at 202.
bool ProductDataStore::storeAttachments(int groupId, int base, const std::vector<const ProductDataAssociation*>& chosen,
                                        const std::vector<const ProductDataAssociation*>& others) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  // If the transaction did not start, `stored` is false and neither loop runs a statement.
  bool stored = unit->isStarted();
  InsertStatement insert(db, "t_productgroupproductdata");
  UpdateStatement update(db, "t_productgroupproductdata", "t_productgroupproductdata_id=%id");
  for (size_t i = 0; stored && i < chosen.size(); i++) {
    const ProductDataAssociation* each = chosen[i];
    const int position = base + int(i);
    // An existing attachment is updated in place because value rows refer to it by id; deleting
    // and inserting it again would give it a different one.
    if (each->attachmentId) {
      if (each->position == position) continue;
      update.setInt("position", position);
      update.setInt("id", each->attachmentId);
      stored = run(update, nullptr);
    } else {
      insert.setInt("t_productgroup_1", groupId);
      insert.setInt("t_productdata_1", each->variableId);
      insert.setInt("position", position);
      stored = run(insert, nullptr);
    }
  }
  DeleteStatement remove(db, "t_productgroupproductdata");
  for (size_t i = 0; stored && i < others.size(); i++) {
    // A variable that was never attached to the group has no row to remove.
    if (!others[i]->attachmentId) continue;
    remove.setInt("t_productgroupproductdata_id", others[i]->attachmentId);
    stored = run(remove, nullptr);
  }
  return committed(unit, stored);
}

bool ProductDataStore::loadVariables(DataBaseValueLoader* loader) {
  Statement statement(db, "select t_productdata_id, name, type, print, xml, args from t_productdata");
  return run(statement, loader);
}

bool ProductDataStore::storeVariables(DBTable* table) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  // The table is saved only once the transaction has started; the store passes itself along for
  // the row operations.
  return committed(unit, unit->isStarted() && table->saveToDB(this));
}

FX::FXString ProductDataStore::getColName(int column) {
  // The order follows loadVariables' select, where column 0 is the id: column 1 is the name and
  // column 5 the args. Any other column gives an empty string.
  static const char* const names[] = {"name", "type", "print", "xml", "args"};
  return column >= 1 && column <= 5 ? FX::FXString(names[column - 1]) : FX::FXString();
}

bool ProductDataStore::deleteItem(int id) {
  removeVariable.setInt("t_productdata_id", id);
  return run(removeVariable, nullptr);
}

bool ProductDataStore::insertItem(ValueMap values) {
  // The id is drawn before the insert so that updateItem can address the new row straight away; 0
  // or less means that none was obtained.
  const int id = db->getNextSeqValue("t_productdata");
  if (id <= 0) return false;
  insertVariable.setInt("t_productdata_id", id);
  insertVariable.setString("name", valueOf(values, "name"));
  // The insert sets only id and name and leaves the other columns to updateItem. Inside
  // storeVariables' transaction a failed update also takes the insert back.
  return run(insertVariable, nullptr) && updateItem(id, values);
}

bool ProductDataStore::updateItem(int id, ValueMap values) {
  // The statement is a member used again for the next row, so the id and every column are set anew
  // on each call.
  updateVariable.setInt("t_productdata_id", id);
  updateVariable.setString("name", valueOf(values, "name"));
  // An empty cell stores NULL.
  updateVariable.setInt("type", valueOf(values, "type"));
  updateVariable.setInt("print", valueOf(values, "print"));
  updateVariable.setInt("xml", valueOf(values, "xml"));
  updateVariable.setString("args", valueOf(values, "args"));
  return run(updateVariable, nullptr);
}

}
}
}
