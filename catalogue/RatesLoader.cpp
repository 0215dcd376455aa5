/*
 * Turns each delivered rate row into a table entry, relying on the name column arriving before the
 * rate column.
 */
#include "RatesLoader.h"

namespace Korvane {

RatesLoader::RatesLoader(DecimalDict& rates, FXExt::FXDecimal factor) : rates(rates), factor(factor) {}

int RatesLoader::processValue(int column, const char*, const char* value) {
  if (column == 1) name = value ? value : "";
  if (column == 2) rates.replace(name.text(), FXExt::FXDecimal(value ? value : "", 4) * factor);
  return 0;
}

}
