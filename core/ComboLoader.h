#ifndef KORVANE_COMBOLOADER_H
#define KORVANE_COMBOLOADER_H

#include "DataBaseValueLoader.h"

#include <fx.h>

namespace Korvane {

// Builds a fixed choice list: one line per row, the id, a tab and the text.
class ComboLoader : public DataBaseValueLoader {
public:
  FX::FXString choices;

  ComboLoader();
  int processValue(int column, const char* name, const char* value) override;
};

}

#endif
