/*
 * Converts days between text, year-month-day and a running day number, so that days can be shifted
 * by plain arithmetic. dayNumber and fromDayNumber undo each other for real dates. Both count in
 * eras of 400 years, which have 146097 days, with years that begin in March.
 */
#include "CalendarDay.h"

#include <cstdio>

namespace Korvane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Does not check the characters; the caller has to know that they are digits.
int digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; i++) value = value * 10 + (text[i] - '0');
  return value;
}

// Whether the text begins with "dddd.dd.dd", as documents write their days.
bool writtenAsDocumentsWrite(const FX::FXString& text) {
  if (text.length() < 10) return false;
  const char* c = text.text();
  return isDigit(c[0]) && isDigit(c[1]) && isDigit(c[2]) && isDigit(c[3]) && c[4] == '.' && isDigit(c[5]) &&
         isDigit(c[6]) && c[7] == '.' && isDigit(c[8]) && isDigit(c[9]);
}

// Writes the value's last `count` digits at `at`.
void putDigits(char* at, int value, int count) {
  for (int i = count - 1; i >= 0; i--) {
    at[i] = char('0' + value % 10);
    value /= 10;
  }
}

}

bool CalendarDay::read(const FX::FXString& text, CalendarDay& into) {
  CalendarDay read = {0, 0, 0};
  // The usual form is read as the scan would read it, without the scan.
  if (writtenAsDocumentsWrite(text)) {
    // "2024.03.05" is read at offsets 0, 5 and 8; text after the tenth character is ignored.
    read = {digits(text.text(), 4), digits(text.text() + 5, 2), digits(text.text() + 8, 2)};
  } else if (sscanf(text.text(), "%4d.%2d.%2d", &read.year, &read.month, &read.day) != 3) {
    return false;
  }
  // The day is not checked against its month: 2024.02.31 is accepted, and dayNumber counts it as 2
  // March.
  if (read.month < 1 || read.month > 12 || read.day < 1 || read.day > 31) return false;
  into = read;
  return true;
}

// Years counted from March put the leap day last.
long CalendarDay::dayNumber() const {
  const long shifted = year - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are moved down first: -1 belongs to era -1,
  // not 0.
  const long era = (shifted >= 0 ? shifted : shifted - 399) / 400;
  const long yearOfEra = shifted - era * 400;
  const long monthFromMarch = (month + 9) % 12;
  // Gives the days before the month, as five months from March have 153: April (1) gives 31, May
  // (2) gives 61.
  const long dayOfYear = (153 * monthFromMarch + 2) / 5;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970.01.01 the era gives 584388 and the day of the era 135080, together 719468, so the
  // result is 0.
  return era * 146097 + dayOfEra - 719468 + (day - 1);
}

CalendarDay CalendarDay::fromDayNumber(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing: the last day of an era, 146096, becomes 145999 and
  // gives year 399, not 400.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  // Months 10 and 11 are January and February, which belong to the next calendar year, hence the 1
  // added below.
  const int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

FX::FXString CalendarDay::text() const {
  // The buffer fits exactly four, two and two digits; wider or negative values go to the
  // formatter.
  if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99)
    return FX::FXStringFormat("%04d.%02d.%02d", year, month, day);
  char made[10];
  putDigits(made, year, 4);
  made[4] = '.';
  putDigits(made + 5, month, 2);
  made[7] = '.';
  putDigits(made + 8, day, 2);
  // The buffer has no closing zero, so the length must be given.
  return FX::FXString(made, 10);
}

}
