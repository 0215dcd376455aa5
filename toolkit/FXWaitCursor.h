#ifndef FXWAITCURSOR_H
#define FXWAITCURSOR_H

#include <fx.h>

namespace FXExt {

// The wait cursor for the life of a step.
class FXWaitCursor {
  FX::FXApp* app;

public:
  explicit FXWaitCursor(FX::FXApp* app) : app(app) { app->beginWaitCursor(); }
  ~FXWaitCursor() { app->endWaitCursor(); }
  FXWaitCursor(const FXWaitCursor&) = delete;
  FXWaitCursor& operator=(const FXWaitCursor&) = delete;
};

}

#endif
