#include "RandomChars.h"

#include <cerrno>
#include <sys/random.h>

namespace FX {

FXString getRandomChars(FXint count) {
  FXString result;
  unsigned char pool[64];
  while (count > 0) {
    ssize_t got = getrandom(pool, sizeof pool, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FXString();
    }
    for (ssize_t i = 0; i < got && count > 0; ++i) {
      // 240 is the largest multiple of 24 that fits a byte: every letter stays equally likely.
      if (pool[i] >= 240) continue;
      result.append(static_cast<FXchar>('a' + pool[i] % 24));
      --count;
    }
  }
  return result;
}

}
