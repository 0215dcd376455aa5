#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPCONTAINER_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPCONTAINER_H

#include "FXManagedObjectListOf.h"
#include "PluginContainer.h"
#include "ProductGroupSettingsTab.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

// The product-group plug-in: a tree of groups and the memberships of
// products, services and suites. Other plug-ins find it by its metaclass
// and append their tabs of the group settings window to `settingsTabs`.
class ProductGroupContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(ProductGroupContainer)
public:
  // In the order of the settings window's tabs; owned.
  FX::FXManagedObjectListOf<SettingsMenu::ProductGroupSettingsTab> settingsTabs;

  explicit ProductGroupContainer(Tobrel* app);
  ~ProductGroupContainer() override;

  FX::FXIcon* getIcon16() override;
  // The modules and the tables.
  int init() override;

private:
  FX::FXIcon* icon;
};

}
}
}

#endif
