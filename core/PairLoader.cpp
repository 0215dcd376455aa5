/*
 * Turns result columns into id and text pairs, carrying the id from column 0 over to the later
 * ones, so column 0 must come first in each row.
 */
#include "PairLoader.h"

#include <cstdio>

namespace Korvane {

PairLoader::PairLoader() : currentId(0), pairs(new IdTextPairs) {}

int PairLoader::processValue(int column, const char*, const char* value) {
  if (column == 0) {
    currentId = 0;
    if (value) sscanf(value, "%d", &currentId);
  } else {
    pairs->push_back(std::make_pair(new int(currentId), std::string(value ? value : "")));
  }
  return 0;
}

void PairLoader::clear() {
  for (auto& pair : *pairs) delete pair.first;
  pairs->clear();
}

PairLoader::~PairLoader() {
  clear();
  delete pairs;
}

}
