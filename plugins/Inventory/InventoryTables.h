#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYTABLES_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYTABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

// One stock-taking; pending while it is saved for later.
class InventoryCheck : public Korvane::Model::Table {
  FXDECLARE(InventoryCheck)
protected:
  InventoryCheck() {}

public:
  explicit InventoryCheck(Korvane::Model::Schema* schema);
  void init() override;
};

// One product counted in a stock-taking.
class InventoryCheckItem : public Korvane::Model::Table {
  FXDECLARE(InventoryCheckItem)
protected:
  InventoryCheckItem() {}

public:
  explicit InventoryCheckItem(Korvane::Model::Schema* schema);
  void init() override;
};

// The reservation of one document line.
class InventoryBooking : public Korvane::Model::Table {
  FXDECLARE(InventoryBooking)
protected:
  InventoryBooking() {}

public:
  explicit InventoryBooking(Korvane::Model::Schema* schema);
  void init() override;
};

// Creates the three tables, or adds the columns and indexes they lack.
void initDB(TobrelDatabase* db);

}
}
}
}

#endif
