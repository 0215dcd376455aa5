#include "CalendarDay.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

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
    ASSERT_LT(str(previous), str(text));
    previous = text;
  }
}

TEST(CalendarDayTest, OnlyThreeNumbersWithAMonthAndADayInRangeRead) {
  const char* refused[] = {"", "2024-03-15", "2024.13.01", "2024.00.10", "2024.03.00", "2024.03.32", "2024.03"};
  for (const char* text : refused) {
    CalendarDay day = {1, 2, 3};
    EXPECT_FALSE(CalendarDay::read(text, day)) << text;
    EXPECT_EQ(1, day.year) << text;
  }
}

}
