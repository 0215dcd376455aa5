#ifndef KORVANE_CATALOGUEPRICEFIELDS_H
#define KORVANE_CATALOGUEPRICEFIELDS_H

#include "DecimalDict.h"
#include "FXDecimal.h"

#include <fx.h>

#include <map>

class TobrelDatabase;

namespace Korvane {

// The price group of a catalogue editor as the price fields see it: the net
// and gross price (and the cost, where the editor has one) as texts, the VAT
// chooser's shown name, and one currency chooser beside each amount.
class PriceInputs {
public:
  enum Amount { NET, GROSS, COST };
  enum Chooser { NET_CURRENCY, GROSS_CURRENCY, COST_CURRENCY };

  virtual ~PriceInputs();
  virtual bool hasCost() const = 0;
  virtual FX::FXString getAmount(Amount which) const = 0;
  // Writes a computed amount as an input's value is set: a changed text is
  // announced as a committed value.
  virtual void setAmount(Amount which, const FX::FXString& value) = 0;
  virtual FX::FXString getVATName() const = 0;
  // Whether the chooser has a current item, and that item's text.
  virtual bool hasCurrency(Chooser which) const = 0;
  virtual FX::FXString getCurrency(Chooser which) const = 0;
  // Silently brings `which` to the item that `from` shows.
  virtual void followCurrency(Chooser which, Chooser from) = 0;
  // Silently selects the item showing `name`; no item when none does.
  virtual void selectCurrency(Chooser which, const FX::FXString& name) = 0;
};

// The net price, gross price, VAT rate, cost and currency of a product,
// service or suite kept in step: the gross price follows the net price and
// the VAT rate, the net price follows the gross price, and a currency chosen
// beside any amount converts the amounts at the rates of t_currency and
// brings the other choosers along. One per editor window.
class CataloguePriceFields {
public:
  // VAT-rate name to its percentage as the database gives it ("27.0").
  std::map<FX::FXString, FX::FXString> vatValues;
  // Currency code to home-currency units per unit.
  DecimalDict currencyRates;

  void loadVATValues(TobrelDatabase* db);
  // Replaces or adds every currency of t_currency; others stay.
  void loadCurrencyRates(TobrelDatabase* db);
  void setCurrencyRates(const DecimalDict& rates);
  // Zero for a currency not in the table.
  FXExt::FXDecimal getCurrencyRate(const FX::FXString& name) const;
  // value × (rate(from) ÷ rate(to)), the quotient first, unrounded; the
  // value itself when rate(to) is zero or unknown.
  FXExt::FXDecimal getPriceInCurrency(const FXExt::FXDecimal& value, const FX::FXString& from,
                                      const FX::FXString& to) const;

  // 1 + percentage × 0.01 of the VAT rate of that name (an unknown name
  // enters the table with no value and counts as 0).
  FXExt::FXDecimal vatFactor(const FX::FXString& vatName);

  // The handlers of the price group; each leaves the delayed check to the editor.
  void onVATChanged(PriceInputs& inputs);
  void onNetChanged(PriceInputs& inputs);
  void onGrossChanged(PriceInputs& inputs);
  void onCurrencyChanged(PriceInputs& inputs, PriceInputs::Chooser chosen);

  // After the record's row is in the inputs: the VAT and rate tables are
  // read, a new record's choosers go to the home currency, and the stored
  // net price is shown rounded with the gross price computed from it, the
  // gross price written first when `grossFirst`.
  void load(PriceInputs& inputs, TobrelDatabase* db, bool isNew, const FX::FXString& homeCurrency, bool grossFirst);

  // A typed or stored amount: a decimal comma is a point; empty is 0.
  static FXExt::FXDecimal parse(const FX::FXString& text);
  // Rounded half away from zero to 2 decimals, without trailing zeros.
  static FX::FXString format(const FXExt::FXDecimal& value);

private:
  void writeGrossFromNet(PriceInputs& inputs, const FXExt::FXDecimal& net);
  void writeNetFromGross(PriceInputs& inputs, const FXExt::FXDecimal& gross);
};

}

#endif
