#ifndef KORVANE_PLUGIN_NAVINVOICE_TIMERTHREAD_H
#define KORVANE_PLUGIN_NAVINVOICE_TIMERTHREAD_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

class Container;

// The worker of the background passes: one pass per start, handed back to
// the GUI thread when it ends.
class TimerThread : public FX::FXThread {
public:
  enum Pass { RESEND, POLL, SUBMIT };

  explicit TimerThread(Container* container) : container(container), pass(RESEND) {}

  Container* container;
  // What the next start does; set on the GUI thread before each start.
  Pass pass;

  FX::FXint run() override;
};

}
}
}

#endif
