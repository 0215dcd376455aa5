#include "FXCheckedFileStream.h"

namespace FXExt {

FX::FXuval FXCheckedFileStream::writeBuffer(FX::FXuval count) {
  for (;;) {
    const FX::FXival pending = wrptr - rdptr;
    const FX::FXuval room = FX::FXFileStream::writeBuffer(count);
    const FX::FXival left = wrptr - rdptr;
    if (left == 0) return room;
    // A short write leaves the rest for the next round; no progress at all is a failure.
    if (left == pending) {
      setError(FX::FXStreamFull);
      return room;
    }
  }
}

}
