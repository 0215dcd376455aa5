#include "CalendarDay.h"

#include <cstdio>

namespace Korvane {

bool CalendarDay::read(const FX::FXString& text, CalendarDay& into) {
  CalendarDay read = {0, 0, 0};
  if (sscanf(text.text(), "%4d.%2d.%2d", &read.year, &read.month, &read.day) != 3) return false;
  if (read.month < 1 || read.month > 12 || read.day < 1 || read.day > 31) return false;
  into = read;
  return true;
}

// Years counted from March put the leap day last.
long CalendarDay::dayNumber() const {
  const long shifted = year - (month <= 2 ? 1 : 0);
  const long era = (shifted >= 0 ? shifted : shifted - 399) / 400;
  const long yearOfEra = shifted - era * 400;
  const long monthFromMarch = (month + 9) % 12;
  const long dayOfYear = (153 * monthFromMarch + 2) / 5;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + (day - 1);
}

CalendarDay CalendarDay::fromDayNumber(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

FX::FXString CalendarDay::text() const { return FX::FXStringFormat("%04d.%02d.%02d", year, month, day); }

}
