/*
 * Pins down FXDecimal, which holds a number as a mantissa times a power of ten, beside a precision
 * and a flag for having no value. Tables of cases drive parsing, normalising, arithmetic,
 * comparison and rounding, and check the held fields as well as the printed text, since equal
 * values can differ in precision or flag. The helpers dec() and text() turn strings into decimals
 * and back. Faults do not throw: they give zero flagged as without value and a warning on stderr,
 * which the fault tests capture.
 */
#include "FXDecimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>

using FXExt::FXDecimal;

namespace {

// The characters belong to a temporary string, so they are copied into the std::string before it
// is destroyed.
std::string text(const FXDecimal& value) { return value.toString().text(); }

// The precision is a starting value that longer input raises: "0.125" read with precision 2 ends
// up with 3.
FXDecimal dec(const char* value, char precision = 4) { return FXDecimal(FX::FXString(value), precision); }

TEST(FXDecimal, DefaultConstructedHasNoValue) {
  const FXDecimal none;
  EXPECT_EQ(none.mantissa, 0);
  EXPECT_EQ(none.exponent, 0);
  EXPECT_EQ(none.precision, 2);
  EXPECT_EQ(none.noValue, 1);
  // Empty text and an explicit zero both count as values; only the default constructor sets the
  // flag.
  EXPECT_EQ(dec("").noValue, 0);
  EXPECT_EQ(FXDecimal(0, 0, 4).noValue, 0);
}

// The last three fields are what the object must hold after parsing. Trailing zeros move from the
// mantissa into the exponent, so "1200" is held as 12 with exponent 2.
struct ParseCase {
  const char* input;
  char precision;
  const char* printed;
  long long mantissa;
  int exponent;
  int resultPrecision;
};

// GoogleTest finds this by argument lookup, so it must share the type's namespace; failures then
// show the input instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class FXDecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(FXDecimalParse, ReadsTextRightToLeft) {
  const ParseCase& c = GetParam();
  const FXDecimal value = dec(c.input, c.precision);
  EXPECT_EQ(text(value), c.printed);
  EXPECT_EQ(value.mantissa, c.mantissa);
  EXPECT_EQ(value.exponent, c.exponent);
  EXPECT_EQ(value.precision, c.resultPrecision);
  EXPECT_EQ(value.noValue, 0);
}

// Reading goes from the right. Spaces between digits are skipped, and other foreign characters
// drop the digits read so far but keep the place reached: in "12,5" the 5 is lost and the 2 still
// counts tens, giving 120. A minus negates what lies to its right, so "5-3" is 50 - 3 = 47.
// Decimals are counted as characters after the leftmost point: "1.5 " has two, giving 0.15, and
// "1.2.3" has three, giving 0.123.
INSTANTIATE_TEST_SUITE_P(Texts, FXDecimalParse, testing::Values(
  ParseCase{"1 234.50", 2, "1234.5", 12345, -1, 2},
  ParseCase{"0.125", 2, "0.125", 125, -3, 3},
  ParseCase{"1200", 4, "1200", 12, 2, 4},
  ParseCase{"-0.5", 4, "-0.5", -5, -1, 4},
  ParseCase{"1 000 000", 4, "1000000", 1, 6, 4},
  ParseCase{"12,5", 4, "120", 12, 1, 4},
  ParseCase{"+5", 4, "0", 0, 0, 4},
  ParseCase{"", 4, "0", 0, 0, 4},
  ParseCase{"1.5 ", 2, "0.15", 15, -2, 2},
  ParseCase{"1.2.3", 2, "0.123", 123, -3, 3},
  ParseCase{"5-3", 4, "47", 47, 0, 4},
  ParseCase{"12abc", 4, "12", 12, 0, 4},
  ParseCase{"9223372036854775807", 4, "9223372036854775807", LLONG_MAX, 0, 4}));

// The first three fields go into the constructor and the held ones are expected afterwards. Both
// exponent and precision are passed as char, which limits their range.
struct PartsCase {
  long long mantissa;
  char exponent;
  char precision;
  const char* printed;
  long long heldMantissa;
  int heldExponent;
  int heldPrecision;
};

void PrintTo(const PartsCase& c, std::ostream* out) {
  *out << c.mantissa << "e" << int(c.exponent) << " p" << int(c.precision);
}

