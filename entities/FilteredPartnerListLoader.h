#ifndef KORVANE_FILTEREDPARTNERLISTLOADER_H
#define KORVANE_FILTEREDPARTNERLISTLOADER_H

#include "FXSmartListLoader.h"

class TobrelDatabase;

namespace Korvane {

// The partner rows of the seller and buyer search fields: every partner whose
// name contains the typed text, inactive ones included, by name.
class FilteredPartnerListLoader : public FXExt::FXSmartListLoader {
public:
  explicit FilteredPartnerListLoader(TobrelDatabase* db);
  FX::FXObjectListOf<FXExt::FXSmartListItem> loadData(const FX::FXString& text) override;

private:
  TobrelDatabase* db;
  FX::FXObjectListOf<FXExt::FXSmartListItem> items;
};

}

#endif
