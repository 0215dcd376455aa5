#ifndef KORVANE_PLUGINCONTAINER_H
#define KORVANE_PLUGINCONTAINER_H

#include <fx.h>

namespace Korvane {
namespace Plugin {

// What a plug-in library's get_plugin returns.
class PluginContainer : public FX::FXObject {
public:
  ~PluginContainer() override {}
};

}
}

#endif
