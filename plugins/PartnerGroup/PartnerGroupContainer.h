#ifndef KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPCONTAINER_H
#define KORVANE_PLUGIN_PARTNERGROUP_PARTNERGROUPCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {

// Named groups of partners, ticked on a page of the partner editor.
class Container : public IconPluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  explicit Container(Tobrel* app);

  // The page module, then the two tables when the database lacks them.
  int init() override;
};

}
}
}

#endif
