/*
 * Builds list items cell by cell: column 0 opens a new item and the later cells are appended to
 * it, so columns must arrive in order, and a null cell becomes empty text to keep its place.
 */
#include "SmartListRowLoader.h"

namespace Korvane {

SmartListRowLoader::SmartListRowLoader(FX::FXObjectListOf<FXExt::FXSmartListItem>& items)
    : items(items), current(nullptr) {}

int SmartListRowLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 0) {
    current = new FXExt::FXSmartListItem();
    items.append(current);
  }
  FX::FXString cell(value ? value : "");
  cell.substitute('\n', '\r');
  current->append(cell.text());
  return 0;
}

}
