/*
 * Checks the conversions of a calendar day between text, its three fields and a running day
 * number. Day numbers are tested by differences and by a round trip over a long range, while
 * reading and writing are compared with what sscanf and a printf-style format make of the same
 * values.
 */
#include "CalendarDay.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using Korvane::CalendarDay;
using KorvaneTest::str;

namespace {

long daysBetween(const char* from, const char* to) {
  CalendarDay first, second;
  EXPECT_TRUE(CalendarDay::read(from, first)) << from;
  EXPECT_TRUE(CalendarDay::read(to, second)) << to;
  return second.dayNumber() - first.dayNumber();
}

TEST(CalendarDayTest, DaysAreCountedAcrossMonthsYearsAndLeapDays) {
  const struct {
    const char* from;
    const char* to;
    long days;
  } cases[] = {
    {"2024.02.28", "2024.03.01", 2},
    {"2023.02.28", "2023.03.01", 1},
    {"2000.02.28", "2000.03.01", 2},
    {"1900.02.28", "1900.03.01", 1},
    {"2023.12.31", "2024.01.01", 1},
    {"2013.01.01", "2013.01.09", 8},
    {"2024.04.31", "2024.05.01", 0},
  };
  // The fourth pair holds the century rule: 1900 has no leap day, though 2000 has. The last shows
  // that April 31 is readable, since days up to 31 pass for any month, and that it falls on the
  // same number as May 1.
  for (const auto& c : cases) EXPECT_EQ(c.days, daysBetween(c.from, c.to)) << c.from << " " << c.to;
  CalendarDay epoch;
  ASSERT_TRUE(CalendarDay::read("1970.01.01", epoch));
  EXPECT_EQ(0, epoch.dayNumber());
}

TEST(CalendarDayTest, EveryDayNumberGivesItsDayBack) {
  CalendarDay first;
  ASSERT_TRUE(CalendarDay::read("1900.01.01", first));
  FX::FXString previous;
  for (long number = first.dayNumber(); number < first.dayNumber() + 50000; number++) {
    const FX::FXString text = CalendarDay::fromDayNumber(number).text();
    CalendarDay again;
    ASSERT_TRUE(CalendarDay::read(text, again)) << str(text);
    ASSERT_EQ(number, again.dayNumber()) << str(text);
    // The fields are zero-padded with the year first, so text order is date order. The 50000 days
    // from 1900 on stay within four-digit years.
    ASSERT_LT(str(previous), str(text));
    previous = text;
  }
}

TEST(CalendarDayTest, OnlyThreeNumbersWithAMonthAndADayInRangeRead) {
  const char* refused[] = {"", "2024-03-15", "2024.13.01", "2024.00.10", "2024.03.00", "2024.03.32", "2024.03"};
  for (const char* text : refused) {
    // Starts with known values so that a refused text can be seen to leave the day untouched.
    CalendarDay day = {1, 2, 3};
    EXPECT_FALSE(CalendarDay::read(text, day)) << text;
    EXPECT_EQ(1, day.year) << text;
  }
}

// Days as documents write them are read and written without the scanner and
// the formatter: they must come out as those make them.
TEST(CalendarDayTest, DaysReadAndWriteAsTheScannerAndTheFormatterMakeThem) {
  const char* texts[] = {"2024.03.15", "2024.03.15 12:00", "9999.12.31", "0099.01.01", "0000.01.01", "2024.00.15",
                         "2024.13.15", "2024.03.40", " 2024.03.15", "+024.03.15", "2024.3.15", "2024.03.1",
                         "2024.03.1x", "20240.03.15", "2024-03-15"};
  for (const char* text : texts) {
    CalendarDay scanned = {0, 0, 0};
    // The widths decide the odd cases: "20240.03.15" fails because a digit stands where the dot is
    // due, "2024.03.1x" reads as day 1, leading blanks are skipped, and the plus sign uses up one
    // of the year's four places.
    const bool read = sscanf(text, "%4d.%2d.%2d", &scanned.year, &scanned.month, &scanned.day) == 3 &&
                      scanned.month >= 1 && scanned.month <= 12 && scanned.day >= 1 && scanned.day <= 31;
    CalendarDay day = {1, 2, 3};
    EXPECT_EQ(read, CalendarDay::read(text, day)) << text;
    if (read) {
      EXPECT_EQ(scanned.year, day.year) << text;
      EXPECT_EQ(scanned.month, day.month) << text;
      EXPECT_EQ(scanned.day, day.day) << text;
    }
  }
  const CalendarDay days[] = {{2024, 3, 15}, {1, 1, 1}, {9999, 12, 31}, {0, 0, 0}, {10000, 1, 1}, {-5, 1, 1},
                              {2024, 100, 1}, {2024, 1, -1}};
  for (const CalendarDay& day : days) {
    // The widths are minimums: the year 10000 keeps five digits, and -5 becomes "-005".
    EXPECT_EQ(str(FX::FXStringFormat("%04d.%02d.%02d", day.year, day.month, day.day)), str(day.text())) << day.year;
  }
}

}
