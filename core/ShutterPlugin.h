#ifndef KORVANE_SHUTTERPLUGIN_H
#define KORVANE_SHUTTERPLUGIN_H

#include "PluginModule.h"

namespace Korvane {
namespace Plugin {

// A page of a shutter; no host code walks this kind.
class ShutterPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(ShutterPlugin)
public:
  explicit ShutterPlugin(PluginContainer* container);

  // The container's title.
  virtual FX::FXString getName() const;
  // The container's 16-pixel icon.
  virtual FX::FXIcon* getIcon16() const;
  virtual void createShutterItem(FX::FXShutter* shutter) = 0;
};

}
}

#endif
