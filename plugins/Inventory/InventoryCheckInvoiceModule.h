#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKINVOICEMODULE_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKINVOICEMODULE_H

#include "InvoiceCheckPlugin.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

// While a stock-taking is open no document may be issued: every document
// check gets one error.
class InventoryCheckInvoiceModule : public InvoiceCheckPlugin {
  FXDECLARE_ABSTRACT(InventoryCheckInvoiceModule)
public:
  explicit InventoryCheckInvoiceModule(PluginContainer* container);

  int checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString caller) override;
};

}
}
}

#endif
