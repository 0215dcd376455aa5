#ifndef FXEXT_UTF8TEXT_H
#define FXEXT_UTF8TEXT_H

#include <fx.h>

namespace FXExt {

// The characters of `text` that form UTF-8 (no overlong form, no surrogate,
// nothing above U+10FFFF); every other byte and every NUL is left out.
FX::FXString validUtf8(const FX::FXString& text);

}

#endif
