#ifndef KORVANE_ADVANCEITEMLOADER_H
#define KORVANE_ADVANCEITEMLOADER_H

#include "DataBaseValueLoader.h"
#include "DecimalDict.h"

#include <fx.h>
#include <FXArray.h>

namespace Korvane {

// Collects rows of (line id, document id, net value): the lines of drafts
// that deduct from one advance line. The net value is kept under the line
// id, the first row of an id counting.
class AdvanceItemLoader : public DataBaseValueLoader {
public:
  FX::FXint key;
  FX::FXArray<FX::FXint> documents;
  DecimalDict values;

  AdvanceItemLoader();
  int processValue(int column, const char* name, const char* value) override;
};

}

#endif
