#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSCONTAINER_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHITEMSCONTAINER_H

#include "IconPluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

// The batch-number plug-in: batches received and issued on product lines,
// through two item-data entry kinds, with their list and a guard against
// deleting a product that has batches.
class BatchItemsContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(BatchItemsContainer)
public:
  enum { ID_BATCH_LIST = 2 };

  explicit BatchItemsContainer(Tobrel* app);

  // The table and its variables, the two entry kinds and the product guard.
  int init() override;
  // Adds "&Batch(sarzs) listázása" to the stock menu.
  int start() override;
  long onBatchList(FX::FXObject* sender, FX::FXSelector selector, void* data);
};

}
}
}

#endif
