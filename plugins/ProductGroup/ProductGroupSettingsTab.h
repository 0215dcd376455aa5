#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPSETTINGSTAB_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPSETTINGSTAB_H

#include "PluginContainer.h"

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace SettingsMenu {

// A tab of the group settings window, contributed by this or another
// plug-in. Every library that contributes one compiles this class itself;
// the group container's list owns the tabs.
class ProductGroupSettingsTab : public FX::FXObject {
public:
  // The contributing plug-in's container; not owned.
  PluginContainer* container;

  explicit ProductGroupSettingsTab(PluginContainer* container) : container(container) {}
  ~ProductGroupSettingsTab() override {}

  // Builds the tab's panel in `parent`; never null.
  virtual FX::FXWindow* create(FX::FXComposite* parent) = 0;
  virtual FX::FXString getName() const { return container->title; }
  virtual FX::FXIcon* getIcon16() const { return container->getIcon16(); }
};

}
}
}
}

#endif
