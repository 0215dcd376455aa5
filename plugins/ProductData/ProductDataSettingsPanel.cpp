/*
 * Lists the variables that apply to the group picked in the settings window, its own and the
 * inherited ones. The window announces the group through onSetInt; request() then clears the list
 * and asks the window for groups, which come back one at a time through onDataArrived. Each
 * arrival runs a query whose cells processValue turns into list items. Editing opens
 * SettingsDialog for the picked group, and a saved change starts the same round again.
 */
#include "ProductDataSettingsPanel.h"

#include "FXColorIconItem.h"
#include "ProductDataSettingsDialog.h"
#include "ProductDataStore.h"
#include "ProductDataTexts.h"
#include "Tobrel.h"

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

using ProductGroup::SettingsMenu::ProductTreeData;

FXIMPLEMENT(SettingsList, DBIconList, nullptr, 0)

SettingsList::SettingsList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options)
    : DBIconList("ProductDataAssociations", parent, target, selector, options, 0, 0, 0, 0, 2, 2, 2, 2, nullptr) {}

void SettingsList::create() {
  // A deleted child unlinks itself from the menu, so getFirst() moves on until none is left. The
  // one new command goes to the list's target with the same handler as a double click.
  if (FX::FXMenuPane* menu = getPopup()) {
    while (menu->getFirst()) delete menu->getFirst();
    new FX::FXMenuCommand(menu, translate("Szerkesztés"), nullptr, getTarget(), SettingsPanel::ID_EDIT);
  }
  DBIconList::create();
}

FXDEFMAP(SettingsPanel) SettingsPanelMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, SettingsPanel::onSetInt),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_POST, SettingsPanel::onDataArrived),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, SettingsPanel::ID_LIST, SettingsPanel::onEditSelections),
  FXMAPFUNC(FX::SEL_COMMAND, SettingsPanel::ID_EDIT, SettingsPanel::onEditSelections),
};

FXIMPLEMENT(SettingsPanel, FX::FXVerticalFrame, SettingsPanelMap, ARRAYNUMBER(SettingsPanelMap))

SettingsPanel::SettingsPanel(FX::FXComposite* parent, Tobrel* app)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), app(app) {
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(this, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new SettingsList(frame, this, ID_LIST, FX::ICONLIST_DETAILED | FX::ICONLIST_BROWSESELECT | FX::LAYOUT_FILL_X |
                                                    FX::LAYOUT_FILL_Y);
  list->addHeader(translate("Név"), nullptr, 300, DBIconList::TEXT);
  list->addHeader(translate("Eredete"), nullptr, 100, DBIconList::TEXT);
}

void SettingsPanel::request() {
  list->clearItems();
  // Must be set before the message goes out, since the window may answer while handle() is still
  // running.
  firstGroup = true;
  if (window) window->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), reinterpret_cast<void*>(-1));
}

long SettingsPanel::onSetInt(FX::FXObject* sender, FX::FXSelector, void* data) {
  window = sender;
  // A message without data keeps the group picked earlier and just reads it again.
  if (data) group = static_cast<ProductTreeData*>(data);
  request();
  return 1;
}

long SettingsPanel::onDataArrived(FX::FXObject*, FX::FXSelector, void* data) {
  const ProductTreeData* arrived = static_cast<const ProductTreeData*>(data);
  if (!arrived) return 1;
  // The path has to be set before the query, because processValue writes it into every row's
  // second column.
  path = arrived->getPath();
  ProductDataStore(app->getDB()).loadAttachments(arrived->id, this);
  // Cleared even when the group had no variables, so that the next group to arrive still counts as
  // inherited.
  firstGroup = false;
  return 1;
}

// Column 0 creates the record and its item, and column 2 completes the item, so the cells must
// come in the order of loadAttachments' select.
int SettingsPanel::processValue(int column, const char*, const char* value) {
  switch (column) {
    case 0:
      record = new ProductDataAssociation();
      record->variableId = value ? int(strtol(value, nullptr, 10)) : 0;
      records.append(record);
      item = new FXExt::FXColorIconItem(FX::FXString(), nullptr, nullptr, record);
      // An inherited variable shows greyed.
      item->setEnabled(firstGroup);
      break;
    case 1: record->attachmentId = value ? int(strtol(value, nullptr, 10)) : 0; break;
    case 2:
      // The tab separates the list's two columns, name and origin.
      item->setText(FX::FXString(value ? value : "") + "\t" + path);
      // Each row goes on top, so later groups end up above earlier ones. If the picked group
      // yields A and B and its parent C, the list reads C, B, A.
      list->insertItem(0, item);
      item = nullptr;
      break;
    default: break;
  }
  return 1;
}

long SettingsPanel::onEditSelections(FX::FXObject*, FX::FXSelector, void*) {
  if (!group) return 1;
  // Own and inherited variables are both excluded from the available list, so an inherited one
  // cannot be offered again. The group's own return in the dialog's selected list, which is read
  // by group id.
  FX::FXArray<int> shown;
  for (FX::FXint i = 0; i < list->getNumItems(); i++) {
    const ProductDataAssociation* each = static_cast<const ProductDataAssociation*>(list->getItemData(i));
    if (each) shown.append(each->variableId);
  }
  SettingsDialog dialog(app, shown, group->id, group->depth);
  if (dialog.execute(FX::PLACEMENT_CURSOR)) request();
  return 1;
}

// The parent deletes the panel with its other children. The list stays empty until the window
// sends its first group.
FX::FXWindow* ProductDataTab::create(FX::FXComposite* parent) { return new SettingsPanel(parent, container->app); }

}
}
}
}
