#ifndef FXHISTORY_H
#define FXHISTORY_H

#include "FXMap.h"

namespace FXExt {

// Use-counted texts kept in one section of the application's registry, so that
// a combo box can offer what the user chose before, most used first.
class FXHistory : public FX::FXObject {
protected:
  FX::FXApp* app;
  FX::FXString section;
  FX::FXManagedObjectListOf<FXPair<FX::FXString, int> > entries;

public:
  FXHistory(FX::FXApp* app, const FX::FXString& section);

  void append(const FX::FXString& text);
  void sort();
  // The entries in their current order; the pairs stay owned by the history.
  FX::FXObjectListOf<FXPair<FX::FXString, int> > getList() const;
  void save();
};

}

#endif
