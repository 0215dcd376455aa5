#ifndef KORVANE_ROUND_H
#define KORVANE_ROUND_H

#include "FXDecimal.h"

class TobrelDatabase;
class DataBaseValueLoader;

namespace Korvane {

// The rounding rules of document totals, one shared instance per round type
// (the ids of t_roundtype). Round itself serves type 0 and unknown types.
class Round {
public:
  static const Round* get();
  // The choice list of round types.
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
  // The round type of the rules for a currency: the rule of the payment mode
  // wins over the currency's rule for every payment mode; 4 (two decimals)
  // when neither exists.
  static int getRoundType(TobrelDatabase* db, int currencyId, int paymentId);

  virtual double round(double x) const;
  virtual FXExt::FXDecimal round(FXExt::FXDecimal v) const;
  virtual ~Round() {}
};

// Type 1: to a whole number.
class IntRound : public Round {
public:
  static const IntRound* get();
  double round(double x) const override;
  FXExt::FXDecimal round(FXExt::FXDecimal v) const override;
};

// Type 2: to a whole number ending in 0 or 5.
class FiveRound : public IntRound {
public:
  static const FiveRound* get();
  double round(double x) const override;
  FXExt::FXDecimal round(FXExt::FXDecimal v) const override;
};

// Type 3: to one decimal.
class OneDecimalRound : public IntRound {
public:
  static const OneDecimalRound* get();
  double round(double x) const override;
  FXExt::FXDecimal round(FXExt::FXDecimal v) const override;
};

// Type 4: to two decimals.
class TwoDecimalRound : public IntRound {
public:
  static const TwoDecimalRound* get();
  double round(double x) const override;
  FXExt::FXDecimal round(FXExt::FXDecimal v) const override;
};

}

#endif
