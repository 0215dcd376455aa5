#ifndef KORVANE_VALUEMAP_H
#define KORVANE_VALUEMAP_H

#include <fx.h>

#include <map>

namespace Korvane {

// A row as forms, editable tables and their persisters exchange it: column
// name to text, the names in byte order.
typedef std::map<FX::FXString, FX::FXString> ValueMap;

// The value of column `name`, empty when the row has none.
inline FX::FXString valueOf(const ValueMap& values, const char* name) {
  const auto found = values.find(name);
  return found == values.end() ? FX::FXString() : found->second;
}

}

#endif
