#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYTABLES_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYTABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Model {

// Creates the three tables, or adds the columns and indexes they lack.
void initDB(TobrelDatabase* db);

}
}
}
}

#endif
