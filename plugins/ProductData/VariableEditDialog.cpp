#include "VariableEditDialog.h"

#include "DBTransaction.h"
#include "DialogParts.h"
#include "FXPrompt.h"
#include "ProductDataTexts.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

namespace {

FX::FXString valueOf(const ValueMap& values, const char* name) {
  const auto found = values.find(name);
  return found == values.end() ? FX::FXString() : found->second;
}

}

FXIMPLEMENT(VariableEditDialog, FX::FXDialogBox, nullptr, 0)

VariableEditDialog::VariableEditDialog(Tobrel* app)
    : FX::FXDialogBox(app, translate("Változók karbantartása"), FX::DECOR_ALL, 0, 0, 650, 600, 10, 10, 10, 10, 4, 4),
      app(app),
      table(nullptr),
      update(nullptr),
      insert(nullptr),
      remove(nullptr) {
  addHintRow(this, translate("Itt definiálhat változókat, melyeket később Árucsoportokhoz rendelhet."));
  addButtonRow(this);
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(this, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  table = new DBTable(frame, nullptr, 0, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2,
                      2, 2, 2);
  table->setTableSize(0, COLUMNS);
  table->setColumnText(NAME, translate("Név"));
  table->setColumnText(TYPE, translate("Típus"));
  table->setColumnText(PRINT, translate("Számlán jelenjen meg"));
  table->setColumnText(XML, translate("XML-ben jelenjen meg"));
  table->setColumnText(ARGS, translate("Paraméter"));
  table->setColumnValues(TYPE, FX::FXString("1\t") + translate("Szöveg") + "\n2\t" + translate("Dátum") + "\n3\t" +
                                   translate("Lista"),
                         true);
  table->setColumnType(PRINT, DBTable::CHECKBOX);
  table->setColumnType(XML, DBTable::CHECKBOX);
  // Each column is wide enough for its whole title.
  for (FX::FXint column = 0; column < COLUMNS; column++) {
    const FX::FXint width = table->getColumnHeader()->getFont()->getTextWidth(table->getColumnText(column)) + 16;
    if (table->getColumnWidth(column) < width) table->setColumnWidth(column, width);
  }
  load();
  TobrelDatabase* db = app->getDB();
  update = new UpdateStatement(db, "t_productdata", "t_productdata_id=%t_productdata_id");
  insert = new InsertStatement(db, "t_productdata");
  remove = new DeleteStatement(db, "t_productdata");
}

VariableEditDialog::~VariableEditDialog() {
  delete update;
  delete insert;
  delete remove;
}

void VariableEditDialog::load() {
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  Statement statement(app->getDB(), "select t_productdata_id, name, type, print, xml, args from t_productdata");
  statement.execute(loader.get(), true);
}

FX::FXuint VariableEditDialog::execute(FX::FXuint placement) {
  while (FX::FXDialogBox::execute(placement)) {
    if (save()) return 1;
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("A változók mentése nem sikerült; semmi sem változott. A beírt adatok "
                                     "megmaradnak."));
  }
  return 0;
}

bool VariableEditDialog::save() {
  table->acceptInput(TRUE);
  TobrelDatabase* db = app->getDB();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  if (unit->isStarted() && table->saveToDB(this) && unit->commit()) return true;
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  return false;
}

FX::FXString VariableEditDialog::getColName(int column) {
  static const char* const names[] = {"name", "type", "print", "xml", "args"};
  return column >= 1 && column <= COLUMNS ? FX::FXString(names[column - 1]) : FX::FXString();
}

bool VariableEditDialog::deleteItem(int id) {
  remove->setInt("t_productdata_id", id);
  return remove->execute(nullptr, true) == SQLITE_OK;
}

bool VariableEditDialog::insertItem(ValueMap values) {
  const int id = app->getDB()->getNextSeqValue("t_productdata");
  if (id <= 0) return false;
  insert->setInt("t_productdata_id", id);
  insert->setString("name", valueOf(values, "name"));
  return insert->execute(nullptr, true) == SQLITE_OK && updateItem(id, values);
}

bool VariableEditDialog::updateItem(int id, ValueMap values) {
  update->setInt("t_productdata_id", id);
  update->setString("name", valueOf(values, "name"));
  // An empty cell stores NULL.
  update->setInt("type", valueOf(values, "type"));
  update->setInt("print", valueOf(values, "print"));
  update->setInt("xml", valueOf(values, "xml"));
  update->setString("args", valueOf(values, "args"));
  return update->execute(nullptr, true) == SQLITE_OK;
}

}
}
}
}
