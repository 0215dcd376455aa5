#include "InventoryContainer.h"

#include "InventoryCheckInvoiceModule.h"
#include "InventoryIcons.h"
#include "InventoryTables.h"
#include "InventoryTexts.h"
#include "InvoicePlugin.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

FXIMPLEMENT_ABSTRACT(InventoryContainer, PluginContainer, nullptr, 0)

InventoryContainer::InventoryContainer(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Készletkezelés"), "2012.04.11", N_("Leltár és készletkezelés modul\n")),
      icon(new FX::FXGIFIcon(app, InventoryIcons::icon_inventory)) {
  title = tr(title.text());
  description = tr(description.text());
}

InventoryContainer::~InventoryContainer() { delete icon; }

int InventoryContainer::init() {
  modules.append(new InventoryCheckInvoiceModule(this));
  modules.append(new InvoicePlugin(this));
  return 1;
}

int InventoryContainer::start() {
  Model::initDB(app->getDB());
  FX::FXMenuPane* pane = mainWindow->insertMenuPane(tr("Kész&let"), 1);
  FX::FXMenuCommand* entry = new FX::FXMenuCommand(pane, tr("&Leltár"), icon, this, ID_INVENTORY_LIST);
  if (pane->id()) entry->create();
  return 1;
}

FX::FXIcon* InventoryContainer::getIcon16() { return icon; }

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Inventory::InventoryContainer(app);
}
