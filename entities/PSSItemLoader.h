#ifndef KORVANE_PSSITEMLOADER_H
#define KORVANE_PSSITEMLOADER_H

#include "FXSmartListLoader.h"

class TobrelDatabase;

namespace Korvane {

// The catalogue rows of the item search fields: active products, services
// and suites whose name contains the typed text or whose barcode is exactly
// it, ordered by name. The suite being edited is never offered.
class PSSItemLoader : public FXExt::FXSmartListLoader {
public:
  // excludedSuite: the suite that must not be offered, -1 for none.
  PSSItemLoader(TobrelDatabase* db, int excludedSuite);
  FX::FXObjectListOf<FXExt::FXSmartListItem> loadData(const FX::FXString& filter) override;

  // The query, with the placeholders %filter (a LIKE pattern), %barcode and %suiteId.
  static FX::FXString query();

private:
  FX::FXObjectListOf<FXExt::FXSmartListItem> items;
  TobrelDatabase* db;
  FX::FXint excludedSuite;
};

}

#endif
