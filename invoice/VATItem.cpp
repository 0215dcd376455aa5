/*
 * Computes the VAT and gross sums of one summary row from its rate and net sums, in both
 * currencies. Both constructors end in calculate, which has to be called again after a change of
 * rate, value or homeValue.
 */
#include "VATItem.h"

namespace Korvane {

namespace {

FXExt::FXDecimal rateOrZero(const FXExt::FXDecimal& rate) { return rate.noValue ? FXExt::FXDecimal(0, 0, 4) : rate; }

}

VATItem::VATItem(const FX::FXString& name, FXExt::FXDecimal rate, FXExt::FXDecimal value, unsigned char advance,
                 FXExt::FXDecimal homeValue)
    : name(name), rate(rate), value(value), advance(advance), homeValue(homeValue) {
  calculate();
}

VATItem::VATItem(const VATItem& other)
    : name(other.name),
      rate(other.rate),
      value(other.value),
      vatValue(other.vatValue),
      grossValue(other.grossValue),
      advance(other.advance),
      homeValue(other.homeValue) {
  // Also fills homeVATValue and homeGrossValue, which the initialisers above leave out.
  calculate();
}

void VATItem::calculate() {
  const FXExt::FXDecimal factor = rateOrZero(rate);
  // The rate is a fraction: 0.27 on 1000 gives 270, gross 1270.
  vatValue = factor * value;
  grossValue = value + vatValue;
  homeVATValue = factor * homeValue;
  homeGrossValue = homeValue + homeVATValue;
}

FX::FXString VATItem::getPrintVATName() const { return name; }

FXExt::FXDecimal VATItem::getPrintVATValue() const { return vatValue; }

FXExt::FXDecimal VATItem::getPrintGrossValue() const { return grossValue; }

bool isLessVATItem(const VATItem* a, const VATItem* b) {
  if (!a || !b) return false;
  return rateOrZero(a->rate) < rateOrZero(b->rate);
}

}
