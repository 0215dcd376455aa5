#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPCONTAINER_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {

// Named groups of partners, ticked on a page of the partner editor.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  FX::FXIcon* icon;

  explicit Container(Tobrel* app);
  ~Container() override;

  FX::FXIcon* getIcon16() override;
  // The page module, then the two tables when the database lacks them.
  int init() override;
};

}
}
}

#endif
