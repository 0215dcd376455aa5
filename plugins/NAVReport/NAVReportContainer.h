#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTCONTAINER_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The audit-data export for the tax authority, from the tools menu.
class Container : public IconPluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  explicit Container(Tobrel* app);

  int init() override;
};

}
}
}

#endif
