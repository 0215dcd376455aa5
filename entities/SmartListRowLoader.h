#ifndef KORVANE_SMARTLISTROWLOADER_H
#define KORVANE_SMARTLISTROWLOADER_H

#include "DataBaseValueLoader.h"
#include "FXSmartListItem.h"

namespace Korvane {

// Makes one search-combo row of every result row, each cell a column; line
// feeds become carriage returns so that a row stays one record.
class SmartListRowLoader : public DataBaseValueLoader {
public:
  explicit SmartListRowLoader(FX::FXObjectListOf<FXExt::FXSmartListItem>& items);
  int processValue(int column, const char* name, const char* value) override;

private:
  FX::FXObjectListOf<FXExt::FXSmartListItem>& items;
  FXExt::FXSmartListItem* current;
};

}

#endif
