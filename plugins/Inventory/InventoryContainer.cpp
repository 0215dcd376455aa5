/*
 * Connects stock handling to the host program. The exported factory builds the container, init()
 * hands over the document check and the document hooks, and start() prepares the tables before it
 * adds the menu entry whose command opens the list of stock-takings.
 */
#include "InventoryContainer.h"

#include "InventoryCheckInvoiceModule.h"
#include "InventoryIcons.h"
#include "InventoryListWindow.h"
#include "InventoryTables.h"
#include "InventoryTexts.h"
#include "InvoicePlugin.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

FXDEFMAP(InventoryContainer) InventoryContainerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, InventoryContainer::ID_INVENTORY_LIST, InventoryContainer::onInventoryList),
};

FXIMPLEMENT_ABSTRACT(InventoryContainer, IconPluginContainer, InventoryContainerMap, ARRAYNUMBER(InventoryContainerMap))

InventoryContainer::InventoryContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Készletkezelés"), "2012.04.11", N_("Leltár és készletkezelés modul\n"),
                          InventoryIcons::icon_inventory) {}

int InventoryContainer::init() {
  modules.append(new InventoryCheckInvoiceModule(this));
  modules.append(new InvoicePlugin(this));
  return 1;
}

int InventoryContainer::start() {
  // The tables have to be in place before the menu entry can open a list that queries them.
  Model::initDB(app->getDB());
  FX::FXMenuPane* pane = mainWindow->insertMenuPane(translate("Kész&let"), 1);
  FX::FXMenuCommand* entry = new FX::FXMenuCommand(pane, translate("&Leltár"), icon, this, ID_INVENTORY_LIST);
  // A pane that already exists on screen does not create entries added later, so the entry is
  // created here.
  if (pane->id()) entry->create();
  return 1;
}

long InventoryContainer::onInventoryList(FX::FXObject*, FX::FXSelector, void*) {
  // One list at a time: a further command leaves the open one as it is.
  if (!mainWindow || mainWindow->hasWindow("InventoryListWindow")) return 1;
  UI::InventoryListWindow* list = new UI::InventoryListWindow(mainWindow, this);
  list->create();
  list->setFocus();
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Inventory::InventoryContainer(app);
}
