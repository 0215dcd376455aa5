#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYCONTAINER_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

// The stock plug-in: stock moved by saved documents, reservations of
// document lines, and stock-taking with its menu and its document check.
class InventoryContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(InventoryContainer)
public:
  enum { ID_INVENTORY_LIST = 2 };

  explicit InventoryContainer(Tobrel* app);

  int init() override;
  // Declares the tables and adds "&Leltár" to the stock menu.
  int start() override;
  // Opens the list of stock-takings.
  long onInventoryList(FX::FXObject* sender, FX::FXSelector selector, void* data);
};

}
}
}

#endif
