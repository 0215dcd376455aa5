#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCECONTAINER_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCECONTAINER_H

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Allowance {

// Discount rules ("Kedvezmények") by product group, partner group and date,
// and the item price provider that applies them to document lines.
class AllowanceContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(AllowanceContainer)
public:
  explicit AllowanceContainer(Tobrel* app);

  // The application's shared icon, not owned.
  FX::FXIcon* getIcon16() override;
  // The tables, then the menu entry and the price provider.
  int init() override;
};

// "Kedvezmények" in the settings menu: another window at every command.
class AllowanceModule : public SettingsPlugin {
  FXDECLARE_ABSTRACT(AllowanceModule)
public:
  explicit AllowanceModule(AllowanceContainer* container);
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
