#ifndef KORVANE_CATALOGUELISTSTORE_H
#define KORVANE_CATALOGUELISTSTORE_H

#include <fx.h>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

// The rows of the catalogue list windows. The filter text is bound, never
// spliced: it matches names containing it and, for products, services and
// suites, a barcode equal to it.
class CatalogueListStore {
public:
  // Id, name, _active, the one-line address, phone and bank account.
  static void loadPartners(TobrelDatabase* db, const FX::FXString& filter, DataBaseValueLoader* loader);
  // Id, name, stock count and unit, price and currency, last purchase price
  // and date, VAT rate, barcode (when asked for), description, _active,
  // _color (the minimum stock is not above the count) and _pinventory.
  static void loadProducts(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice, bool barcode,
                           DataBaseValueLoader* loader);
  // Id, name, _active, price and currency, unit, VAT rate, description.
  static void loadServices(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice, DataBaseValueLoader* loader);
  static void loadSuites(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice, DataBaseValueLoader* loader);
  // The documents of the partner as buyer keep their copy of its data and
  // lose the reference.
  static bool clearBuyerReferences(TobrelDatabase* db, int partnerId);
};

}

#endif
