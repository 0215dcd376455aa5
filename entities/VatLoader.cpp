/*
 * Runs its query with itself as the receiver of the cells and gathers the rates in a map.
 */
#include "VatLoader.h"

#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {

VatLoader::VatLoader() {}

void VatLoader::execute(TobrelDatabase* db) { Statement(db, "select * from v_vatratevalues").execute(this, true); }

int VatLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // The name must arrive before its rate, so the column order of the view matters.
  if (column == 1) currentName = value ? value : "";
  else if (column == 2) values[currentName] = value ? value : "";
  return 0;
}

}
