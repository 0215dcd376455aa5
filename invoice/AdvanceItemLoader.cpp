/*
 * Spreads each row over the members: the line id waits in key for the value in column 2, while a
 * document id is appended for every row, repeats included.
 */
#include "AdvanceItemLoader.h"

namespace Korvane {

AdvanceItemLoader::AdvanceItemLoader() : key(0) {}

int AdvanceItemLoader::processValue(int column, const char*, const char* cell) {
  const char* value = cell ? cell : "";
  if (column == 0) key = FX::FXIntVal(value);
  if (column == 1) documents.append(FX::FXIntVal(value));
  if (column == 2) values.insert(FX::FXStringVal(key).text(), FXExt::FXDecimal(value, 4));
  return 1;
}

}
