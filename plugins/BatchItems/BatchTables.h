#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHTABLES_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHTABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace BatchItems {
namespace Model {

// One receipt of a batch of a product: what came in and what went out since.
class Batch : public Korvane::Model::Table {
  FXDECLARE(Batch)
protected:
  Batch() {}

public:
  explicit Batch(Korvane::Model::Schema* schema);
  void init() override;
};

// Creates t_batch, or adds what it lacks, and seeds the two batch variables
// once, when the incoming one is missing.
void initDb(TobrelDatabase* db);

}
}
}
}

#endif
