#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPTABLES_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPTABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Model {

// Creates the four tables, or adds the columns and indexes they lack.
void init(TobrelDatabase* db);

}
}
}
}

#endif
