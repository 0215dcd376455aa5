/*
 * Counts rows by their first cell and ignores the values: three rows of any width give 3.
 */
#include "DataBaseValueLoader.h"

DataBaseValueLoader::DataBaseValueLoader() : numRows(0) {}

int DataBaseValueLoader::processValue(int column, const char*, const char*) {
  if (column == 0) numRows++;
  return 1;
}

int DataBaseValueLoader::getNumRows() const { return numRows; }

DataBaseValueLoader::~DataBaseValueLoader() {}
