#ifndef KORVANE_PLUGIN_BATCHITEMS_ENTITYWITHBATCHDATAVERIFIER_H
#define KORVANE_PLUGIN_BATCHITEMS_ENTITYWITHBATCHDATAVERIFIER_H

#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

// Before a product is deleted: one that has batches stays, and the user is told why.
class EntityWithBatchDataVerifier : public EntityPlugin {
public:
  explicit EntityWithBatchDataVerifier(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  // False keeps the product: it has batches, or they could not be counted.
  bool del(Entity* entity) const override;
};

}
}
}

#endif
