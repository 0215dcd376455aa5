#ifndef KORVANE_LOOKUPTABLESTORE_H
#define KORVANE_LOOKUPTABLESTORE_H

#include "DBTable.h"

#include <fx.h>

#include <vector>

class DataBaseValueLoader;
class Statement;
class TobrelDatabase;

namespace Korvane {

// The rows of the seven lookup tables as their editors show them: the id,
// the data columns and, last, how many records use the row.
class LookupTableStore {
public:
  static void loadPayments(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadVATRates(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadCurrencies(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadMeasures(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadPlaceTypes(TobrelDatabase* db, DataBaseValueLoader* loader);
  // Counted per country row: two countries of one name are two rows.
  static void loadCountries(TobrelDatabase* db, DataBaseValueLoader* loader);
  // No usage count: every rule can go.
  static void loadRoundingRules(TobrelDatabase* db, DataBaseValueLoader* loader);
};

// Writes the rows of a lookup editor's table into its database table. New
// rows take the table's autoincrement id; every row written carries the
// user's login name when the table keeps one.
class LookupTablePersister : public DBTablePersister {
public:
  enum Kind { TEXT, INTEGER, NUMBER, NOT_STORED };
  struct Column {
    const char* name;
    Kind kind;
  };

  // `columns` in the order of the table's columns.
  LookupTablePersister(TobrelDatabase* db, const char* table, const char* idColumn, std::vector<Column> columns,
                       bool writesUser);

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int index) override;

private:
  TobrelDatabase* db;
  FX::FXString table;
  FX::FXString idColumn;
  std::vector<Column> columns;
  bool writesUser;

  void bind(Statement& statement, ValueMap& values) const;
};

// The currency editor's rows go through the currency record.
class CurrencyPersister : public DBTablePersister {
public:
  explicit CurrencyPersister(TobrelDatabase* db) : db(db) {}

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int index) override;

private:
  TobrelDatabase* db;
};

}

#endif