class FXDecimalParts : public testing::TestWithParam<PartsCase> {};

TEST_P(FXDecimalParts, NormalisesAndPrints) {
  const PartsCase& c = GetParam();
  const FXDecimal value(c.mantissa, c.exponent, c.precision);
  EXPECT_EQ(value.mantissa, c.heldMantissa);
  EXPECT_EQ(value.exponent, c.heldExponent);
  EXPECT_EQ(value.precision, c.heldPrecision);
  EXPECT_EQ(text(value), c.printed);
}

// Zero loses its exponent, 150 with exponent -2 becomes 15 with -1, and a precision of 4 grows to
// 6 when the exponent is -6. LLONG_MIN must print although its positive counterpart does not fit
// into a long long.
INSTANTIATE_TEST_SUITE_P(Values, FXDecimalParts, testing::Values(
  PartsCase{1200, 0, 4, "1200", 12, 2, 4},
  PartsCase{0, -3, 4, "0", 0, 0, 4},
  PartsCase{150, -2, 2, "1.5", 15, -1, 2},
  PartsCase{-5, -2, 4, "-0.05", -5, -2, 4},
  PartsCase{1, -6, 4, "0.000001", 1, -6, 6},
  PartsCase{12345, -2, 2, "123.45", 12345, -2, 2},
  PartsCase{1, 20, 4, "100000000000000000000", 1, 20, 4},
  PartsCase{LLONG_MIN, 0, 4, "-9223372036854775808", LLONG_MIN, 0, 4}));

struct ArithmeticCase {
  const char* left;
  char leftPrecision;
  char op;
  const char* right;
  char rightPrecision;
  const char* result;
  int resultPrecision;
};

// Any character other than plus, minus and star divides, so a mistyped operator in a case would
// not be noticed here.
FXDecimal apply(const FXDecimal& a, char op, const FXDecimal& b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
  }
}

void PrintTo(const ArithmeticCase& c, std::ostream* out) {
  *out << c.left << ' ' << c.op << ' ' << c.right;
}

class FXDecimalArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(FXDecimalArithmetic, ComputesExactlyOrTruncates) {
  const ArithmeticCase& c = GetParam();
  const FXDecimal result = apply(dec(c.left, c.leftPrecision), c.op, dec(c.right, c.rightPrecision));
  EXPECT_EQ(text(result), c.result);
  EXPECT_EQ(result.precision, c.resultPrecision);
  EXPECT_EQ(result.noValue, 0);
}

// Sums take the larger precision, and a product raises its own when it has more decimals: 1.25 *
// 1.25 needs 4. Quotients are cut, not rounded. As 300 is held as 3 with exponent 2, 1 / 300 is
// 0.33 moved two places, 0.0033, and its precision rises to 4.
INSTANTIATE_TEST_SUITE_P(Operations, FXDecimalArithmetic, testing::Values(
  ArithmeticCase{"0.1", 2, '+', "0.2", 2, "0.3", 2},
  ArithmeticCase{"1200", 2, '+', "0.05", 4, "1200.05", 4},
  ArithmeticCase{"2.5", 2, '-', "0.75", 2, "1.75", 2},
  ArithmeticCase{"-3", 2, '-', "-3.5", 2, "0.5", 2},
  ArithmeticCase{"1.25", 2, '*', "1.25", 2, "1.5625", 4},
  ArithmeticCase{"-1200", 4, '*', "0.27", 4, "-324", 4},
  ArithmeticCase{"10", 2, '/', "3", 2, "3.33", 2},
  ArithmeticCase{"1", 2, '/', "0.5", 2, "2", 2},
  ArithmeticCase{"5", 2, '/', "100", 2, "0.05", 2},
  ArithmeticCase{"-7", 2, '/', "2", 2, "-3.5", 2},
  ArithmeticCase{"1", 2, '/', "300", 2, "0.0033", 4},
  ArithmeticCase{"-10", 2, '/', "3", 4, "-3.3333", 4},
  ArithmeticCase{"1", 2, '/', "0.003", 2, "333.333", 3}));

