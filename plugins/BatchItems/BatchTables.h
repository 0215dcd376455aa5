#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHTABLES_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHTABLES_H

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace BatchItems {
namespace Model {

// Creates t_batch (one receipt of a batch of a product: what came in and
// what went out since), or adds what it lacks, and seeds the two batch
// variables once, when the incoming one is missing.
void initDb(TobrelDatabase* db);

}
}
}
}

#endif
