#ifndef KORVANE_PLUGIN_PRICETABLE_PRICINGWINDOW_H
#define KORVANE_PLUGIN_PRICETABLE_PRICINGWINDOW_H

#include "FXTDIChild.h"

namespace Korvane {

class TobrelWindow;

namespace Plugin {

class PluginContainer;

namespace Pricing {
namespace UI {

class PricingTable;

// "Árazó": every product with its sale price, changed in bulk or by hand;
// OK writes the changed prices at once.
class PricingWindow : public FXExt::FXTDIChild {
  FXDECLARE(PricingWindow)
public:
  enum { ID_OK = 55, ID_CANCEL_PRICES = 56, ID_TABLE = 57 };

  PricingWindow(TobrelWindow* mainWindow, PluginContainer* container);

  // Builds the window, then lists the products.
  void create() override;
  FX::FXString getName() const { return "Árazó"; }
  PricingTable* getTable() const { return table; }

  long onCmdOK(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCancel(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PricingWindow() {}

private:
  TobrelWindow* mainWindow = nullptr;
  PricingTable* table = nullptr;
  PluginContainer* container = nullptr;
};

}
}
}
}

#endif
