#ifndef KORVANE_VALUEMAP_H
#define KORVANE_VALUEMAP_H

#include <fx.h>

#include <map>

namespace Korvane {

// A row as forms, editable tables and their persisters exchange it: column
// name to text, the names in byte order.
typedef std::map<FX::FXString, FX::FXString> ValueMap;

}

#endif
