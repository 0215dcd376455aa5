#include "ProductDataSettingsDialog.h"

#include "DBTransaction.h"
#include "DialogParts.h"
#include "FXDualList.h"
#include "FXPrompt.h"
#include "ProductDataAssociation.h"
#include "ProductDataTexts.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "VariableEditDialog.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

namespace {

int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

ProductDataAssociation* recordOf(FX::FXList* list, FX::FXint index) {
  return static_cast<ProductDataAssociation*>(list->getItemData(index));
}

}

FXDEFMAP(SettingsDialog) SettingsDialogMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, SettingsDialog::ID_EDITVARIABLES, SettingsDialog::onEditVariables),
};

FXIMPLEMENT(SettingsDialog, FX::FXDialogBox, SettingsDialogMap, ARRAYNUMBER(SettingsDialogMap))

SettingsDialog::SettingsDialog(Tobrel* app, FX::FXArray<int> excluded, int groupId, int depth)
    : FX::FXDialogBox(app, translate("Változók kiválasztása"), FX::DECOR_ALL, 0, 0, 650, 600, 10, 10, 10, 10, 4, 4),
      app(app),
      excluded(excluded),
      groupId(groupId),
      base(100 * depth) {
  FX::FXHorizontalFrame* header =
      addHintRow(this, translate("Válassza ki a termékcsoporthoz felvenni kívánt változó(ka)t!"));
  new FX::FXButton(header, translate("Változók karbantartása"), nullptr, this, ID_EDITVARIABLES,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 2, 2);
  addButtonRow(this);
  lists = new FXExt::FXDualList(this, translate("Ki nem választott változók"), translate("Csoporthoz rendelt változók"),
                                FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  loadData();
}

SettingsDialog::~SettingsDialog() { clearLists(); }

void SettingsDialog::clearLists() {
  for (FX::FXList* list : {lists->getFromList(), lists->getToList()}) {
    for (FX::FXint i = 0; i < list->getNumItems(); i++) delete recordOf(list, i);
    list->clearItems();
  }
}

void SettingsDialog::loadData() {
  clearLists();
  TobrelDatabase* db = app->getDB();
  Statement available(db, "select t_productdata_id, 0, -1, name, type from t_productdata where t_productdata_id not "
                          "in %ids ");
  available.setIn("ids", excluded);
  intoSelected = false;
  available.execute(this, true);
  Statement selected(db, "select t_productdata_id, t_productgroupproductdata_id, position, name, type from "
                         "t_productdata join t_productgroupproductdata on t_productdata_id = t_productdata_1 where "
                         "t_productgroup_1=%id order by position ");
  selected.setInt("id", groupId);
  intoSelected = true;
  selected.execute(this, true);
}

int SettingsDialog::processValue(int column, const char*, const char* value) {
  switch (column) {
    case 0:
      record = new ProductDataAssociation();
      record->variableId = number(value);
      break;
    case 1: record->attachmentId = number(value); break;
    case 2: record->position = value ? number(value) : -1; break;
    case 3: {
      const FX::FXString name(value ? value : "");
      if (intoSelected)
        lists->appendToListItem(name, nullptr, record);
      else
        lists->appendFromListItem(name, nullptr, record);
      record = nullptr;
      break;
    }
    default: break;
  }
  return 1;
}

FX::FXuint SettingsDialog::execute(FX::FXuint placement) {
  while (FX::FXDialogBox::execute(placement)) {
    if (save()) return 1;
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("A változók csoporthoz rendelése nem sikerült; semmi sem változott."));
  }
  return 0;
}

bool SettingsDialog::save() {
  TobrelDatabase* db = app->getDB();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  bool stored = unit->isStarted();
  InsertStatement insert(db, "t_productgroupproductdata");
  UpdateStatement update(db, "t_productgroupproductdata", "t_productgroupproductdata_id=%id");
  FX::FXList* selected = lists->getToList();
  for (FX::FXint i = 0; stored && i < selected->getNumItems(); i++) {
    const ProductDataAssociation* each = recordOf(selected, i);
    if (each->attachmentId) {
      if (each->position == base + i) continue;
      update.setInt("position", base + i);
      update.setInt("id", each->attachmentId);
      stored = update.execute(nullptr, true) == SQLITE_OK;
    } else {
      insert.setInt("t_productgroup_1", groupId);
      insert.setInt("t_productdata_1", each->variableId);
      insert.setInt("position", base + i);
      stored = insert.execute(nullptr, true) == SQLITE_OK;
    }
  }
  DeleteStatement remove(db, "t_productgroupproductdata");
  FX::FXList* available = lists->getFromList();
  for (FX::FXint i = 0; stored && i < available->getNumItems(); i++) {
    const ProductDataAssociation* each = recordOf(available, i);
    if (!each->attachmentId) continue;
    remove.setInt("t_productgroupproductdata_id", each->attachmentId);
    stored = remove.execute(nullptr, true) == SQLITE_OK;
  }
  if (stored && unit->commit()) return true;
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  return false;
}

long SettingsDialog::onEditVariables(FX::FXObject*, FX::FXSelector, void*) {
  VariableEditDialog variables(app);
  if (variables.execute(FX::PLACEMENT_CURSOR)) loadData();
  return 1;
}

}
}
}
}
