#ifndef FXUNMAPPEDSCOPE_H
#define FXUNMAPPEDSCOPE_H

#include <fx.h>

namespace FXExt {

// Keeps a window's X window unmapped from the first hold() to the end of the
// scope, leaving the toolkit's own state (shown, focus, layout) alone.
// Making, hiding or destroying many children of an unmapped window costs the
// X server one revalidation at the end instead of one per child.
class FXUnmappedScope {
public:
  explicit FXUnmappedScope(FX::FXWindow* window) : window(window) {}
  ~FXUnmappedScope();
  FXUnmappedScope(const FXUnmappedScope&) = delete;
  FXUnmappedScope& operator=(const FXUnmappedScope&) = delete;

  void hold();

private:
  FX::FXWindow* window;
  bool held = false;
  bool wasMapped = false;
};

}

#endif
