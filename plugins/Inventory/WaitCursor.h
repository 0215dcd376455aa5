#ifndef KORVANE_PLUGIN_INVENTORY_WAITCURSOR_H
#define KORVANE_PLUGIN_INVENTORY_WAITCURSOR_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace Inventory {

// The wait cursor for the life of a step.
class WaitCursor {
  FX::FXApp* app;

public:
  explicit WaitCursor(FX::FXApp* app) : app(app) { app->beginWaitCursor(); }
  ~WaitCursor() { app->endWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}
}
}

#endif
