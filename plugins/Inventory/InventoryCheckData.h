#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKDATA_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKDATA_H

#include <fx.h>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

// The stock-takings whose comment or date contains `filter`, newest first:
// id, id, checkdate, _active (pending), commenttext.
void getInventoryCheckList(TobrelDatabase* db, DataBaseValueLoader* loader, const FX::FXString& filter);
// Sets the three values from the stored stock-taking; without one nothing is set.
void getInventoryCheckData(TobrelDatabase* db, int id, FX::FXString& comment, FX::FXString& date, bool& finalised);
// The sheet's rows by product name: the products of the stock-taking and
// every stock-kept product not yet in it (id, name, machine count, counted
// quantity, product id); a product not yet counted has minus its id as id.
void getInventoryCheckItems(TobrelDatabase* db, int id, DataBaseValueLoader* loader);
// Stores the stock-taking's row, a new one (id below 1) under a new id from
// the table's sequence; pending unless `final`. False when a statement failed.
bool saveInventoryCheckData(TobrelDatabase* db, int& id, const FX::FXString& comment, const FX::FXString& date, bool final);
// Writes the counted quantities of the stock-taking into the stock; products
// counted with an empty quantity keep their stock as it was.
bool updateInventory(TobrelDatabase* db, int id);
// Deletes the stock-taking with its items, both or neither.
bool deleteInventoryCheck(TobrelDatabase* db, int id);
bool hasOpenedInventoryCheck(TobrelDatabase* db);
// Whether a counted cell can be stored: empty, or a finite number with "."
// or "," before its decimals.
bool isCountText(const FX::FXString& text);

}
}
}
}

#endif
