#ifndef KORVANE_CATALOGUERECORDSTORE_H
#define KORVANE_CATALOGUERECORDSTORE_H

#include "DBFormPersister.h"
#include "DBTable.h"
#include "LookupTableStore.h"

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

// The rows the catalogue editors read into their forms, by column name.
class CatalogueRecordStore {
public:
  static void loadProduct(TobrelDatabase* db, int id, DataBaseValueLoader* loader);
  // lastprice ("price currency"), refresh ("2014.03.05.") and count (whole).
  static void loadProductStock(TobrelDatabase* db, int id, DataBaseValueLoader* loader);
  static void loadService(TobrelDatabase* db, int id, DataBaseValueLoader* loader);
  static void loadSuite(TobrelDatabase* db, int id, DataBaseValueLoader* loader);
  // The suite's items: id, product, service and suite ids, name, quantity,
  // unit, price and the suite.
  static void loadSuiteItems(TobrelDatabase* db, int suiteId, DataBaseValueLoader* loader);
  // Active partners marked as the own company.
  static int countOwnCompanies(TobrelDatabase* db);
};

// The form persisters of the product, service and suite editors: each
// writes the columns its editor shows and the user's login name.
class ProductPersister : public SimpleFormPersister {
public:
  explicit ProductPersister(TobrelDatabase* db) : SimpleFormPersister(db, "t_product") {}
  void setFields(Statement* statement, ValueMap values) override;
};

class ServicePersister : public SimpleFormPersister {
public:
  explicit ServicePersister(TobrelDatabase* db) : SimpleFormPersister(db, "t_service") {}
  void setFields(Statement* statement, ValueMap values) override;
};

class SuitePersister : public SimpleFormPersister {
public:
  explicit SuitePersister(TobrelDatabase* db) : SimpleFormPersister(db, "t_suite") {}
  void setFields(Statement* statement, ValueMap values) override;
};

// The rows of a suite's item table; a new row takes the table's next rowid.
class SuiteItemPersister : public LookupTablePersister {
public:
  explicit SuiteItemPersister(TobrelDatabase* db);
};

}

#endif
