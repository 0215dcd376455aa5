#ifndef KORVANE_DOCUMENTCLOCK_H
#define KORVANE_DOCUMENTCLOCK_H

#include <fx.h>

namespace Korvane {

// Today's local date as documents write it ("%04d.%02d.%02d"). It follows
// the system clock unless a day has been fixed.
class DocumentClock {
public:
  static FX::FXString today();
  // The date `days` days after today (before it for a negative count).
  static FX::FXString daysFromToday(int days);

  static void fixToday(int year, int month, int day);
  static void followSystemClock();
};

}

#endif
