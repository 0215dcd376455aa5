/*
 * Unmaps a window directly in the X server and maps it again at the end, but only if it was mapped
 * before.
 */
#include "FXUnmappedScope.h"

#include <X11/Xlib.h>

namespace FXExt {

void FXUnmappedScope::hold() {
  if (held) return;
  // Set ahead of the checks, so the first call decides even when it finds nothing to unmap.
  held = true;
  if (!window->id()) return;
  Display* display = static_cast<Display*>(window->getApp()->getDisplay());
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window->id(), &attributes) || attributes.map_state == IsUnmapped) return;
  wasMapped = true;
  XUnmapWindow(display, window->id());
}

FXUnmappedScope::~FXUnmappedScope() {
  if (wasMapped) XMapWindow(static_cast<Display*>(window->getApp()->getDisplay()), window->id());
}

}
