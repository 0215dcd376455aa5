#ifndef KORVANE_LOADIMAGE_H
#define KORVANE_LOADIMAGE_H

#include <fx.h>

namespace Korvane {

// A new image read from the file by the reader its extension names (any
// letter case), created on the display; null for an unknown extension, a
// file that cannot be opened or contents that cannot be read. The caller owns
// the image.
FX::FXImage* loadImage(FX::FXApp* app, const FX::FXString& path);

}

#endif
