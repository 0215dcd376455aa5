#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace Model {

// Creates the five tables, or adds what they lack, and the quantity variable.
void initDB(TobrelDatabase* db);

}
}
}
}

#endif
