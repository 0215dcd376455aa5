#ifndef FXEXT_FXSCREENFIT_H
#define FXEXT_FXSCREENFIT_H

#include <fx.h>

namespace FXExt {

// Room left around a top window for the window manager's frame and title bar.
const FXint SCREEN_FRAME_ALLOWANCE = 8;
const FXint SCREEN_TITLE_ALLOWANCE = 32;

// Shrinks and moves the (not yet shown) top window so that it lies whole on
// the screen with room for its frame and title bar; a window that fits is
// left as it is.
void fitOnScreen(FX::FXTopWindow* window);

// The text as `font` draws it within `width` x `height` pixels: lines wider
// than that are broken between words (a word wider than the width between
// its characters), and the lines below the height give way to one "...".
FX::FXString fitText(const FX::FXString& text, FX::FXFont* font, FXint width, FXint height);

}

#endif
