#ifndef KORVANE_LOOKUPTABLES_H
#define KORVANE_LOOKUPTABLES_H

class TobrelDatabase;
class DataBaseValueLoader;

namespace Korvane {

// The choice lists of the lookup tables: each runs its query, row id then
// shown text, into the caller's loader.

// Sorted by the Hungarian collation.
class PlaceType {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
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
};

// Only the countries offered in lists (active), sorted by the Hungarian collation.
class Country {
public:
  static void loadCountryList(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadCodeList(TobrelDatabase* db, DataBaseValueLoader* loader);
};

// Sorted by the Hungarian collation.
class VATRate {
public:
  static void getMap(TobrelDatabase* db, DataBaseValueLoader* loader);
};

}

#endif
