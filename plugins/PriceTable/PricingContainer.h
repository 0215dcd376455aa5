#ifndef KORVANE_PLUGIN_PRICETABLE_PRICINGCONTAINER_H
#define KORVANE_PLUGIN_PRICETABLE_PRICINGCONTAINER_H

#include "IconPluginContainer.h"
#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {

// The bulk price editor "Árazó" in the tools menu.
class PricingContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(PricingContainer)
public:
  explicit PricingContainer(Tobrel* app);

  int init() override;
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
