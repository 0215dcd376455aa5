#include "InventoryTables.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

using Korvane::Model::Column;

FXIMPLEMENT(InventoryCheck, Korvane::Model::Table, nullptr, 0)

InventoryCheck::InventoryCheck(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_inventorycheck") {}

void InventoryCheck::init() {
  addColumn("checkdate", Column::DATE);
  addColumn("commenttext", Column::TEXT);
  addColumn("pending", Column::INTEGER);
}

FXIMPLEMENT(InventoryCheckItem, Korvane::Model::Table, nullptr, 0)

InventoryCheckItem::InventoryCheckItem(Korvane::Model::Schema* schema)
    : Korvane::Model::Table(schema, "t_inventorycheckitem") {}

void InventoryCheckItem::init() {
  addReference("t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE);
  addReference("t_inventorycheck_1", Column::INTEGER, 0, "t_inventorycheck", 0, "", Column::DELETE_CASCADE);
  addColumn("count", Column::DOUBLE);
}

FXIMPLEMENT(InventoryBooking, Korvane::Model::Table, nullptr, 0)

InventoryBooking::InventoryBooking(Korvane::Model::Schema* schema) : Korvane::Model::Table(schema, "t_inventorybooking") {}

void InventoryBooking::init() {
  addReference("t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE);
  addReference("t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE);
  addColumn("expires", Column::TIMESTAMP);
  addColumn("quantity", Column::DOUBLE);
}

void initDB(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  new InventoryCheck(&schema);
  new InventoryCheckItem(&schema);
  new InventoryBooking(&schema);
  // A table created by a sync gets its indexes from the next one.
  schema.sync(db);
  schema.sync(db);
}

}
}
}
}
