#ifndef FXEXT_FXCLIPBOARDTEXT_H
#define FXEXT_FXCLIPBOARDTEXT_H

#include <fx.h>
#include <FXTextCodec.h>

namespace FXExt {

// A text a window offers on the clipboard as string, plain text, UTF-8 and
// UTF-16 LE; the string and plain-text forms go through the window's codec.
class FXClipboardText {
public:
  // Takes the clipboard for `window`; the text is kept when that succeeds.
  bool offer(FX::FXWindow* window, const FX::FXString& text);
  // Answers a clipboard request of `window` in the type asked for; false
  // for a type not offered.
  bool answer(FX::FXWindow* window, const FX::FXEvent* event, const FX::FXTextCodec& narrow) const;
  void clear() { text = FX::FXString(); }
  const FX::FXString& getText() const { return text; }

private:
  FX::FXDragType types[4] = {0, 0, 0, 0};
  FX::FXString text;
};

}

#endif
