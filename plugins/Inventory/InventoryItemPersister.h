#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYITEMPERSISTER_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYITEMPERSISTER_H

#include "DBTable.h"
#include "Statement.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

// Writes the rows of a stock-taking sheet as items of one stock-taking.
class InventoryItemPersister : public DBTablePersister {
public:
  InventoryItemPersister(TobrelDatabase* db, int checkId);

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  // The counted quantity and the product are stored, nothing else.
  FX::FXString getColName(int column) override;

private:
  int checkId;
  UpdateStatement update;
  DeleteStatement erase;
  InsertStatement insert;
};

}
}
}
}

#endif
