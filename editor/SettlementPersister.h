#ifndef KORVANE_SETTLEMENTPERSISTER_H
#define KORVANE_SETTLEMENTPERSISTER_H

#include "DBTable.h"

class TobrelDatabase;

namespace Korvane {

// Writes the rows of the settlements page to t_settlement. New rows take
// the table's own row numbering. Every operation answers whether its
// statement ran, so that the caller can roll back.
class SettlementPersister : public DBTablePersister {
public:
  explicit SettlementPersister(TobrelDatabase* db);
  ~SettlementPersister() override;

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  // The column name of table column n - 1; empty beyond the six.
  FX::FXString getColName(int n) override;

private:
  TobrelDatabase* db;
};

}

#endif
