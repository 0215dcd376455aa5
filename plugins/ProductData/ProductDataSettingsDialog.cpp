/*
 * Lets the user move variables between an available and a selected list for one product group and
 * stores the result. The store feeds processValue cell by cell, and each finished row becomes a
 * ProductDataAssociation attached to a list item as its data. The dialog owns these records, so
 * the lists are emptied through clearLists. After OK, save() hands the records of both lists to
 * storeAttachments, with the order of the selected list giving the positions.
 */
#include "ProductDataSettingsDialog.h"

#include "DialogParts.h"
#include "FXDualList.h"
#include "FXPrompt.h"
#include "ProductDataAssociation.h"
#include "ProductDataStore.h"
#include "ProductDataTexts.h"
#include "Tobrel.h"
#include "VariableEditDialog.h"

#include <cstdlib>
#include <vector>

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
  // Comes last because it fills `lists`, which has to exist by then.
  loadData();
}

SettingsDialog::~SettingsDialog() { clearLists(); }

void SettingsDialog::clearLists() {
  for (FX::FXList* list : {lists->getFromList(), lists->getToList()}) {
    // The list holds plain pointers and does not free them, so the records go before the items
    // that lead to them.
    for (FX::FXint i = 0; i < list->getNumItems(); i++) delete recordOf(list, i);
    list->clearItems();
  }
}

// `intoSelected` tells processValue which list the running query fills, so it must be set before
// each query. Both lists are read anew from the database, so moves not yet saved are gone
// afterwards.
void SettingsDialog::loadData() {
  clearLists();
  ProductDataStore store(app->getDB());
  intoSelected = false;
  store.loadUnattached(excluded, this);
  intoSelected = true;
  store.loadAttachedInOrder(groupId, this);
}

// Both queries deliver id, attachment id, position and name in this order. The record made at
// column 0 is handed to a list at column 3, and the type that follows is ignored.
int SettingsDialog::processValue(int column, const char*, const char* value) {
  switch (column) {
    case 0:
      record = new ProductDataAssociation();
      record->variableId = number(value);
      break;
    case 1: record->attachmentId = number(value); break;
    // A null position becomes -1, which differs from any position counted up from a non-negative
    // base, so the next save writes a proper one.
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
  // Cancelling gives 0 and ends the loop, also when it follows a failed save.
  while (FX::FXDialogBox::execute(placement)) {
    if (save()) return 1;
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("A változók csoporthoz rendelése nem sikerült; semmi sem változott."));
  }
  return 0;
}

bool SettingsDialog::save() {
  std::vector<const ProductDataAssociation*> chosen;
  std::vector<const ProductDataAssociation*> others;
  for (FX::FXint i = 0; i < lists->getToList()->getNumItems(); i++) chosen.push_back(recordOf(lists->getToList(), i));
  for (FX::FXint i = 0; i < lists->getFromList()->getNumItems(); i++)
    others.push_back(recordOf(lists->getFromList(), i));
  // With a depth of 2 the base is 200, and three selected variables get 200, 201 and 202 from top
  // to bottom. Records in `others` without an attachment are skipped by the store.
  return ProductDataStore(app->getDB()).storeAttachments(groupId, base, chosen, others);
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
