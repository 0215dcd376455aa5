#ifndef KORVANE_PLUGINMODULE_H
#define KORVANE_PLUGINMODULE_H

#include <fx.h>

namespace Korvane {
namespace Plugin {

class PluginContainer;

// One extension of a plug-in: an object of one of the module kinds, created
// by the plug-in and owned by its container. The host tells the kinds apart
// by their toolkit registration.
class PluginModule : public FX::FXObject {
public:
  PluginContainer* container;

  explicit PluginModule(PluginContainer* container);
  // Not called by the host.
  virtual int init();
  ~PluginModule() override;
};

// The visitor of a module walk: a negative answer stops the walk.
class PluginModuleEnumerator {
public:
  virtual int enumerate(PluginModule* module) = 0;
  virtual ~PluginModuleEnumerator();
};

}
}

#endif
