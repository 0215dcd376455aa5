#ifndef KORVANE_PLUGIN_PRICETABLE_PRICINGCONTAINER_H
#define KORVANE_PLUGIN_PRICETABLE_PRICINGCONTAINER_H

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {

// The bulk price editor "Árazó" in the tools menu.
class PricingContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(PricingContainer)
public:
  explicit PricingContainer(Tobrel* app);
  ~PricingContainer() override;

  FX::FXIcon* getIcon16() override;
  int init() override;

private:
  FX::FXIcon* icon;
};

// Opens another price editor at every command.
class PricingModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(PricingModule)
public:
  explicit PricingModule(PricingContainer* container);
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
