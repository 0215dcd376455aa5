#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATACONTAINER_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATACONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

// The item-data plug-in: values recorded on document lines of chosen
// catalogue items, once per line or once per unit. It owns every entry
// kind in the registry, also those other plug-ins appended.
class ItemDataContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(ItemDataContainer)
public:
  explicit ItemDataContainer(Tobrel* app);
  ~ItemDataContainer() override;

  // The modules, the three entry kinds and the tables.
  int init() override;
  // The variables' dialog; an accepted one is saved as one unit, and a
  // failed save says so and opens the dialog again with the edits.
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
