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

// The local date of one minute of the clock, and the last date counted from
// it. Zones are offset by whole minutes, so local midnight falls between two
// minutes and the date holds for the whole minute.
struct DayOfMinute {
  long long fixed = 0;
  long long minute = -1;
  CalendarDay today = {0, 0, 0};
  FX::FXString todayText;
  int days = 0;
  FX::FXString daysText;
};

DayOfMinute& dayNow() {
  thread_local DayOfMinute day;
  const long long fixed = fixedNoon.load();
  const time_t now = fixed ? time_t(fixed) : time(nullptr);
  const long long seconds = (long long)(now);
  const long long minute = seconds >= 0 ? seconds / 60 : -((59 - seconds) / 60);
  if (day.fixed == fixed && day.minute == minute) return day;
  struct tm local;
  localtime_r(&now, &local);
  day.fixed = fixed;
  day.minute = minute;
  day.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  day.todayText = dateText(local);
  day.days = 0;
  day.daysText = day.todayText;
  return day;
}

}

FX::FXString DocumentClock::today() { return dayNow().todayText; }

FX::FXString DocumentClock::daysFromToday(int days) {
  DayOfMinute& day = dayNow();
  if (days != day.days) {
    // Counted on the calendar, as the local clock's noon would roll over.
    day.daysText = CalendarDay::fromDayNumber(day.today.dayNumber() + days).text();
    day.days = days;
  }
  return day.daysText;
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
