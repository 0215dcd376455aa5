#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHCONTAINER_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

// The monthly PTGSZLAH form export, from the tools menu.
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
