#ifndef KORVANE_PLUGIN_EXPORT2RLBDBF_DBFWRITER_H
#define KORVANE_PLUGIN_EXPORT2RLBDBF_DBFWRITER_H

#include "FXDecimal.h"

#include <fx.h>

class CDBase;

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

// Writes values into the named fields of the current record of a table.
class DBFWriter {
protected:
  CDBase* table;

  explicit DBFWriter(CDBase* table);
  virtual ~DBFWriter();

  // False when the table refuses the text; the field is then unchanged.
  bool put(const char* field, const FX::FXString& text);
  // A date read as "%d-%d-%d" as eight digits; anything else leaves the field alone.
  bool putDate(const char* field, const char* value);
  // The integer part of the amount, truncated toward zero; false when its
  // digits do not fit the field, which then keeps the leftmost ones.
  bool putAmount(const char* field, const FXExt::FXDecimal& amount);
};

}
}
}
}

#endif
