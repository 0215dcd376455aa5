#ifndef KORVANE_LOOKUPTABLES_H
#define KORVANE_LOOKUPTABLES_H

#include <fx.h>

class TobrelDatabase;
class DataBaseValueLoader;

namespace Korvane {

// The choice lists of the lookup tables: each runs its query, row id then
// shown text, into the caller's loader.

// Rows are matched by name without regard to letter case. A new row takes
// the next id of its table's sequence; a refused insert sets `failed` and
// still answers the id it drew (-1 when none could be drawn).

// Sorted by the Hungarian collation.
class PlaceType {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
  // -1 for no type: an empty name or a placeholder beginning with "[";
  // otherwise the type of that name, inserted when new.
  static int detect(TobrelDatabase* db, const FX::FXString& name, bool* failed = nullptr);
  static int insert(TobrelDatabase* db, const FX::FXString& name, bool* failed = nullptr);
};

// In the engine's row order.
class Measure {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
};

// In the engine's row order.
class PaymentMode {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
  // The mode of that name, -1 when there is none. Look-ups that take
  // `failed` set it when their statement failed.
  static int find(TobrelDatabase* db, const FX::FXString& name, bool* failed = nullptr);
  // -1 for an empty name; otherwise the mode of that name, inserted with delay 0 when new.
  static int detect(TobrelDatabase* db, const FX::FXString& name, bool* failed = nullptr);
  static int insert(TobrelDatabase* db, const FX::FXString& name, int delay, bool* failed = nullptr);
  // The id and the delay of the mode whose name is exactly `name`, or `def`.
  static int idOfName(TobrelDatabase* db, const FX::FXString& name, int def, bool* failed = nullptr);
  static int delayOfName(TobrelDatabase* db, const FX::FXString& name, int def, bool* failed = nullptr);
};

// Only the countries offered in lists (active), sorted by the Hungarian collation.
class Country {
public:
  static void loadCountryList(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadCodeList(TobrelDatabase* db, DataBaseValueLoader* loader);
  // A new country, offered in lists.
  static int insert(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& code, bool* failed = nullptr);
};

// Sorted by the Hungarian collation.
class VATRate {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
};

}

#endif
