#ifndef FXEXT_FXWAITCURSOR_H
#define FXEXT_FXWAITCURSOR_H

#include <fx.h>

namespace FXExt {

// The application's wait cursor for the life of a step.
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
