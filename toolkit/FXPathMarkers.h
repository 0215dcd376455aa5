#ifndef FXPATHMARKERS_H
#define FXPATHMARKERS_H

#include "FXMap.h"

namespace FXExt {

// Named folders through which stored paths are kept relative: a path under a
// variable's folder is stored as "${NAME}" followed by the rest, a path beside
// it as "${NAME}/.." or "${NAME}/../.." followed by the rest.
class FXPathMarkers : public FXMap<FX::FXString, FX::FXString> {
protected:
  // (folder length, variable index), longest folder first, earlier definition first among equals.
  FXMap<int, int> order;

public:
  void setVariable(FX::FXString name, FX::FXString folder);
  FX::FXString encodePath(FX::FXString path) const;
  FX::FXString decodePath(FX::FXString path) const;
};

}

#endif
