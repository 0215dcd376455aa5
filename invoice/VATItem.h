#ifndef KORVANE_VATITEM_H
#define KORVANE_VATITEM_H

#include "FXDecimal.h"

namespace Korvane {

// One row of a document's VAT summary: the lines of one VAT key, either the
// advance lines or all the others, summed in the document's currency and in
// the home currency.
class VATItem {
public:
  FX::FXString name;
  FXExt::FXDecimal rate;  // without value for the exempt keys "AM" and "FA"
  FXExt::FXDecimal value;
  FXExt::FXDecimal vatValue;
  FXExt::FXDecimal grossValue;
  FX::FXuchar advance;
  FXExt::FXDecimal homeValue;
  FXExt::FXDecimal homeVATValue;
  FXExt::FXDecimal homeGrossValue;

  VATItem(const FX::FXString& name, FXExt::FXDecimal rate, FXExt::FXDecimal value, unsigned char advance,
          FXExt::FXDecimal homeValue);
  VATItem(const VATItem& other);
  VATItem& operator=(const VATItem&) = delete;

  // VAT and gross from the rate and the net sums.
  void calculate();

  FX::FXString getPrintVATName() const;
  FXExt::FXDecimal getPrintVATValue() const;
  FXExt::FXDecimal getPrintGrossValue() const;
};

// The order of printed VAT rows: by rate, a row without rate counting as 0.
bool isLessVATItem(const VATItem* a, const VATItem* b);

}

#endif
