#ifndef FXEXT_FXARRAYCOPY_H
#define FXEXT_FXARRAYCOPY_H

#include <fx.h>

namespace FXExt {

// FOX's copy of an array hands the C library a null source when there is
// nothing to copy; this copies only what is there.
template <class TYPE> void assignArray(FX::FXArray<TYPE>& to, const FX::FXArray<TYPE>& from) {
  if (from.no() == 0) to.clear();
  else to = from;
}

}

#endif
