#include "VatLoader.h"

#include "TobrelDatabase.h"

namespace Korvane {

VatLoader::VatLoader() {}

void VatLoader::execute(TobrelDatabase* db) {
  db->execute(this, "select * from v_vatratevalues", true);
}

int VatLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 1) currentName = value ? value : "";
  else if (column == 2) values[currentName] = value ? value : "";
  return 0;
}

}
