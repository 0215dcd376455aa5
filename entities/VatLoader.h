#ifndef KORVANE_VATLOADER_H
#define KORVANE_VATLOADER_H

#include "DataBaseValueLoader.h"

#include <fx.h>

#include <map>

class TobrelDatabase;

namespace Korvane {

// The VAT rates by name ("27%" to "27.0"); of two rates with one name the
// one read last counts.
class VatLoader : private DataBaseValueLoader {
public:
  std::map<FX::FXString, FX::FXString> values;

  VatLoader();
  void execute(TobrelDatabase* db);

private:
  int processValue(int column, const char* name, const char* value) override;

  FX::FXString currentName;
};

}

#endif
