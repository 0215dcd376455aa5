#ifndef KORVANE_CALENDARDAY_H
#define KORVANE_CALENDARDAY_H

#include <fx.h>

namespace Korvane {

// A day of the calendar, as documents write it: "%04d.%02d.%02d".
struct CalendarDay {
  int year;
  int month;
  int day;

  // Reads three numbers "%4d.%2d.%2d" with a month of 1 to 12 and a day of 1 to 31.
  static bool read(const FX::FXString& text, CalendarDay& into);
  static CalendarDay fromDayNumber(long days);

  // Days since 1970.01.01; a day past the month's end rolls into the next month.
  long dayNumber() const;
  FX::FXString text() const;
};

}

#endif
