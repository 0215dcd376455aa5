#ifndef KORVANE_PLUGIN_WEBSHOP_CHECKTHREAD_H
#define KORVANE_PLUGIN_WEBSHOP_CHECKTHREAD_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

class SteppingTokenSession;

// The order poll: one check of the shop, its answer (1 new orders, 0 none)
// in the signal's data word, then the signal. It touches neither the
// database nor a window: the time of the last download comes with `start`.
class CheckThread : public FX::FXThread {
public:
  CheckThread(FX::FXGUISignal* signal, SteppingTokenSession* session);
  ~CheckThread() override;

  // Starts a poll for orders newer than `since`, after the one before has been joined.
  bool start(const FX::FXString& since);
  // Waits for a started poll to end; nothing without one.
  void finish();
  FX::FXint run() override;

private:
  bool started;
  FX::FXGUISignal* signal;
  SteppingTokenSession* session;
  FX::FXString since;
};

}
}
}

#endif
