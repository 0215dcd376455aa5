#ifndef FXUNMAPPEDSCOPE_H
#define FXUNMAPPEDSCOPE_H

#include <fx.h>

namespace FXExt {

// Keeps a window's X window unmapped for the scope and maps it again at the
// end, leaving the toolkit's own state (shown, focus, layout) alone. Making,
// moving or destroying many children of an unmapped window costs the X
// server one revalidation at the end instead of one per child.
class FXUnmappedScope {
public:
  explicit FXUnmappedScope(FX::FXWindow* window);
  ~FXUnmappedScope();
  FXUnmappedScope(const FXUnmappedScope&) = delete;
  FXUnmappedScope& operator=(const FXUnmappedScope&) = delete;

private:
  FX::FXWindow* window;
  bool wasMapped = false;
};

}

#endif
