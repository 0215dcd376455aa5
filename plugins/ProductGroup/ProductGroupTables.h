#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTABLES_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTGROUPTABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Model {

// Creates the group and membership tables; on every later start the
// statements fail because the tables exist, which is not reported.
void initDB(TobrelDatabase* db);

}
}
}
}

#endif
