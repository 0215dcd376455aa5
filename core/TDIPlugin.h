#ifndef KORVANE_TDIPLUGIN_H
#define KORVANE_TDIPLUGIN_H

#include "PluginModule.h"

namespace Korvane {

class KorvaneTDIWindow;

namespace Plugin {

// A hook on the OK and Cancel buttons of the tabbed document windows. Every
// module sees every such window and decides in its handlers whether the
// window concerns it; the results are not used.
class TDIPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(TDIPlugin)
public:
  explicit TDIPlugin(PluginContainer* container);

  // Orders the hooks of one window: 100.
  virtual int getWeight(KorvaneTDIWindow* window) const;
  // Not asked by the host.
  virtual bool isWindowSupported(KorvaneTDIWindow* window) const;
  virtual bool onOkClicked(KorvaneTDIWindow* window) const;
  virtual bool onCancelClicked(KorvaneTDIWindow* window) const;
};

}
}

#endif
