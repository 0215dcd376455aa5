#include "DocumentClock.h"

#include "CalendarDay.h"

#include <atomic>
#include <ctime>

namespace Korvane {

namespace {

// Noon of the fixed day as local time, or 0 when the system clock counts.
std::atomic<long long> fixedNoon(0);

FX::FXString dateText(const struct tm& day) {
  return CalendarDay{day.tm_year + 1900, day.tm_mon + 1, day.tm_mday}.text();
}

}

FX::FXString DocumentClock::today() { return daysFromToday(0); }

FX::FXString DocumentClock::daysFromToday(int days) {
  const long long fixed = fixedNoon.load();
  const time_t now = fixed ? time_t(fixed) : time(nullptr);
  struct tm day;
  localtime_r(&now, &day);
  if (days == 0) return dateText(day);
  // Counted on the calendar, as the local clock's noon would roll over.
  const CalendarDay today = {day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
  return CalendarDay::fromDayNumber(today.dayNumber() + days).text();
}

void DocumentClock::fixToday(int year, int month, int day) {
  struct tm noon = {};
  noon.tm_year = year - 1900;
  noon.tm_mon = month - 1;
  noon.tm_mday = day;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  fixedNoon.store(mktime(&noon));
}

void DocumentClock::followSystemClock() { fixedNoon.store(0); }

}
