#include "AdvanceItemLoader.h"

#include <cstdlib>

namespace Korvane {

AdvanceItemLoader::AdvanceItemLoader() : key(0) {}

int AdvanceItemLoader::processValue(int column, const char*, const char* cell) {
  const char* value = cell ? cell : "";
  if (column == 0) key = int(strtol(value, nullptr, 10));
  if (column == 1) documents.append(int(strtol(value, nullptr, 10)));
  if (column == 2) values.insert(FX::FXStringVal(key).text(), FXExt::FXDecimal(value, 4));
  return 1;
}

}
