#ifndef KORVANE_PLUGIN_QUICKUI_QUICKUIMODULES_H
#define KORVANE_PLUGIN_QUICKUI_QUICKUIMODULES_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace QuickUI {

class QuickUIContainer;

// "Termék kiadása": a product issue in the document editor for the configured partner.
class OutgoingProductModule : public PlusMenuPlugin {
public:
  explicit OutgoingProductModule(QuickUIContainer* container);
  FX::FXString getMenuName() const override;
  FX::FXIcon* getIcon16() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

// "Termék bevételezés": the intake window for the configured partner, unit and VAT rate.
class IncomingProductModule : public PlusMenuPlugin {
public:
  explicit IncomingProductModule(QuickUIContainer* container);
  FX::FXString getMenuName() const override;
  FX::FXIcon* getIcon16() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
