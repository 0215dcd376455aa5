/*
 * Does exact decimal arithmetic on a 64-bit mantissa and a power-of-ten exponent, with overflow
 * checked at each step. An operation first brings its operands to a common scale, then works on
 * plain integers and passes the result to settle, which restores the normal form and the exponent
 * range. Failures go through fail, which leaves zero with noValue set. The compound operators
 * change the object in place, and their binary counterparts apply them to a copy.
 */
#include "FXDecimal.h"

#include <climits>
#include <cmath>

using namespace FX;

namespace FXExt {

const long long EXPS[16] = {
  1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
  1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
  100000000000000LL, 1000000000000000LL};

namespace {

const int LAST_EXP = 15;

// Exponents are worked out as int and checked here before they are narrowed to signed char.
bool fitsInByte(int value) { return value >= SCHAR_MIN && value <= SCHAR_MAX; }

// m x 10^k through one entry of EXPS; false when k is outside the table or the product overflows.
bool scaleUp(long long m, int k, long long& out) {
  // Zero stays zero at any scale, so it succeeds even for a k beyond the table.
  if (m == 0 && k >= 0) {
    out = 0;
    return true;
  }
  if (k < 0 || k > LAST_EXP) return false;
  return !__builtin_mul_overflow(m, EXPS[k], &out);
}

// Sign of big x 10^k - small for any k >= 0, without overflow: a product that
// does not fit 64 bits is larger in magnitude than any 64-bit value.
int compareScaled(long long big, int k, long long small) {
  long long scaled = big;
  while (k > 0 && scaled != 0) {
    // A shift beyond the table is split: k = 20 multiplies by 10^15, then by 10^5. Once a product
    // overflows, the sign of big alone decides.
    const int step = k < LAST_EXP ? k : LAST_EXP;
    if (__builtin_mul_overflow(scaled, EXPS[step], &scaled)) return big > 0 ? 1 : -1;
    k -= step;
  }
  return (scaled > small) - (scaled < small);
}

}

FXDecimal::FXDecimal() : mantissa(0), exponent(0), precision(2), noValue(1) {}

// Normalizing after the parse can raise the requested precision: "1.234" with precision 2 ends
// with precision 3, while "1.250" becomes 125 x 10^-2 and keeps 2.
FXDecimal::FXDecimal(const FXString& text, char precision)
    : mantissa(0), exponent(0), precision(precision), noValue(0) {
  parseString(text);
  normalize();
}

FXDecimal::FXDecimal(long long mantissa, char exponent, char precision)
    : mantissa(mantissa), exponent(exponent), precision(precision), noValue(0) {
  normalize();
}

// Returns false so that a caller can fail and return in one statement. The precision is left as it
// was.
bool FXDecimal::fail(const char* what) {
  fxwarning("FXDecimal: %s\n", what);
  mantissa = 0;
  exponent = 0;
  noValue = 1;
  return false;
}

// Right to left: digits accumulate, the point fixes the decimals, any other
// character but a space or a sign drops what was read to its right.
void FXDecimal::parseString(const FXString& text) {
  const int length = text.length();
  long long place = 1;
  bool placeFits = true;
  for (int i = length - 1; i >= 0; --i) {
    const char c = text[i];
    if (c == '.') {
      const int decimals = i + 1 - length;
      if (!fitsInByte(decimals)) {
        fail("too many decimals in the text");
        return;
      }
      exponent = static_cast<signed char>(decimals);
    } else if (c == '-') {
      if (__builtin_sub_overflow(0LL, mantissa, &mantissa)) {
        fail("the number in the text overflows");
        return;
      }
    } else if (c == ' ') {
      // thousands grouping: neither a digit nor a place
    } else if (c >= '0' && c <= '9') {
      const long long digit = c - '0';
      long long value;
      // A zero digit adds nothing, so leading zeros pass even at places beyond 10^18, the largest
      // power of ten a signed 64-bit integer holds.
      if (digit != 0 && (!placeFits || __builtin_mul_overflow(digit, place, &value) ||
                         __builtin_add_overflow(mantissa, value, &mantissa))) {
        fail("the number in the text overflows");
        return;
      }
      // After an overflow place holds a wrapped value, so the flag must stay false for the rest of
      // the text.
      placeFits = placeFits && !__builtin_mul_overflow(place, 10LL, &place);
    } else {
      mantissa = 0;
    }
  }
}

// Holds m x 10^e in normal form: trailing zeros moved into the exponent.
bool FXDecimal::settle(long long m, int e) {
  // Zero needs its own exit, because 0 % 10 is 0 and the loop below would never end. For other
  // values, 1500 x 10^-3 becomes 15 x 10^-1.
  if (m == 0) {
    mantissa = 0;
    exponent = 0;
    return true;
  }
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  // Both signs must fit because -e may become the precision, which limits the exponent to
  // -127..127.
  if (!fitsInByte(e) || !fitsInByte(-e)) return fail("the exponent overflows");
  mantissa = m;
  exponent = static_cast<signed char>(e);
  if (precision < -e) precision = static_cast<signed char>(-e);
  return true;
}

void FXDecimal::normalize() { settle(mantissa, exponent); }

// Prints the mantissa and exponent as held, without padding to the precision. 15 x 10^-1 gives
// "1.5"; after applyPrecision(0) at precision 2 it is held as 150 x 10^-2 and gives "1.50".
FXString FXDecimal::toString() const {
  char digits[20];
  int count = 0;
  // Negating in unsigned arithmetic also works for LLONG_MIN, whose magnitude has no signed 64-bit
  // form.
  unsigned long long magnitude =
      mantissa < 0 ? 0ULL - static_cast<unsigned long long>(mantissa) : static_cast<unsigned long long>(mantissa);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  // Room for the sign, the digits, the point and the zeros of any 8-bit exponent.
  char text[192];
  int length = 0;
  if (mantissa < 0) text[length++] = '-';
  if (exponent < 0) {
    // Number of digits left of the decimal point. 12345 x 10^-2 has 5 - 2 = 3, giving "123.45"; 5
    // x 10^-3 has -2, giving "0." and two zeros before the 5.
    int point = exponent + count;
    if (point <= 0) {
      text[length++] = '0';
      text[length++] = '.';
      for (; point < 0; ++point) text[length++] = '0';
      while (count > 0) text[length++] = digits[--count];
    } else {
      while (count > 0) {
        if (point-- == 0) text[length++] = '.';
        text[length++] = digits[--count];
      }
    }
  } else {
    while (count > 0) text[length++] = digits[--count];
    if (mantissa != 0)
      for (int i = 0; i < exponent; ++i) text[length++] = '0';
  }
  return FXString(text, length);
}

long long FXDecimal::toLong() const {
  if (exponent >= 0) {
    long long value;
    if (!scaleUp(mantissa, exponent, value)) {
      fxwarning("FXDecimal: the value does not fit a 64-bit integer\n");
      return 0;
    }
    return value;
  }
  long long value = mantissa;
  // Drops the decimals toward zero, in steps of at most 15 places. Truncating in steps gives the
  // same integer as one division.
  for (int k = -exponent; k > 0 && value != 0; k -= LAST_EXP)
    value /= EXPS[k < LAST_EXP ? k : LAST_EXP];
  return value;
}

double FXDecimal::toDouble() const {
  if (exponent >= 0) {
    long long value;
    if (scaleUp(mantissa, exponent, value)) return static_cast<double>(value);
    return static_cast<double>(mantissa) * std::pow(10.0, exponent);
  }
  const int k = -exponent;
  return static_cast<double>(mantissa) / (k <= LAST_EXP ? static_cast<double>(EXPS[k]) : std::pow(10.0, k));
}

bool FXDecimal::tryPaddedLong(int e, long long& out) const {
  if (e > exponent) {
    out = mantissa;
    return true;
  }
  // Expresses the value in units of 10^e: 15 x 10^-1 at e = -3 gives 1500.
  return scaleUp(mantissa, exponent - e, out);
}

long long FXDecimal::getPaddedLong(char e) const {
  long long value;
  if (!tryPaddedLong(e, value)) {
    fxwarning("FXDecimal: rescaling overflows\n");
    return 0;
  }
  return value;
}

// Rescales to exactly precision + n decimals, keeping trailing zeros, so the result is not in
// normal form. Settling first raises the precision to the decimals present, so with n = 0 no digit
// of a nonzero value has to be cut.
bool FXDecimal::tryApplyPrecision(int n) {
  if (!settle(mantissa, exponent)) return false;
  const int decimals = precision + n;
  long long scaled;
  if (!fitsInByte(-decimals) || !scaleUp(mantissa, exponent + decimals, scaled)) return fail("rescaling overflows");
  mantissa = scaled;
  exponent = static_cast<signed char>(-decimals);
  return true;
}

void FXDecimal::applyPrecision(int n) { tryApplyPrecision(n); }

void FXDecimal::forcePrecision() {
  // Decimals held beyond the precision: exponent -4 with precision 2 gives 2, and two digits are
  // cut toward zero.
  const int surplus = -(exponent + precision);
  if (surplus <= 0) return;
  if (!fitsInByte(-precision)) {
    fail("the exponent overflows");
    return;
  }
  for (int i = 0; i < surplus && mantissa != 0; ++i) mantissa /= 10;
  exponent = static_cast<signed char>(-precision);
}

void FXDecimal::applyRound(char n) {
  if (mantissa == 0) {
    precision = n;
    return;
  }
  // The half to add, 5 x 10^-(n+1), needs n + 1 decimals.
  if (n >= SCHAR_MAX) {
    fail("rounding overflows");
    return;
  }
  // Adding a half with the value's own sign and then cutting rounds halves away from zero. To two
  // decimals, 1.234 + 0.005 = 1.239 is cut to 1.23, and 1.235 + 0.005 = 1.240 gives 1.24.
  if (!addOrSubtract(FXDecimal(mantissa > 0 ? 5 : -5, static_cast<char>(-(n + 1)), 4), false)) return;
  // Must follow the addition, which raised the precision to at least the 4 of the added half.
  precision = n;
  forcePrecision();
}

FXDecimal FXDecimal::round(char n) const {
  FXDecimal result(*this);
  result.applyRound(n);
  result.normalize();
  return result;
}

// Works at the larger precision of the two: 1.5 + 0.25 at precision 2 becomes 150 + 25 = 175 x
// 10^-2. The right side is read into a local after the rescaling, so an object can be added to or
// subtracted from itself.
bool FXDecimal::addOrSubtract(const FXDecimal& other, bool subtract) {
  if (other.precision > precision) precision = other.precision;
  if (!tryApplyPrecision(0)) return false;
  long long right;
  if (!other.tryPaddedLong(exponent, right)) return fail("rescaling overflows");
  const bool overflow = subtract ? __builtin_sub_overflow(mantissa, right, &mantissa)
                                 : __builtin_add_overflow(mantissa, right, &mantissa);
  if (overflow) return fail(subtract ? "subtraction overflows" : "addition overflows");
  return settle(mantissa, exponent);
}

FXDecimal& FXDecimal::operator+=(const FXDecimal& other) {
  addOrSubtract(other, false);
  return *this;
}

FXDecimal& FXDecimal::operator-=(const FXDecimal& other) {
  addOrSubtract(other, true);
  return *this;
}

FXDecimal& FXDecimal::operator*=(const FXDecimal& other) {
  if (other.precision > precision) precision = other.precision;
  long long product;
  if (__builtin_mul_overflow(mantissa, other.mantissa, &product))
    fail("multiplication overflows");
  else
    settle(product, exponent + other.exponent);
  return *this;
}

FXDecimal FXDecimal::operator+(const FXDecimal& other) const {
  FXDecimal result(*this);
  result += other;
  return result;
}

FXDecimal FXDecimal::operator-(const FXDecimal& other) const {
  FXDecimal result(*this);
  result -= other;
  return result;
}

FXDecimal FXDecimal::operator*(const FXDecimal& other) const {
  FXDecimal result(*this);
  result *= other;
  return result;
}

// Truncates toward zero at the larger precision, plus the divisor's decimals.
FXDecimal FXDecimal::operator/(const FXDecimal& divisor) const {
  FXDecimal result(*this);
  if (divisor.mantissa == 0) {
    result.fail("division by zero");
    return result;
  }
  if (divisor.precision > result.precision) result.precision = divisor.precision;
  // The extra decimals make up for the divisor's exponent, which is subtracted below. For 1 / 0.3
  // at precision 2, 1000 x 10^-3 divided by 3 x 10^-1 gives 333 x 10^-2.
  if (!result.tryApplyPrecision(divisor.exponent < 0 ? -divisor.exponent : 0)) return result;
  // The one quotient that does not fit 64 bits; in C++ the division itself would be undefined.
  if (result.mantissa == LLONG_MIN && divisor.mantissa == -1) {
    result.fail("division overflows");
    return result;
  }
  result.settle(result.mantissa / divisor.mantissa, result.exponent - divisor.exponent);
  return result;
}

FXDecimal FXDecimal::operator+(long long n) const { return *this + FXDecimal(n, 0, 4); }

FXDecimal FXDecimal::operator-(long long n) const { return *this - FXDecimal(n, 0, precision); }

FXDecimal FXDecimal::operator*(long long n) const {
  FXDecimal result(*this);
  long long product;
  if (__builtin_mul_overflow(mantissa, n, &product))
    result.fail("multiplication overflows");
  else
    result.settle(product, exponent);
  return result;
}

FXDecimal FXDecimal::operator/(long long n) const {
  FXDecimal result(*this);
  if (n == 0) {
    result.fail("division by zero");
    return result;
  }
  // The quotient is cut at the value's own precision: 1 / 3 at precision 2 is 100 / 3 = 33, or
  // 0.33.
  if (!result.tryApplyPrecision(0)) return result;
  if (result.mantissa == LLONG_MIN && n == -1) {
    result.fail("division overflows");
    return result;
  }
  result.settle(result.mantissa / n, result.exponent);
  return result;
}

FXDecimal& FXDecimal::operator=(long long n) {
  mantissa = n;
  return *this;
}

// Scales up the operand with the larger exponent, so no digits are lost. For 1.5 against 2, 2
// becomes 20 and is compared with 15; the sign is flipped because the operands were swapped.
// Precision and noValue play no part.
int FXDecimal::compare(const FXDecimal& other) const {
  if (exponent >= other.exponent) return compareScaled(mantissa, exponent - other.exponent, other.mantissa);
  return -compareScaled(other.mantissa, other.exponent - exponent, mantissa);
}

bool FXDecimal::operator==(const FXDecimal& other) const { return compare(other) == 0; }
bool FXDecimal::operator!=(const FXDecimal& other) const { return compare(other) != 0; }
bool FXDecimal::operator<(const FXDecimal& other) const { return compare(other) < 0; }
bool FXDecimal::operator>(const FXDecimal& other) const { return compare(other) > 0; }
bool FXDecimal::operator<=(const FXDecimal& other) const { return compare(other) <= 0; }
bool FXDecimal::operator>=(const FXDecimal& other) const { return compare(other) >= 0; }

bool FXDecimal::operator==(const long long& n) const { return compare(FXDecimal(n, 0, 4)) == 0; }

}
