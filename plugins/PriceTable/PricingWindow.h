#ifndef KORVANE_PLUGIN_PRICETABLE_PRICINGWINDOW_H
#define KORVANE_PLUGIN_PRICETABLE_PRICINGWINDOW_H

#include "TableEditWindow.h"

namespace Korvane {

class TobrelWindow;

namespace Plugin {

class PluginContainer;

namespace Pricing {
namespace UI {

class PricingTable;

// "Árazó": every product with its sale price, changed in bulk or by hand;
// OK writes the changed prices at once.
class PricingWindow : public TableEditWindow {
  FXDECLARE(PricingWindow)
public:
  PricingWindow(TobrelWindow* mainWindow, PluginContainer* container);

  // Builds the window, then lists the products.
  void create() override;
  FX::FXString getName() const { return "Árazó"; }
  PricingTable* getTable() const { return table; }

  long onCmdOK(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PricingWindow() {}

private:
  PricingTable* table = nullptr;
  PluginContainer* container = nullptr;
};

}
}
}
}

#endif
