#ifndef FX_RANDOMCHARS_H
#define FX_RANDOMCHARS_H

#include <fx.h>

namespace FX {

// A text of count lower-case letters "a" to "x" drawn from the system's random
// source; empty for a count of 0 or less, or when the source cannot be read.
FXString getRandomChars(FXint count);

}

#endif
