/*
 * Sends the stock to the shop when an inventory check window is confirmed with OK, and returns
 * true for both OK and Cancel.
 */
#include "InventoryCheckWindowPlugin.h"

#include "InventoryCheckWindow.h"
#include "WebShopContainer.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace TDI {

FXIMPLEMENT_ABSTRACT(InventoryCheckWindowPlugin, TDIPlugin, nullptr, 0)

InventoryCheckWindowPlugin::InventoryCheckWindowPlugin(Container* container) : TDIPlugin(container) {}

bool InventoryCheckWindowPlugin::isWindowSupported(KorvaneTDIWindow* window) const {
  return dynamic_cast<Inventory::UI::InventoryCheckWindow*>(window) != nullptr;
}

bool InventoryCheckWindowPlugin::onOkClicked(KorvaneTDIWindow* window) const {
  // Other windows, and a null one, fail the dynamic cast and send nothing.
  if (isWindowSupported(window)) static_cast<Container*>(container)->sendStock(nullptr);
  return true;
}

bool InventoryCheckWindowPlugin::onCancelClicked(KorvaneTDIWindow*) const { return true; }

}
}
}
}
