#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHCONTAINER_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

// The monthly PTGSZLAH form export, from the tools menu.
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
