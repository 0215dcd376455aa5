/*
 * Turns edits of the counting table into inserts, updates and deletes on t_inventorycheckitem.
 * getColName() names the columns to store, the values arrive in a map keyed by such names, and a
 * write succeeds only when its statement returns SQLITE_OK. The three statements are built once
 * and filled anew for each row.
 */
#include "InventoryItemPersister.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

namespace {

// The counted text as the number it stands for: "," reads as ".", an empty text is no count.
FX::FXString countOf(const ValueMap& values) {
  // A missing key and a blank cell both end as an empty text; " 12 " becomes "12".
  const auto found = values.find("realcount");
  FX::FXString count = found == values.end() ? FX::FXString() : found->second;
  return count.trim();
}

}

InventoryItemPersister::InventoryItemPersister(TobrelDatabase* db, int checkId)
    : checkId(checkId),
      update(db, "t_inventorycheckitem", "t_inventorycheckitem_id=%id"),
      erase(db, "t_inventorycheckitem"),
      insert(db, "t_inventorycheckitem") {}

FX::FXString InventoryItemPersister::getColName(int column) {
  if (column == 3) return "realcount";
  if (column == 4) return "t_product_1";
  return FX::FXString();
}

bool InventoryItemPersister::insertItem(ValueMap values) {
  const auto product = values.find("t_product_1");
  insert.setInt("t_product_1", product == values.end() ? FX::FXString() : product->second);
  insert.setInt("t_inventorycheck_1", checkId);
  insert.setDouble("count", countOf(values));
  return insert.execute(nullptr, true) == SQLITE_OK;
}

// The product is not written here, so a row keeps the one it was inserted with.
bool InventoryItemPersister::updateItem(int id, ValueMap values) {
  update.setInt("id", id);
  update.setInt("t_inventorycheck_1", checkId);
  update.setDouble("count", countOf(values));
  return update.execute(nullptr, true) == SQLITE_OK;
}

bool InventoryItemPersister::deleteItem(int id) {
  erase.setInt("t_inventorycheckitem_id", id);
  return erase.execute(nullptr, true) == SQLITE_OK;
}

}
}
}
}
