#ifndef KORVANE_TDIPLUGINPROXY_H
#define KORVANE_TDIPLUGINPROXY_H

namespace Korvane {

class KorvaneTDIWindow;
class Tobrel;

namespace Plugin {

// The hook registry of the tabbed windows' OK and Cancel buttons. It keeps
// nothing between presses: every press walks the enabled plug-ins' TDI
// modules afresh and runs them in ascending weight (equal weights in walk
// order).
class TDIPluginProxy {
public:
  Tobrel* application;

  explicit TDIPluginProxy(Tobrel* application);
  virtual ~TDIPluginProxy();

  // Both answer the number of modules called.
  int onOkClicked(KorvaneTDIWindow* window);
  int onCancelClicked(KorvaneTDIWindow* window);

private:
  int runHooks(KorvaneTDIWindow* window, bool ok);
};

}
}

#endif