TEST(FXDecimal, CompoundFormsMatchTheBinaryOnes) {
  FXDecimal sum = dec("0.1");
  // Each step works on the result before it: 0.1 + 0.25 = 0.35, minus 1 is -0.65, times -2 is
  // 1.30, printed without its trailing zero.
  sum += dec("0.25");
  EXPECT_EQ(text(sum), "0.35");
  sum -= dec("1");
  EXPECT_EQ(text(sum), "-0.65");
  sum *= dec("-2");
  EXPECT_EQ(text(sum), "1.3");
}

TEST(FXDecimal, IntegerOperandsKeepOrRaisePrecisionAsDefined) {
  const FXDecimal two = dec("2", 2);
  const FXDecimal plus = two + 3LL;
  EXPECT_EQ(text(plus), "5");
  // Adding an integer lifts the precision from 2 to 4, while subtracting or multiplying below
  // leaves it at 2.
  EXPECT_EQ(plus.precision, 4);

  const FXDecimal minus = dec("2.5", 2) - 1LL;
  EXPECT_EQ(text(minus), "1.5");
  EXPECT_EQ(minus.precision, 2);

  const FXDecimal times = dec("1.5", 2) * 3LL;
  EXPECT_EQ(text(times), "4.5");
  EXPECT_EQ(times.precision, 2);

  EXPECT_EQ(text(dec("10", 2) / 3LL), "3.33");
  EXPECT_EQ(text(dec("-7", 2) / 2LL), "-3.5");
  // An integer divisor is not split into mantissa and exponent, so 1 / 300 cut to two decimals is
  // 0. The decimal divisor "300" gives 0.0033 instead.
  EXPECT_EQ(text(dec("1", 2) / 300LL), "0");
}

TEST(FXDecimal, ResultTakesTheNoValueFlagOfTheLeftOperand) {
  const FXDecimal none;
  const FXDecimal five = dec("5");
  EXPECT_EQ((none + five).noValue, 1);
  // The number is still computed, with the missing value counting as zero; only the flag marks the
  // result.
  EXPECT_EQ(text(none + five), "5");
  EXPECT_EQ((five + none).noValue, 0);
  EXPECT_EQ((none * five).noValue, 1);
  EXPECT_EQ(none.round(2).noValue, 1);
}

TEST(FXDecimal, IntegerAssignmentReplacesOnlyTheMantissa) {
  FXDecimal cents(5, -2, 4);
  // The exponent of -2 stays, so zero prints with two decimals and the 5 assigned next means five
  // hundredths.
  cents = 0;
  EXPECT_EQ(text(cents), "0.00");
  cents = 5;
  EXPECT_EQ(text(cents), "0.05");

  FXDecimal none;
  none = 7;
  EXPECT_EQ(text(none), "7");
  // Assigning a number does not clear the flag either.
  EXPECT_EQ(none.noValue, 1);
}

// The sign is that of left minus right: -1, 0 or 1. The six operators are all checked against it.
struct CompareCase {
  FXDecimal left;
  FXDecimal right;
  int sign;
};

