#ifndef FXSMARTLISTLOADER_H
#define FXSMARTLISTLOADER_H

#include "FXSmartListItem.h"

namespace FXExt {

// The item source of a search combo: the rows that match a typed text, newly
// created; the combo's list takes them over.
class FXSmartListLoader {
public:
  virtual FX::FXObjectListOf<FXSmartListItem> loadData(const FX::FXString& filter) = 0;
  virtual ~FXSmartListLoader() {}
};

}

#endif
