#ifndef KORVANE_SETTLEMENTPERSISTER_H
#define KORVANE_SETTLEMENTPERSISTER_H

#include "ValueMap.h"

class TobrelDatabase;

namespace Korvane {

// Writes the rows of the settlements page to t_settlement. New rows take
// the table's own row numbering. Every operation answers whether its
// statement ran, so that the caller can roll back.
class SettlementPersister {
public:
  explicit SettlementPersister(TobrelDatabase* db);
  virtual ~SettlementPersister();

  virtual bool updateItem(int id, ValueMap values);
  virtual bool deleteItem(int id);
  virtual bool insertItem(ValueMap values);
  // The column name of table column n - 1; empty beyond the six.
  virtual FX::FXString getColName(int n);

private:
  TobrelDatabase* db;
};

}

#endif
