#ifndef KORVANE_SERVICE_H
#define KORVANE_SERVICE_H

#include "CatalogueEntity.h"

namespace Korvane {

// A service of the catalogue.
class Service : public CatalogueEntity {
public:
  explicit Service(int id);
  using CatalogueEntity::detectId;

  static int countServiceByName(TobrelDatabase* db, const FX::FXString& name);
  // The id of the service of that name (any case), SZJ code (an empty code
  // matches only a missing one) and unit; -1 when none.
  static int detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& szj, int measureId,
                      bool* failed = nullptr);
  // 1 when services may use the unit, 0 when not, -1 for an unknown unit.
  static int getMeasureIsService(TobrelDatabase* db, int measureId);
};

}

#endif
