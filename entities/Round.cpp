/*
 * Rounds document totals by interchangeable rules and finds out which rule a currency and payment
 * mode ask for. The rules are classes without state, each reached through a shared instance and
 * each rounding both a double and an FXDecimal. The lookup gives only the number of a round type;
 * turning it into an instance is left to the caller.
 */
#include "Round.h"

#include "WatchedAnswers.h"
#include "Statement.h"
#include "TimeAndRounding.h"
#include "TobrelDatabase.h"

#include <tuple>

namespace Korvane {

namespace {

// The last digit of a whole number moves to the nearest 0 or 5: 0-2 down to
// the ten, 3-7 to the five, 8-9 up to the next ten.
long long toFive(long long lastDigit) {
  // Gives the step to add, not the new digit: 12 gets -2 and becomes 10, 13 gets 2 and becomes 15,
  // 18 gets 2 and becomes 20.
  if (lastDigit <= 2) return -lastDigit;
  if (lastDigit <= 7) return 5 - lastDigit;
  return 10 - lastDigit;
}

}

const Round* Round::get() {
  // Built on the first call and kept until the program ends, so callers must not delete the
  // pointer.
  static const Round instance;
  return &instance;
}

void Round::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_roundtype_id, name from t_roundtype;", true);
}

int Round::getRoundType(TobrelDatabase* db, int currencyId, int paymentId) {
  // Answers are kept per thread under currency and payment mode; t_round is named because the
  // query reads it.
  thread_local WatchedAnswers<std::tuple<int, int>, int> types({"t_round"});
  return types.of(db, std::make_tuple(currencyId, paymentId), nullptr, [&](bool* failed) {
    // The last row counts, and the rule without payment mode sorts first.
    Statement select(db,
                     "select t_roundtype_1 from t_round  where t_currency_1=%currency and (t_payment_1=%payment or "
                     "t_payment_1 is null) order by t_payment_1 asc");
    select.setInt("payment", paymentId);
    select.setInt("currency", currencyId);
    return select.queryInt(4, failed);
  });
}

double Round::round(double x) const { return x; }

FXExt::FXDecimal Round::round(FXExt::FXDecimal v) const { return v.round(0); }

const IntRound* IntRound::get() {
  static const IntRound instance;
  return &instance;
}

double IntRound::round(double x) const { return roundToInt(x); }

FXExt::FXDecimal IntRound::round(FXExt::FXDecimal v) const { return v.round(0); }

const FiveRound* FiveRound::get() {
  static const FiveRound instance;
  return &instance;
}

double FiveRound::round(double x) const {
  // Negative amounts are mirrored because % keeps the sign in C++ and toFive expects a digit of 0
  // to 9: -13 is handled as 13 and comes back as -15.
  if (x < 0) return -round(-x);
  double whole = roundToInt(x);
  long long lastDigit = static_cast<long long>(whole) % 10;
  return whole + toFive(lastDigit);
}

FXExt::FXDecimal FiveRound::round(FXExt::FXDecimal v) const {
  // The same mirroring as for double, done by multiplying with -1 before and after.
  if (v < FXExt::FXDecimal(0, 0, 4)) return round(v * -1) * -1;
  FXExt::FXDecimal whole = v.round(0);
  long long lastDigit = whole.toLong() % 10;
  return whole + toFive(lastDigit);
}

const OneDecimalRound* OneDecimalRound::get() {
  static const OneDecimalRound instance;
  return &instance;
}

// Scales up, rounds to a whole number and scales back: 2.34 becomes 23.4, then 23, then 2.3.
double OneDecimalRound::round(double x) const { return roundToInt(x * 10.0f) / 10.0f; }

FXExt::FXDecimal OneDecimalRound::round(FXExt::FXDecimal v) const { return v.round(1); }

const TwoDecimalRound* TwoDecimalRound::get() {
  static const TwoDecimalRound instance;
  return &instance;
}

double TwoDecimalRound::round(double x) const { return roundToInt(x * 100.0f) / 100.0f; }

FXExt::FXDecimal TwoDecimalRound::round(FXExt::FXDecimal v) const { return v.round(2); }

}
