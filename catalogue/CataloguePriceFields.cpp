/*
 * Keeps a net price, a gross price, an optional cost and their currency choosers in step through
 * the PriceInputs interface. Loading fills the VAT and rate tables that the later calculations
 * look up. An edited amount is parsed from its text, multiplied or divided by the VAT factor, and
 * the counterpart is written back rounded. A currency change converts one leading price and
 * derives the other from it, so the pair still agrees at the chosen VAT rate.
 */
#include "CataloguePriceFields.h"

#include "Currency.h"
#include "RatesLoader.h"
#include "VatLoader.h"

namespace Korvane {

PriceInputs::~PriceInputs() {}

namespace {

// Shared by the decimals built here, so operands start from one precision; rounding to 2 decimals
// is left to format.
const char PRECISION = 4;

FXExt::FXDecimal zero() {
  return FXExt::FXDecimal(0, 0, PRECISION);
}

}

// Works on a copy, so the caller's text keeps its comma: "12,5" is read as 12.5. Text that yields
// no value becomes a real zero, which keeps the no-value state out of the price arithmetic.
FXExt::FXDecimal CataloguePriceFields::parse(const FX::FXString& text) {
  FX::FXString normal = text;
  normal.substitute(',', '.');
  FXExt::FXDecimal value(normal, PRECISION);
  return value.noValue ? zero() : value;
}

FX::FXString CataloguePriceFields::format(const FXExt::FXDecimal& value) {
  return value.round(2).toString();
}

// Replaces the whole table, unlike the currency rates, which are merged into the existing ones.
// Names that vatFactor added on lookup are dropped here.
void CataloguePriceFields::loadVATValues(TobrelDatabase* db) {
  VatLoader loader;
  loader.execute(db);
  vatValues = loader.values;
}

void CataloguePriceFields::loadCurrencyRates(TobrelDatabase* db) {
  RatesLoader loader(currencyRates, FXExt::FXDecimal(1, 0, PRECISION));
  Currency::loadCurrencyList(db, &loader);
}

void CataloguePriceFields::setCurrencyRates(const DecimalDict& rates) {
  currencyRates = rates;
}

FXExt::FXDecimal CataloguePriceFields::getCurrencyRate(const FX::FXString& name) const {
  FXExt::FXDecimal rate = currencyRates.find(name.text());
  return rate.noValue ? zero() : rate;
}

FXExt::FXDecimal CataloguePriceFields::getPriceInCurrency(const FXExt::FXDecimal& value, const FX::FXString& from,
                                                         const FX::FXString& to) const {
  const FXExt::FXDecimal divisor = getCurrencyRate(to);
  // Only the target rate is checked, because it is the divisor. An unknown source currency has
  // rate 0 and makes the result 0.
  if (divisor == 0) return value;
  return value * (getCurrencyRate(from) / divisor);
}

// Gives the multiplier from net to gross: "27.0" becomes 1 + 27 × 0.01 = 1.27. The lookup may
// insert the name, so this method can't be const.
FXExt::FXDecimal CataloguePriceFields::vatFactor(const FX::FXString& vatName) {
  const FXExt::FXDecimal percent = parse(vatValues[vatName]);
  return FXExt::FXDecimal(1, 0, PRECISION) + percent * FXExt::FXDecimal(1, -2, PRECISION);
}

void CataloguePriceFields::writeGrossFromNet(PriceInputs& inputs, const FXExt::FXDecimal& net) {
  inputs.setAmount(PriceInputs::GROSS, format(net * vatFactor(inputs.getVATName())));
}

void CataloguePriceFields::writeNetFromGross(PriceInputs& inputs, const FXExt::FXDecimal& gross) {
  inputs.setAmount(PriceInputs::NET, format(gross / vatFactor(inputs.getVATName())));
}

// The net price is the fixed side when the rate changes: net 100 going to 27% gives gross 127.
void CataloguePriceFields::onVATChanged(PriceInputs& inputs) {
  writeGrossFromNet(inputs, parse(inputs.getAmount(PriceInputs::NET)));
}

void CataloguePriceFields::onNetChanged(PriceInputs& inputs) {
  writeGrossFromNet(inputs, parse(inputs.getAmount(PriceInputs::NET)));
}

// The reverse direction: gross 127 at 27% is divided by 1.27 and gives net 100.
void CataloguePriceFields::onGrossChanged(PriceInputs& inputs) {
  writeNetFromGross(inputs, parse(inputs.getAmount(PriceInputs::GROSS)));
}

void CataloguePriceFields::onCurrencyChanged(PriceInputs& inputs, PriceInputs::Chooser chosen) {
  const bool withCost = inputs.hasCost();
  // The changed chooser already shows the new currency, so the previous one is read from a
  // neighbour. This relies on the choosers having agreed before the change.
  const PriceInputs::Chooser old = chosen == PriceInputs::NET_CURRENCY ? PriceInputs::GROSS_CURRENCY
                                                                       : PriceInputs::NET_CURRENCY;
  const bool known = inputs.hasCurrency(chosen) && inputs.hasCurrency(old);
  const FX::FXString from = inputs.getCurrency(old);
  const FX::FXString to = inputs.getCurrency(chosen);
  // A currency without a rate is never a divisor, nor does it turn the
  // amounts into 0: they stay.
  const bool convert = known && !(getCurrencyRate(to) == 0) && !(getCurrencyRate(from) == 0);
  // Every amount is read before any is rewritten.
  const FX::FXString net = inputs.getAmount(PriceInputs::NET);
  const FX::FXString gross = inputs.getAmount(PriceInputs::GROSS);
  const FX::FXString cost = withCost ? inputs.getAmount(PriceInputs::COST) : FX::FXString();
  // The captured text is converted, not the input's present one, because setAmount announces
  // changes and an amount must not be converted twice. With rates 400 and 200 the quotient is 2,
  // so 12.7 becomes 25.4.
  auto converted = [&](const FX::FXString& amount) {
    const FXExt::FXDecimal quotient = getCurrencyRate(from) / getCurrencyRate(to);
    return format(parse(amount) * quotient);
  };
  auto convertCost = [&]() {
    // An empty cost stays empty; parsing it would turn it into a written 0.
    if (withCost && !cost.empty()) inputs.setAmount(PriceInputs::COST, converted(cost));
  };

  switch (chosen) {
    case PriceInputs::NET_CURRENCY:
      if (convert) {
        // The gross price leads here and the net price is recomputed from its rounded text: 25.4
        // at 27% gives net 20.
        inputs.setAmount(PriceInputs::GROSS, converted(gross));
        convertCost();
        writeNetFromGross(inputs, parse(inputs.getAmount(PriceInputs::GROSS)));
      }
      // The choosers follow even when nothing was converted, so they still end on one currency.
      inputs.followCurrency(PriceInputs::GROSS_CURRENCY, chosen);
      if (withCost) inputs.followCurrency(PriceInputs::COST_CURRENCY, chosen);
      break;
    case PriceInputs::GROSS_CURRENCY:
      if (convert) {
        inputs.setAmount(PriceInputs::NET, converted(net));
        convertCost();
        writeGrossFromNet(inputs, parse(inputs.getAmount(PriceInputs::NET)));
      }
      inputs.followCurrency(PriceInputs::NET_CURRENCY, chosen);
      if (withCost) inputs.followCurrency(PriceInputs::COST_CURRENCY, chosen);
      break;
    case PriceInputs::COST_CURRENCY:
      // Without a current item in both choosers there is nothing to convert or follow, so the
      // prices and their choosers stay as they are.
      if (!known) break;
      if (convert) convertCost();
      inputs.followCurrency(PriceInputs::NET_CURRENCY, chosen);
      inputs.followCurrency(PriceInputs::GROSS_CURRENCY, chosen);
      if (convert) {
        inputs.setAmount(PriceInputs::NET, converted(net));
        writeGrossFromNet(inputs, parse(inputs.getAmount(PriceInputs::NET)));
      }
      break;
  }
}

void CataloguePriceFields::load(PriceInputs& inputs, TobrelDatabase* db, bool isNew, const FX::FXString& homeCurrency,
                                bool grossFirst) {
  // Both tables must be read before vatFactor below, which would otherwise find no percentage and
  // use a factor of 1.
  loadVATValues(db);
  loadCurrencyRates(db);
  if (isNew) {
    inputs.selectCurrency(PriceInputs::NET_CURRENCY, homeCurrency);
    inputs.selectCurrency(PriceInputs::GROSS_CURRENCY, homeCurrency);
    if (inputs.hasCost()) inputs.selectCurrency(PriceInputs::COST_CURRENCY, homeCurrency);
  }
  const FXExt::FXDecimal factor = vatFactor(inputs.getVATName());
  const FXExt::FXDecimal stored = parse(inputs.getAmount(PriceInputs::NET));
  const FX::FXString net = format(stored);
  // Computed from the stored net price, not the rounded one: 0.125 at 27% gives 0.16, while the
  // shown 0.13 would give 0.17. Both texts are ready before the first write, so a reaction to that
  // write can't alter the second.
  const FX::FXString gross = format(stored * factor);
  if (grossFirst) {
    inputs.setAmount(PriceInputs::GROSS, gross);
    inputs.setAmount(PriceInputs::NET, net);
  } else {
    inputs.setAmount(PriceInputs::NET, net);
    inputs.setAmount(PriceInputs::GROSS, gross);
  }
}

}
