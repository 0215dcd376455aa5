#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATABLES_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Model {

// Creates the five tables, or adds the columns and indexes they lack.
void init(TobrelDatabase* db);

}
}
}
}

#endif
