#ifndef KORVANE_SUITE_H
#define KORVANE_SUITE_H

#include "CatalogueEntity.h"
#include "DecimalDict.h"

namespace Korvane {

// A bundle of products, services and other suites (the rows of t_suiteitem);
// the entity also expands it into stock quantities. Deleting it leaves the
// member rows.
class Suite : public CatalogueEntity {
public:
  explicit Suite(int id);

  // Adds to `drops` (product id as text to quantity) what `factor` pieces of
  // the suite take from stock, through nested suites of any depth. A suite
  // met again inside its own expansion adds nothing a second time.
  // False when a statement failed.
  static bool getSuiteDrops(TobrelDatabase* db, int suiteId, DecimalDict& drops, FXExt::FXDecimal factor);
};

}

#endif
