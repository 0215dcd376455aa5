#ifndef KORVANE_PLUGINMENUITEMENUMERATOR_H
#define KORVANE_PLUGINMENUITEMENUMERATOR_H

#include "PluginModule.h"

namespace Korvane {

class Tobrel;

namespace Plugin {

class MenuItemPlugin;

// Collects the displayable menu modules of one walk in ascending Hungarian
// order of their menu names (equal names in walk order) and puts them into
// a menu.
class PluginMenuItemEnumerator : public PluginModuleEnumerator {
public:
  FX::FXObjectListOf<MenuItemPlugin> items;
  Tobrel* app;
  void* context;

  PluginMenuItemEnumerator(Tobrel* app, void* context);
  ~PluginMenuItemEnumerator() override;

  // Always 1: the walk visits every module.
  int enumerate(PluginModule* module) override;
  // Nothing when no module was collected.
  void appendMenuItems(FX::FXMenuPane* pane, bool separatorFirst);
  // A cascade `label` in `pane` with the collected modules in a new pane
  // owned by `owner`; nothing when no module was collected.
  void createSubMenuItems(FX::FXWindow* owner, FX::FXMenuPane* pane, const FX::FXString& label);
};

}
}

#endif
