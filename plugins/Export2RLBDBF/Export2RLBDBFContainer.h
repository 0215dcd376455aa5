#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFCONTAINER_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_EXPORT2RLBDBFCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

// The DBF export for the RLB accounting program, from the tools menu.
class Export2RLBDBFContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(Export2RLBDBFContainer)
public:
  explicit Export2RLBDBFContainer(Tobrel* app);

  int init() override;
};

}
}
}

#endif
