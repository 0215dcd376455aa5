/*
 * Checks which day counts as today, either one fixed by a test or the system's own, and how days
 * are counted from it. The cases set the clock through static calls and compare its answers as
 * year.month.day text. A fixed day is shared by the whole process, so the fixture returns to the
 * system clock after each test.
 */
#include "DocumentClock.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using Korvane::DocumentClock;
using KorvaneTest::str;

namespace {

class DocumentClockTest : public ::testing::Test {
protected:
  void TearDown() override { DocumentClock::followSystemClock(); }
};

TEST_F(DocumentClockTest, AFixedDayCountsAcrossMonthsYearsAndLeapDays) {
  DocumentClock::fixToday(2024, 2, 28);
  EXPECT_EQ("2024.02.28", str(DocumentClock::today()));
  EXPECT_EQ("2024.02.29", str(DocumentClock::daysFromToday(1)));
  EXPECT_EQ("2024.03.01", str(DocumentClock::daysFromToday(2)));
  // February 28 is the 59th day of the year, so going back 59 days lands on the last day of the
  // year before.
  EXPECT_EQ("2023.12.31", str(DocumentClock::daysFromToday(-59)));
  DocumentClock::fixToday(2023, 10, 28);
  // Across the change of daylight saving time the day still moves by one.
  EXPECT_EQ("2023.10.30", str(DocumentClock::daysFromToday(2)));
}

// Asked again and again within one minute, the clock still answers every
// change of the fixed day and every count of days at once.
TEST_F(DocumentClockTest, EachAnswerFollowsTheDayAndTheCountAskedFor) {
  struct Case {
    int year, month, day, days;
    const char* today;
    const char* counted;
  } cases[] = {
    {2024, 3, 15, 8, "2024.03.15", "2024.03.23"},
    {2024, 3, 15, 8, "2024.03.15", "2024.03.23"},
    {2024, 3, 15, 0, "2024.03.15", "2024.03.15"},
    {2024, 3, 15, -15, "2024.03.15", "2024.02.29"},
    {2024, 3, 16, -15, "2024.03.16", "2024.03.01"},
    {2024, 12, 31, 1, "2024.12.31", "2025.01.01"},
    {2024, 12, 31, 8, "2024.12.31", "2025.01.08"},
  };
  for (const Case& c : cases) {
    DocumentClock::fixToday(c.year, c.month, c.day);
    // The count is asked before and after today(), so an answer remembered for one number of days
    // and given for another would show up here.
    EXPECT_EQ(c.counted, str(DocumentClock::daysFromToday(c.days))) << c.today << " " << c.days;
    EXPECT_EQ(c.today, str(DocumentClock::today())) << c.today << " " << c.days;
    EXPECT_EQ(c.counted, str(DocumentClock::daysFromToday(c.days))) << c.today << " " << c.days;
  }
}

TEST_F(DocumentClockTest, WithoutAFixedDayTodayIsTheSystemsLocalDate) {
  DocumentClock::fixToday(2001, 1, 1);
  DocumentClock::followSystemClock();
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char expected[16];
  strftime(expected, sizeof expected, "%Y.%m.%d", &local);
  EXPECT_EQ(expected, str(DocumentClock::today()));
}

}