TEST(FXDecimal, ComparesByValueIgnoringPrecisionAndFlag) {
  // The large pairs rule out shortcuts. 10^20 cannot be brought to exponent 0 in 64 bits, and
  // 10^17 differs from its neighbour by 1, while doubles of that size are 16 apart.
  const CompareCase cases[] = {
    {dec("1.5", 4), dec("1.50", 2), 0},
    {FXDecimal(), dec("0"), 0},
    {dec("0.1"), dec("0.11"), -1},
    {dec("-1"), dec("0.5"), -1},
    {dec("1200"), dec("999.99"), 1},
    {dec("-0.001"), dec("-0.01"), 1},
    {FXDecimal(1, 20, 4), FXDecimal(LLONG_MAX, 0, 4), 1},
    {FXDecimal(-1, 20, 4), FXDecimal(LLONG_MIN, 0, 4), -1},
    {FXDecimal(1, 17, 4), FXDecimal(100000000000000001LL, 0, 4), -1},
    {FXDecimal(-1, 17, 4), FXDecimal(-99999999999999999LL, 0, 4), -1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(text(c.left) + " vs " + text(c.right));
    EXPECT_EQ(c.left == c.right, c.sign == 0);
    EXPECT_EQ(c.left != c.right, c.sign != 0);
    EXPECT_EQ(c.left < c.right, c.sign < 0);
    EXPECT_EQ(c.left > c.right, c.sign > 0);
    EXPECT_EQ(c.left <= c.right, c.sign <= 0);
    EXPECT_EQ(c.left >= c.right, c.sign >= 0);
    EXPECT_EQ(c.right < c.left, c.sign > 0);
  }
}

TEST(FXDecimal, EqualsAnIntegerOnlyWithoutDecimals) {
  // 1.5 is held as mantissa 15 with exponent -1, so comparing the mantissa alone would call it
  // equal to 15.
  EXPECT_FALSE(dec("1.5") == 15LL);
  EXPECT_TRUE(dec("2") == 2LL);
  EXPECT_TRUE(dec("0.00") == 0LL);
  EXPECT_TRUE(dec("1200") == 1200LL);
  EXPECT_FALSE(dec("1200.5") == 1200LL);
}

struct RoundCase {
  const char* value;
  char decimals;
  const char* rounded;
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.value << " to " << int(c.decimals); }

class FXDecimalRound : public testing::TestWithParam<RoundCase> {};

TEST_P(FXDecimalRound, RoundsHalfAwayFromZero) {
  const RoundCase& c = GetParam();
  const FXDecimal value = dec(c.value);
  const FXDecimal rounded = value.round(c.decimals);
  EXPECT_EQ(text(rounded), c.rounded);
  EXPECT_EQ(rounded.precision, c.decimals);
  // round() returns a new number and must leave the one it was called on unchanged.
  EXPECT_EQ(text(value), text(dec(c.value)));
}

// A negative count rounds to the left of the point: -1250 to -2 is 12.5 hundreds, which goes away
// from zero to -1300. Trailing zeros are dropped, so 1.95 to one decimal prints as 2.
INSTANTIATE_TEST_SUITE_P(Values, FXDecimalRound, testing::Values(
  RoundCase{"2.345", 2, "2.35"},
  RoundCase{"-2.345", 2, "-2.35"},
  RoundCase{"2.344", 2, "2.34"},
  RoundCase{"0.5", 0, "1"},
  RoundCase{"-0.5", 0, "-1"},
  RoundCase{"0", 1, "0"},
  RoundCase{"1.95", 1, "2"},
  RoundCase{"-1.2349", 3, "-1.235"},
  RoundCase{"15", -1, "20"},
  RoundCase{"14", -1, "10"},
  RoundCase{"-1250", -2, "-1300"}));

TEST(FXDecimal, ApplyRoundKeepsTheDecimalsItRoundedTo) {
  FXDecimal value = dec("2.3");
  value.applyRound(2);
  // Unlike round(), which would print 2.3, this changes the object itself and pads the mantissa to
  // the decimals asked for.
  EXPECT_EQ(text(value), "2.30");
  EXPECT_EQ(value.precision, 2);
}

TEST(FXDecimal, RescalingHelpers) {
  FXDecimal scaled = dec("1.5", 2);
  // The argument adds to the precision: 2 + 1 = 3 decimals, so 1.5 becomes 1500 with exponent -3.
  scaled.applyPrecision(1);
  EXPECT_EQ(scaled.mantissa, 1500);
  EXPECT_EQ(scaled.exponent, -3);

  // The mantissa is scaled to the exponent asked for, 1.5 * 1000 = 1500. It is never scaled down:
  // for exponent 0 the held 15 comes back as it is.
  EXPECT_EQ(dec("1.5").getPaddedLong(-3), 1500);
  EXPECT_EQ(dec("1.5").getPaddedLong(0), 15);

  FXDecimal truncated = dec("-1.2399");
  // Setting the field alone changes no digits; forcePrecision then cuts -12399 with exponent -4 to
  // -123 with -2, towards zero.
  truncated.precision = 2;
  truncated.forcePrecision();
  EXPECT_EQ(truncated.mantissa, -123);
  EXPECT_EQ(truncated.exponent, -2);
}

TEST(FXDecimal, ConvertsToIntegerAndDouble) {
  EXPECT_EQ(dec("2.99").toLong(), 2);
  EXPECT_EQ(dec("-2.99").toLong(), -2);
  EXPECT_EQ(dec("1200").toLong(), 1200);
  // The mantissa nearly fills 64 bits, and dividing by 10^16 leaves 123.
  EXPECT_EQ(FXDecimal(1234567890123456789LL, -16, 4).toLong(), 123);
  EXPECT_DOUBLE_EQ(dec("0.25").toDouble(), 0.25);
  EXPECT_DOUBLE_EQ(dec("-1200").toDouble(), -1200.0);
  EXPECT_DOUBLE_EQ(FXDecimal(1, 20, 4).toDouble(), 1e20);
}

// Results that cannot be held, and division by zero, give zero without value and a warning.
struct FaultCase {
  // Also used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A function and not a finished value, so that the calculation, and its warning, happens inside
  // the stderr capture.
  FXDecimal (*compute)();
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FXDecimalFault : public testing::TestWithParam<FaultCase> {};

TEST_P(FXDecimalFault, GivesZeroWithoutValueAndWarns) {
  testing::internal::CaptureStderr();
  const FXDecimal result = GetParam().compute();
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.mantissa, 0);
  EXPECT_EQ(result.exponent, 0);
  EXPECT_EQ(result.noValue, 1);
  EXPECT_NE(warning.find("FXDecimal"), std::string::npos);
}

// Most cases step just over a limit. 3037000501 squared exceeds LLONG_MAX, exponents 100 + 100
// leave the range of a signed char, and so does 127 raised by one when 10 is normalised to 1.
// Adding 0.0001 to 10^15 would need the mantissa 10^19, above about 9.22 * 10^18. Negating
// LLONG_MIN has no result in 64 bits.
INSTANTIATE_TEST_SUITE_P(Faults, FXDecimalFault, testing::Values(
  FaultCase{"DivideByZeroDecimal", [] { return dec("5") / dec("0"); }},
  FaultCase{"DivideByZeroInteger", [] { return dec("5") / 0LL; }},
  FaultCase{"DivideByDefaultConstructed", [] { return dec("5") / FXDecimal(); }},
  FaultCase{"ParseTooManyDigits", [] { return dec("99999999999999999999"); }},
  FaultCase{"ParseDigitBeyondPlaceValues", [] { return dec("10000000000000000000"); }},
  FaultCase{"ParseTooManyDecimals",
            [] { return dec(("1." + std::string(130, ' ')).c_str()); }},
  FaultCase{"AddOverflow", [] { return FXDecimal(LLONG_MAX, 0, 0) + FXDecimal(1, 0, 0); }},
  FaultCase{"SubtractOverflow", [] { return FXDecimal(LLONG_MIN, 0, 0) - FXDecimal(1, 0, 0); }},
  FaultCase{"MultiplyOverflow", [] { return FXDecimal(3037000501LL, 0, 4) * FXDecimal(3037000501LL, 0, 4); }},
  FaultCase{"MultiplyByIntegerOverflow", [] { return FXDecimal(LLONG_MAX, 0, 4) * 2LL; }},
  FaultCase{"MultiplyExponentOverflow", [] { return FXDecimal(1, 100, 4) * FXDecimal(1, 100, 4); }},
  FaultCase{"NormaliseExponentOverflow", [] { return FXDecimal(10, 127, 4); }},
  FaultCase{"DivideMostNegativeByMinusOne", [] { return FXDecimal(LLONG_MIN, 0, 0) / -1LL; }},
  FaultCase{"DivideDecimalMostNegativeByMinusOne",
            [] { return FXDecimal(LLONG_MIN, 0, 0) / FXDecimal(-1, 0, 0); }},
  FaultCase{"AddRescaleOverflow", [] { return dec("1000000000000000") + dec("0.0001"); }},
  FaultCase{"RescaleBeyondPowerTable", [] { return FXDecimal(1, 0, 16) + FXDecimal(1, 0, 4); }},
  FaultCase{"DivideRescaleOverflow", [] { return FXDecimal(1, 11, 4) / dec("0.3"); }},
  FaultCase{"RoundOverflow", [] { return FXDecimal(LLONG_MAX, 0, 0).round(0); }}),
  [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(FXDecimal, ConversionsThatDoNotFitWarnAndGiveZero) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(FXDecimal(1, 16, 4).toLong(), 0);
  EXPECT_EQ(dec("0.001").getPaddedLong(-20), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("FXDecimal"), std::string::npos);
  // 10^15 still converts, which places the limit of toLong for a mantissa of 1 between exponents
  // 15 and 16.
  EXPECT_EQ(FXDecimal(1, 15, 4).toLong(), 1000000000000000LL);
}

}
