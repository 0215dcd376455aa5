/*
 * Claims the clipboard under four types and later hands out the kept text in the one requested;
 * offer has to succeed before answer is of use, since answer matches the request against the types
 * that offer registered.
 */
#include "FXClipboardText.h"

#include <FXUTF16Codec.h>

namespace FXExt {

bool FXClipboardText::offer(FX::FXWindow* window, const FX::FXString& offered) {
  // Asked of the display itself: the toolkit's own copies belong to the first display it met.
  types[0] = FX::FXWindow::stringType;
  types[1] = window->getApp()->registerDragType("text/plain");
  types[2] = window->getApp()->registerDragType("UTF8_STRING");
  types[3] = window->getApp()->registerDragType("text/utf16");
  if (!window->acquireClipboard(types, ARRAYNUMBER(types))) return false;
  // A refused claim leaves the earlier text in place.
  text = offered;
  return true;
}

bool FXClipboardText::answer(FX::FXWindow* window, const FX::FXEvent* event, const FX::FXTextCodec& narrow) const {
  if (!event) return false;
  // FXString already holds UTF-8, so this form needs no codec.
  if (event->target == types[2]) {
    window->setDNDData(FX::FROM_CLIPBOARD, event->target, text);
  } else if (event->target == types[0] || event->target == types[1]) {
    window->setDNDData(FX::FROM_CLIPBOARD, event->target, narrow.utf2mb(text));
  } else if (event->target == types[3]) {
    FX::FXUTF16LECodec wide;
    window->setDNDData(FX::FROM_CLIPBOARD, event->target, wide.utf2mb(text));
  } else {
    return false;
  }
  return true;
}

}
