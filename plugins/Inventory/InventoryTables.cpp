/*
 * Describes the plug-in's tables as constant column lists and brings the database in line with
 * them. Counted items refer to their stock-taking and product, reservations to a document line and
 * product; these references are declared with DELETE_CASCADE, so deleting the parent row takes its
 * dependent rows along.
 */
#include "InventoryTables.h"

#include "Model.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

using Korvane::Model::Column;

namespace {

// One stock-taking; pending while it is saved for later.
const Korvane::Model::ColumnDeclaration CHECK[] = {
  {"checkdate", Column::DATE},
  {"commenttext", Column::TEXT},
  {"pending", Column::INTEGER},
};

// One product counted in a stock-taking.
const Korvane::Model::ColumnDeclaration CHECK_ITEM[] = {
  {"t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE},
  {"t_inventorycheck_1", Column::INTEGER, 0, "t_inventorycheck", 0, "", Column::DELETE_CASCADE},
  {"count", Column::DOUBLE},
};

// The reservation of one document line.
const Korvane::Model::ColumnDeclaration BOOKING[] = {
  {"t_invoiceitem_1", Column::INTEGER, 0, "t_invoiceitem", 1, "", Column::DELETE_CASCADE},
  {"t_product_1", Column::INTEGER, 0, "t_product", 1, "", Column::DELETE_CASCADE},
  {"expires", Column::TIMESTAMP},
  {"quantity", Column::DOUBLE},
};

}

void initDB(TobrelDatabase* db) {
  Korvane::Model::Schema schema;
  // Each table joins the schema given to its constructor, so the pointer is not kept here. The
  // sync has to follow all three declarations.
  new Korvane::Model::DeclaredTable(&schema, "t_inventorycheck", CHECK);
  new Korvane::Model::DeclaredTable(&schema, "t_inventorycheckitem", CHECK_ITEM);
  new Korvane::Model::DeclaredTable(&schema, "t_inventorybooking", BOOKING);
  schema.syncWithIndexes(db);
}

}
}
}
}
