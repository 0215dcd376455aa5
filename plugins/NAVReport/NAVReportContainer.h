#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTCONTAINER_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The audit-data export for the tax authority, from the tools menu.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  explicit Container(Tobrel* app);
  ~Container() override;

  FX::FXIcon* getIcon16() override;
  int init() override;

private:
  FX::FXIcon* icon;
};

}
}
}

#endif
