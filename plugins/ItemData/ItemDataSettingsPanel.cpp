/*
 * Lets the user edit item variables in a table backed by t_itemvariable. The first create() sets
 * up the columns and fills the rows through loadVariables(). While the dialog is open, variables
 * in use are kept from deletion, and OK is accepted only when the rows are complete. The OK
 * handler stores nothing itself: save() hands the table a persister, which holds one update, one
 * insert and one delete statement.
 */
#include "ItemDataSettingsPanel.h"

#include "FXPrompt.h"
#include "ItemDataTexts.h"
#include "PluginContainer.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "FXWaitCursor.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace ItemData {

// The where clause takes its key from the value set as t_itemvariable_id, so updateItem() must set
// it before executing.
ItemDataSettingsPersister::ItemDataSettingsPersister(TobrelDatabase* db)
    : update(new UpdateStatement(db, "t_itemvariable", "t_itemvariable_id=%t_itemvariable_id")),
      insert(new InsertStatement(db, "t_itemvariable")),
      remove(new DeleteStatement(db, "t_itemvariable")),
      db(db) {}

bool ItemDataSettingsPersister::updateItem(int id, ValueMap values) {
  update->setInt("t_itemvariable_id", id);
  update->setString("name", valueOf(values, "name"));
  update->setInt("type", valueOf(values, "type"));
  update->setInt("process", valueOf(values, "process"));
  update->setInt("mandatory", valueOf(values, "mandatory"));
  update->setString("vvalue", valueOf(values, "vvalue"));
  return update->execute(nullptr, true) == SQLITE_OK;
}

bool ItemDataSettingsPersister::deleteItem(int id) {
  // Offered only for variables no catalogue item asks for.
  remove->setInt("t_itemvariable_id", id);
  return remove->execute(nullptr, true) == SQLITE_OK;
}

// A negative key means the sequence failed, and nothing is inserted. The insert carries only key
// and name; updateItem() has to come second because its where clause needs the row to exist.
bool ItemDataSettingsPersister::insertItem(ValueMap values) {
  const int id = db->getNextSeqValue("t_itemvariable");
  if (id < 0) return false;
  insert->setInt("t_itemvariable_id", id);
  insert->setString("name", valueOf(values, "name"));
  return insert->execute(nullptr, true) == SQLITE_OK && updateItem(id, values);
}

// The order follows the columns loadVariables() selects after the key. Column 3 reads names[2],
// "process"; 0 and 6 are out of range and give an empty string.
FX::FXString ItemDataSettingsPersister::getColName(int column) {
  static const char* const names[] = {"name", "type", "process", "mandatory", "vvalue"};
  return column >= 1 && column <= 5 ? FX::FXString(names[column - 1]) : FX::FXString();
}

bool ItemDataSettingsPersister::loadVariables(TobrelDatabase* db, DataBaseValueLoader* loader) {
  // The type range leaves out the quantity variable, which initDB() seeds with type -1, so it does
  // not appear among the user's rows.
  Statement statement(db, "select t_itemvariable_id, name, type, process, mandatory, vvalue from t_itemvariable where "
                          "type < 100 and type>0;");
  return statement.execute(loader, true) == SQLITE_OK;
}

// The joins multiply, so the result is no exact number of items: a variable in 2 product rows and
// 3 service rows gives 6. Only zero, non-zero and the -1 of a failed query matter, and assigned()
// relies on no more.
int ItemDataSettingsPersister::assignments(TobrelDatabase* db, int id) {
  Statement statement(db, "select count(*) from t_itemvariable left join t_productitemdata pid on "
                          "t_itemvariable_id=pid.t_itemvariable_1 left join t_serviceitemdata sid on "
                          "t_itemvariable_id=sid.t_itemvariable_1 left join t_suiteitemdata suid on "
                          "t_itemvariable_id=suid.t_itemvariable_1 where pid.t_itemvariable_1=%id or "
                          "sid.t_itemvariable_1=%id or suid.t_itemvariable_1=%id;");
  statement.setInt("id", id);
  return statement.queryInt(-1);
}

FXDEFMAP(ItemDataSettingsPanel) ItemDataSettingsPanelMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, ItemDataSettingsPanel::onDelete),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, ItemDataSettingsPanel::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDialogBox::ID_ACCEPT, ItemDataSettingsPanel::onOKButton),
};

FXIMPLEMENT_ABSTRACT(ItemDataSettingsPanel, FX::FXDialogBox, ItemDataSettingsPanelMap,
                     ARRAYNUMBER(ItemDataSettingsPanelMap))

