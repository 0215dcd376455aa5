/*
 * Checks rounding, number texts and the conversion between seconds since 1970 and UTC text. The
 * rounding tables hold inputs whose results show the detour through float. The time table is read
 * in both directions under several local zones, and the TimeZones fixture puts the TZ variable
 * back afterwards, since zone and locale belong to the whole process.
 */
#include "TimeAndRounding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using FXExt::FXDecimal;

namespace {

std::string str(const FX::FXString& value) { return value.text(); }

FXDecimal dec(const char* value) { return FXDecimal(FX::FXString(value), 4); }

struct DoubleCase {
  double input;
  double expected;
};

TEST(TimeAndRounding, RoundToIntGoesThroughSinglePrecision) {
  const DoubleCase cases[] = {
    {2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.5, 1},
    {16777217.0, 16777216.0},  // 2^24 + 1 has no float of its own
    {8388608.5, 8388608.0},    // the float nearest to 2^23 + 0.5 is 2^23
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(roundToInt(c.input), c.expected);
  }
  // Comparing with 0 would accept negative zero as well, so the sign bit is checked on its own.
  EXPECT_FALSE(std::signbit(roundToInt(-0.4)));
}

TEST(TimeAndRounding, TwoDecimalsGoesThroughSinglePrecision) {
  // Multiplied by 100, 1234567.891 is 123456789.1. Floats of that size are 8 apart, the nearest is
  // 123456792, and so 1234567.92 is expected. In the same way 100.49999999999999 becomes 100.5 as
  // a float, which lifts 1.005 to 1.01.
  const DoubleCase cases[] = {
    {1.005, 1.01}, {-2.345, -2.35}, {1234567.891, 1234567.92}, {2.344, 2.34}, {-0.004, 0},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_DOUBLE_EQ(twoDecimals(c.input), c.expected);
  }
}

TEST(TimeAndRounding, TwoDigitsText) {
  EXPECT_EQ(str(TWODIGITS(2.0)), "2.00");
  EXPECT_EQ(str(TWODIGITS(-0.004)), "0.00");
  EXPECT_EQ(str(TWODIGITS(1.005)), "1.01");
  EXPECT_EQ(str(TWODIGITS(-1234.5)), "-1234.50");
  // Decimals keep the digits they have: nothing is padded to two places or rounded.
  EXPECT_EQ(str(TWODIGITS(dec("1.5"))), "1.5");
  EXPECT_EQ(str(TWODIGITS(dec("2.345"))), "2.345");
}

TEST(TimeAndRounding, TwoDigitsKeepsThePointUnderACommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text behind the returned pointer.
  const std::string saved = previous ? previous : "C";
  // The second locale is tried only if the first is refused. When both are refused nothing has
  // changed, so skipping needs no restore.
  if (!std::setlocale(LC_NUMERIC, "hu_HU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string printed = str(TWODIGITS(2.5));
  // Restored before the check, so the comma locale does not reach later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(printed, "2.50");
}

TEST(TimeAndRounding, DecimalFormsRound) {
  EXPECT_EQ(str(roundToInt(dec("2.5")).toString()), "3");
  EXPECT_EQ(str(roundToInt(dec("-2.5")).toString()), "-3");
  EXPECT_EQ(str(twoDecimals(dec("-2.345")).toString()), "-2.35");
  EXPECT_EQ(str(twoDecimals(dec("1.005")).toString()), "1.01");
}

struct TimeCase {
  long t;
  const char* utc;
  const char* brief;
  const char* date;
  const char* dashDate;
};

const TimeCase TIMES[] = {
  {0, "1970-01-01T00:00:00.000Z", "19700101000000", "19700101", "1970-01-01"},
  {-1, "1969-12-31T23:59:59.000Z", "19691231235959", "19691231", "1969-12-31"},
  {1580515198, "2020-01-31T23:59:58.000Z", "20200131235958", "20200131", "2020-01-31"},
  {1711848600, "2024-03-31T01:30:00.000Z", "20240331013000", "20240331", "2024-03-31"},
  {1710055800, "2024-03-10T07:30:00.000Z", "20240310073000", "20240310", "2024-03-10"},
  {4102444799, "2099-12-31T23:59:59.000Z", "20991231235959", "20991231", "2099-12-31"},
};

// Runs each test under a set of local time zones, restoring the original one.
class TimeZones : public testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Kept apart from the text, because an unset TZ and an empty one mean different things to the
    // C library.
    hadZone = tz != nullptr;
    if (hadZone) savedZone = tz;
  }

  void TearDown() override {
    if (hadZone)
      setenv("TZ", savedZone.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library takes over a changed TZ here; setting the variable alone need not reach every
    // time function.
    tzset();
  }

  static void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  bool hadZone = false;
  std::string savedZone;
};

const char* const ZONES[] = {"UTC", "Europe/Budapest", "America/New_York"};

TEST_F(TimeZones, FormatsUtcWhateverTheLocalZone) {
  for (const char* zone : ZONES) {
    useZone(zone);
    for (const TimeCase& c : TIMES) {
      SCOPED_TRACE(std::string(zone) + " " + c.utc);
      EXPECT_EQ(str(utc(c.t)), c.utc);
      EXPECT_EQ(str(utc_brief(c.t)), c.brief);
      EXPECT_EQ(str(date(c.t)), c.date);
      EXPECT_EQ(str(dash_date(c.t)), c.dashDate);
    }
  }
}

// 2024-03-31T01:30Z is half an hour after Budapest's change to summer time,
// 2024-03-10T07:30Z half an hour after New York's.
TEST_F(TimeZones, ReadsUtcTextWhateverTheLocalZone) {
  for (const char* zone : ZONES) {
    useZone(zone);
    for (const TimeCase& c : TIMES) {
      SCOPED_TRACE(std::string(zone) + " " + c.utc);
      EXPECT_EQ(utc(FX::FXString(c.utc)), c.t);
    }
  }
}

TEST(TimeAndRounding, MissingFieldsOfUtcTextReadAsZero) {
  EXPECT_EQ(utc(FX::FXString("2024-03")), 1709164800);  // day 0: the last day of February
  EXPECT_EQ(utc(FX::FXString("2024-03-31T01:30")), 1711848600);
  EXPECT_EQ(utc(FX::FXString("2024-03-31T01:30:00")), 1711848600);
}

TEST(TimeAndRounding, SubtractMinutes) {
  // Three minutes are 180 seconds; a negative count moves the time forward.
  EXPECT_EQ(subtractMin(1711848600, 3), 1711848420);
  EXPECT_EQ(subtractMin(1711848600, -5), 1711848900);
  EXPECT_EQ(subtractMin(0, 0), 0);
}

}
