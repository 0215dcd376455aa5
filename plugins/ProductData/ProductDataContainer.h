#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATACONTAINER_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATACONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace ProductData {

// The product-data plug-in: variables attached to product groups, with the
// values recorded for products, services and suites.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  explicit Container(Tobrel* app);

  // The tab of the group settings window, when an enabled group plug-in is
  // there; the modules; the tables.
  int init() override;
  // The variables' dialog "Változók karbantartása".
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
