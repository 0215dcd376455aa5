#ifndef FXDECIMAL_H
#define FXDECIMAL_H

#include <fx.h>

namespace FXExt {

// Powers of ten 10^0 .. 10^15; every rescaling of a mantissa goes through them.
extern const long long EXPS[16];

// Exact decimal: mantissa x 10^exponent, carrying at least `precision` decimals
// through division and rounding. A plain value without heap storage.
// A result that does not fit (64-bit mantissa, 8-bit exponent, a rescaling
// beyond EXPS) or a division by zero gives zero with `noValue` set and a warning.
class FXDecimal {
public:
  long long mantissa;
  signed char exponent;
  signed char precision;
  unsigned char noValue;   // 1 only for a value constructed without one

  FXDecimal();
  FXDecimal(const FX::FXString& text, char precision);
  FXDecimal(long long mantissa, char exponent, char precision);

  void parseString(const FX::FXString& text);
  void normalize();

  FX::FXString toString() const;
  long long toLong() const;
  double toDouble() const;
  long long getPaddedLong(char e) const;

  void applyPrecision(int n);
  void forcePrecision();
  void applyRound(char n);
  FXDecimal round(char n) const;

  FXDecimal& operator+=(const FXDecimal& other);
  FXDecimal& operator-=(const FXDecimal& other);
  FXDecimal& operator*=(const FXDecimal& other);
  FXDecimal operator+(const FXDecimal& other) const;
  FXDecimal operator-(const FXDecimal& other) const;
  FXDecimal operator*(const FXDecimal& other) const;
  FXDecimal operator/(const FXDecimal& other) const;

  FXDecimal operator+(long long n) const;
  FXDecimal operator-(long long n) const;
  FXDecimal operator*(long long n) const;
  FXDecimal operator/(long long n) const;
  FXDecimal& operator=(long long n);

  bool operator==(const FXDecimal& other) const;
  bool operator!=(const FXDecimal& other) const;
  bool operator<(const FXDecimal& other) const;
  bool operator>(const FXDecimal& other) const;
  bool operator<=(const FXDecimal& other) const;
  bool operator>=(const FXDecimal& other) const;
  bool operator==(const long long& n) const;

private:
  bool fail(const char* what);
  bool settle(long long m, int e);
  bool tryApplyPrecision(int n);
  bool tryPaddedLong(int e, long long& out) const;
  bool addOrSubtract(const FXDecimal& other, bool subtract);
  int compare(const FXDecimal& other) const;
};

}

#endif
