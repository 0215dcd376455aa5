#ifndef KORVANE_RATESLOADER_H
#define KORVANE_RATESLOADER_H

#include "DataBaseValueLoader.h"
#include "DecimalDict.h"

namespace Korvane {

// Fills a rate table from rows of (id, name, rate): the rate, times the
// factor, under the name; a second row of a name replaces the first.
class RatesLoader : public DataBaseValueLoader {
  DecimalDict& rates;
  FXExt::FXDecimal factor;
  FX::FXString name;

public:
  RatesLoader(DecimalDict& rates, FXExt::FXDecimal factor);
  int processValue(int column, const char* columnName, const char* value) override;
};

}

#endif