ItemDataSettingsPanel::ItemDataSettingsPanel(PluginContainer* container, FX::FXApp* app)
    : Plugin::UI::PluginSettingsDialogBox(container, app),
      database(static_cast<Tobrel*>(app)->getDB()),
      table(nullptr),
      application(app) {
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(
      contentFrame, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  table = new DBTable(frame, this, ID_TABLE, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0,
                      2, 2, 2, 2);
}

ItemDataSettingsPanel::~ItemDataSettingsPanel() {}

void ItemDataSettingsPanel::create() {
  // A dialog run again after a failed save keeps its rows.
  const bool first = !id();
  // The id has to be tested before this call, since creating the window gives it one.
  Plugin::UI::PluginSettingsDialogBox::create();
  if (!first) return;
  setColumnTexts();
  FXExt::FXWaitCursor wait(application);
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  ItemDataSettingsPersister::loadVariables(database, loader.get());
}

void ItemDataSettingsPanel::setColumnTexts() {
  table->setTableSize(0, COLUMNS);
  table->setColumnText(NAME, translate("Név"));
  table->setColumnText(TYPE, translate("Típus"));
  table->setColumnText(PROCESS, translate("Egységenként rögzítendő"));
  table->setColumnText(MANDATORY, translate("Kötelező"));
  table->setColumnText(PARAMETER, translate("Paraméter"));
  // Each line holds a stored key, a tab and the label shown. checkItemList() compares with key 3,
  // the list type.
  table->setColumnValues(TYPE, FX::FXString("1\t") + translate("Szöveg") + "\n2\t" + translate("Dátum") + "\n3\t" +
                                   translate("Lista"),
                         true);
  table->setColumnType(PROCESS, DBTable::CHECKBOX);
  table->setColumnType(MANDATORY, DBTable::CHECKBOX);
  // Each column is wide enough for its whole title.
  for (FX::FXint column = 0; column < COLUMNS; column++) {
    // A title 100 pixels wide asks for 116: a column of 90 is widened to that, one of 150 stays.
    const FX::FXint width = table->getColumnHeader()->getFont()->getTextWidth(table->getColumnText(column)) + 16;
    if (table->getColumnWidth(column) < width) table->setColumnWidth(column, width);
  }
}

bool ItemDataSettingsPanel::assigned(FX::FXint row) const {
  const FX::FXString key = table->getRowText(row);
  // A new row is in no catalogue item yet; a failed count keeps the row.
  return !key.empty() && key[0] != '-' && ItemDataSettingsPersister::assignments(database, FX::FXIntVal(key)) != 0;
}

// The command is enabled by the current row alone, while the selection may span several rows, so
// each one is checked again here. The callback returns true to delete a row; the names of refused
// rows are joined, as in "A, B".
long ItemDataSettingsPanel::onDelete(FX::FXObject*, FX::FXSelector, void*) {
  if (table->getSelStartRow() < 0) return 0;
  FX::FXString kept;
  table->deleteSelectedRows([this, &kept](FX::FXint row) {
    if (!assigned(row)) return true;
    kept += (kept.empty() ? "" : ", ") + table->getItemText(row, NAME);
    return false;
  });
  if (!kept.empty())
    FXExt::FXPrompt::information(this, FX::MBOX_OK, translate("Törlés a táblázatból"), "%s%s",
                                 translate("Ezeket a mezőket termékek, szolgáltatások vagy szettek használják, ezért "
                                           "megmaradnak: "),
                                 kept.text());
  return 0;
}

long ItemDataSettingsPanel::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  const FX::FXint row = table->getCurrentRow();
  // The range is tested first because assigned() reads the row's text. This runs on GUI updates,
  // and for a stored row each run costs a count query.
  if (row >= 0 && row < table->getNumRows() && !assigned(row)) {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_ENABLE), nullptr);
    return 1;
  }
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_DISABLE), nullptr);
  return -1;
}

bool ItemDataSettingsPanel::checkItemList() {
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    const FX::FXString type = table->getItemToSave(row, TYPE);
    if (table->getItemText(row, NAME).empty() || type.empty()) return false;
    if (type == "3" && table->getItemText(row, PARAMETER).empty()) return false;
  }
  return true;
}

long ItemDataSettingsPanel::onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // A cell still being edited must reach the table first, or the check would see its old value.
  // When the check fails, the base handler is not called and the dialog stays open.
  table->acceptInput(TRUE);
  if (!checkItemList()) {
    FXExt::FXPrompt::information(this, FX::MBOX_OK, translate("A lista elemei hiányosak!"), "%s",
                                 translate("Kérem töltse ki a hiányzó adatokat!"));
    return 1;
  }
  return FX::FXDialogBox::onCmdAccept(sender, selector, data);
}

bool ItemDataSettingsPanel::save(ItemDataSettingsPersister* persister) { return table->saveToDB(persister); }

}
}
}
