/*
 * Holds the SQL of the stock-takings: listing, reading, saving, carrying the counts into the stock
 * and deleting. In t_inventorycheck, pending is 1 while a stock-taking is open and 0 once it is
 * final. Reading functions pass their rows to a DataBaseValueLoader. Only the deletion opens a
 * transaction of its own; a caller who saves and then updates the stock has to put both into one,
 * as InventoryCheckWindow does.
 */
#include "InventoryCheckData.h"

#include "DBTransaction.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

namespace {

bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// Writes straight into the caller's variables through references, so they must outlive the query.
// With no row they keep their values.
class CheckDataLoader : public DataBaseValueLoader {
public:
  FX::FXString& comment;
  FX::FXString& date;
  bool& finalised;

  CheckDataLoader(FX::FXString& comment, FX::FXString& date, bool& finalised)
      : comment(comment), date(date), finalised(finalised) {}

  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    const FX::FXString cell(value ? value : "");
    if (column == 0) comment = cell;
    if (column == 1) date = cell;
    // The column holds the opposite of the flag: "0" means final. A null becomes an empty text and
    // counts as open.
    if (column == 2) finalised = cell == "0";
    return 1;
  }
};

}

void getInventoryCheckList(TobrelDatabase* db, DataBaseValueLoader* loader, const FX::FXString& filter) {
  Statement select(db, "select t_inventorycheck_id, t_inventorycheck_id id, checkdate, pending _active, commenttext from "
                       "t_inventorycheck where commenttext like %filter or checkdate like %filter order by "
                       "t_inventorycheck_id desc;");
  select.setLike("filter", filter);
  select.execute(loader, true);
}

void getInventoryCheckData(TobrelDatabase* db, int id, FX::FXString& comment, FX::FXString& date, bool& finalised) {
  Statement select(db, "select commenttext, checkdate, pending from t_inventorycheck where t_inventorycheck_id=%id");
  select.setInt("id", id);
  CheckDataLoader loader(comment, date, finalised);
  select.execute(&loader, true);
}

void getInventoryCheckItems(TobrelDatabase* db, int id, DataBaseValueLoader* loader) {
  // The condition on the stock-taking sits in the join, so a product counted only in another one
  // still appears, as not yet counted. Product 42 without an item gets the id -42, and its counted
  // quantity starts as the machine count. Products that already have an item stay listed even if
  // inventory is no longer 1.
  Statement select(db, "select coalesce(t_inventorycheckitem_id, -1*t_product_id) AS id, p.name , i.count machinecount, "
                       "coalesce( ici.count, i.count)  AS realcount, t_product_id from t_product p left join t_inventory i "
                       "on p.t_product_id=i.t_product_1 left join  t_inventorycheckitem as ici on "
                       "p.t_product_id=ici.t_product_1 and (t_inventorycheck_1=%id or t_inventorycheck_1 is null ) where  "
                       "(p.inventory=1 and t_inventorycheck_1 is null) or  not t_inventorycheck_1 is null order by p.name "
                       "asc;");
  select.setInt("id", id);
  select.execute(loader, true);
}

bool saveInventoryCheckData(TobrelDatabase* db, int& id, const FX::FXString& comment, const FX::FXString& date, bool final) {
  if (id < 1) {
    const int newId = db->getNextSeqValue("t_inventorycheck");
    if (newId < 1) return false;
    InsertStatement insert(db, "t_inventorycheck");
    insert.setInt("t_inventorycheck_id", newId);
    insert.setInt("pending", final ? 0 : 1);
    insert.setDate("checkdate", date);
    insert.setString("commenttext", comment);
    if (!ran(insert)) return false;
    // The caller's id changes only after the insertion succeeded, so a failed call can be repeated
    // as a new one. A caller who rolls back later has to restore the old id itself.
    id = newId;
    return true;
  }
  UpdateStatement update(db, "t_inventorycheck", "t_inventorycheck_id=%id");
  update.setInt("id", id);
  update.setInt("pending", final ? 0 : 1);
  update.setDate("checkdate", date);
  update.setString("commenttext", comment);
  return ran(update);
}

bool updateInventory(TobrelDatabase* db, int id) {
  // Two steps are needed because a counted product may have no stock row yet. With A counted 5 and
  // in stock, B counted 3 without a stock row, and C left empty, this sets A to 5, the insertion
  // below adds B with 3, and C stays as it was. Without the where clause, products outside the
  // stock-taking would get a null count.
  Statement counted(db, "update t_inventory set count=(select ici.count from t_inventorycheckitem as ici where "
                        "t_inventory.t_product_1=ici.t_product_1 and t_inventorycheck_1=%id) where t_product_1 in (select "
                        "t_product_1 from t_inventorycheckitem where t_inventorycheck_1=%id and count is not null)");
  counted.setInt("id", id);
  if (!ran(counted)) return false;
  // The inner "is not null" matters: a single null in the list would make "not in" true for no
  // product, and nothing would be added.
  Statement added(db, "insert into t_inventory (t_product_1, count)  select t_product_1, ici.count from t_inventorycheckitem "
                      "ici join t_product p  on p.t_product_id=ici.t_product_1 where t_inventorycheck_1=%id and ici.count "
                      "is not null and t_product_1 not in (select t_product_1 from t_inventory where t_product_1 is not "
                      "null)");
  added.setInt("id", id);
  return ran(added);
}

bool deleteInventoryCheck(TobrelDatabase* db, int id) {
  std::unique_ptr<DBTransaction> unit(db->tx("inventorycheck_delete"));
  if (!unit->isStarted()) return false;
  DeleteStatement items(db, "t_inventorycheckitem");
  items.setInt("t_inventorycheck_1", id);
  DeleteStatement check(db, "t_inventorycheck");
  check.setInt("t_inventorycheck_id", id);
  // The items go before the row they refer to, and the first failure skips the rest.
  if (ran(items) && ran(check) && unit->commit()) return true;
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

bool hasOpenedInventoryCheck(TobrelDatabase* db) {
  return db->queryInt("select count (t_inventorycheck_id) from t_inventorycheck where pending=1", true, -1) > 0;
}

// A decimal comma is turned into a point first, so "1,5" is read as 1.5. strtod must then use up
// the whole text: "12 db" stops at the blank and "1,2,3" at the second point. Infinity and NaN,
// which strtod accepts, are refused, and so is a number that formatDOUBLE would write differently.
bool isCountText(const FX::FXString& text) {
  FX::FXString number(text);
  number.trim();
  if (number.empty()) return true;
  number.substitute(',', '.');
  const char* start = number.text();
  char* end = nullptr;
  const double value = strtod(start, &end);
  return end != start && *end == '\0' && std::isfinite(value) && formatDOUBLE(number) == number;
}

}
}
}
}
