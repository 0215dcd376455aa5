/*
 * Gives the group table its own popup menu and guards deletion. Menu entries and the Delete key
 * send their ids to the table, where the message map leads both ways of deleting to the same two
 * handlers. Those ask selectionDeletable(), which collects the selected rows and leaves the
 * decision to Model::isDeletable().
 */
#include "PartnerGroupTable.h"

#include "PartnerGroupPersister.h"
#include "PartnerGroupTexts.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {
namespace UI {

FXDEFMAP(PartnerGroupTable) PartnerGroupTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PartnerGroupTable::ID_NEW_PARTNERGROUP, PartnerGroupTable::onCmdNewPartnerGroup),
  FXMAPFUNC(FX::SEL_UPDATE, PartnerGroupTable::ID_NEW_PARTNERGROUP, PartnerGroupTable::isAlwaysEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, PartnerGroupTable::ID_DELETE_PARTNERGROUP, PartnerGroupTable::onCmdDelete),
  FXMAPFUNC(FX::SEL_UPDATE, PartnerGroupTable::ID_DELETE_PARTNERGROUP, PartnerGroupTable::isDeleteEnabled),
  // The table's Delete key obeys the same rule as the menu entry.
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, PartnerGroupTable::onCmdDelete),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, PartnerGroupTable::isDeleteEnabled),
};

FXIMPLEMENT(PartnerGroupTable, DBTable, PartnerGroupTableMap, ARRAYNUMBER(PartnerGroupTableMap))

static_assert(int(PartnerGroupTable::ID_NEW_PARTNERGROUP) >= int(DBTable::ID_LAST),
              "the popup's ids follow the editable table's");

PartnerGroupTable::PartnerGroupTable(FX::FXComposite* parent, FX::FXuint options) : DBTable(parent, nullptr, 0, options) {
  FX::FXMenuPane* menu = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(menu, translate("Új &sor"), nullptr, this, ID_NEW_PARTNERGROUP);
  new FX::FXMenuCommand(menu, translate("Törlés"), nullptr, this, ID_DELETE_PARTNERGROUP);
  replacePopupMenu(menu);
}

// With no selection the first row is -1, the loop does not run and the empty list counts as
// deletable.
bool PartnerGroupTable::selectionDeletable() {
  const FX::FXint first = getSelStartRow();
  const FX::FXint last = getSelEndRow();
  std::vector<Model::SelectedGroup> rows;
  for (FX::FXint row = first; first >= 0 && row <= last && row < getNumRows(); row++) {
    // A row without a cell for the other members' count is left out and so cannot block the
    // deletion.
    if (!getItem(row, OTHERS)) continue;
    // The count is taken as shown, the box as it would be saved, so a tick not yet stored already
    // counts.
    rows.push_back({getItemText(row, OTHERS), getItemToSave(row, BOX)});
  }
  return Model::isDeletable(rows);
}

long PartnerGroupTable::onCmdNewPartnerGroup(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return onAddRow(sender, selector, data);
}

// The rule is checked again here, because the command does not depend on the sender's last update
// having run.
long PartnerGroupTable::onCmdDelete(FX::FXObject*, FX::FXSelector, void*) {
  if (selectionDeletable()) deleteSelectedRows();
  return 1;
}

// Runs in FOX's update pass; the sender is told to enable or disable itself, so the entry follows
// the selection and the boxes.
long PartnerGroupTable::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, selectionDeletable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long PartnerGroupTable::isAlwaysEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_ENABLE), nullptr);
  return 1;
}

}
}
}
}
