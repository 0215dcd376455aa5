/*
 * Rounds numbers to whole units or two places and converts between seconds since 1970 and UTC
 * text. The double forms share one helper that works on a single-precision copy; the decimal forms
 * leave rounding to FXDecimal. The UTC texts differ only in the pattern given to one formatter.
 */
#include "TimeAndRounding.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <locale.h>

using namespace FX;
using FXExt::FXDecimal;

namespace {

// Integer part of r moved half a unit away from zero; never a negative zero.
double halfAwayFromZero(double x, float r) {
  // Single precision absorbs a binary error just below a half: 1.005 * 100 is 100.49999999999999,
  // which as a float is 100.5, so the result is 101 and twoDecimals gives 1.01. Adding 0.0 turns
  // the -0.0 left by -0.3 into 0.0.
  return std::trunc(x >= 0 ? r + 0.5 : r - 0.5) + 0.0;
}

FXString formatUtc(long t, const char* pattern) {
  const time_t seconds = t;
  struct tm broken;
  if (!gmtime_r(&seconds, &broken)) return FXString();
  char text[31];
  const size_t length = strftime(text, sizeof(text), pattern, &broken);
  return FXString(text, static_cast<FXint>(length));
}

}

double roundToInt(double x) { return halfAwayFromZero(x, static_cast<float>(x)); }

FXDecimal roundToInt(FXDecimal x) { return x.round(0); }

double twoDecimals(double x) {
  const double p = x * 100;
  return halfAwayFromZero(p, static_cast<float>(p)) / 100;
}

FXDecimal twoDecimals(FXDecimal x) { return x.round(2); }

// Always a point, whatever the program's numeric locale.
FXString TWODIGITS(double x) {
  static const locale_t plain = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  // uselocale affects the calling thread alone, and the previous locale must be back before the
  // return.
  const locale_t previous = uselocale(plain);
  char text[512];
  const int length = snprintf(text, sizeof(text), "%.2lf", twoDecimals(x));
  uselocale(previous);
  return FXString(text, length < 0 ? 0 : length);
}

FXString TWODIGITS(FXDecimal x) { return x.toString(); }

FXString utc(const long& t) { return formatUtc(t, "%Y-%m-%dT%H:%M:%S.000Z"); }

FXString utc_brief(const long& t) { return formatUtc(t, "%Y%m%d%H%M%S"); }

FXString date(const long& t) { return formatUtc(t, "%Y%m%d"); }

FXString dash_date(const long& t) { return formatUtc(t, "%Y-%m-%d"); }

long utc(const FXString& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  sscanf(text.text(), "%04d-%02d-%02dT%02d:%02d:%02d.000Z", &year, &month, &day, &hour, &minute, &second);
  struct tm broken = {};
  // struct tm counts years from 1900 and months from 0: 2024-03-05 is stored as 124, 2, 5.
  broken.tm_year = year - 1900;
  broken.tm_mon = month - 1;
  broken.tm_mday = day;
  broken.tm_hour = hour;
  broken.tm_min = minute;
  broken.tm_sec = second;
  return timegm(&broken);
}

long subtractMin(long t, int minutes) { return t - 60L * minutes; }

FXString localDashDate(int daysBack) {
  time_t now = time(nullptr);
  struct tm day;
  localtime_r(&now, &day);
  // Noon keeps a change of daylight saving time from moving the day.
  day.tm_hour = 12;
  day.tm_mday -= daysBack;
  // mktime normalises a day out of range: 1 March less one day is day 0, the last day of February.
  mktime(&day);
  return FXStringFormat("%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
}
