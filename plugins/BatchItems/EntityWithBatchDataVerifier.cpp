/*
 * Vetoes the deletion of a product for which countBatches finds stored batches; without the veto
 * the cascade from t_product would remove those rows as well.
 */
#include "EntityWithBatchDataVerifier.h"

#include "BatchData.h"
#include "FXPrompt.h"
#include "PluginContainer.h"
#include "Product.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

EntityWithBatchDataVerifier::EntityWithBatchDataVerifier(PluginContainer* container) : EntityPlugin(container) {
  deleteWeight = 10;
}

// Classes derived from Product are covered too.
bool EntityWithBatchDataVerifier::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Product));
}

bool EntityWithBatchDataVerifier::del(Entity* entity) const {
  TobrelDatabase* db = container->app->getDB();
  bool failed = false;
  const int batches = countBatches(db, entity->getId(), &failed);
  // A count that failed is not taken for a product without batches.
  if (failed) return false;
  if (batches <= 0) return true;
  // Only the id was needed so far; the load fetches the name for the message.
  entity->load(db);
  const Product* product = dynamic_cast<const Product*>(entity);
  FXExt::FXPrompt::warning(container->app, FX::MBOX_OK, gettext("Sarzs termék törlése"),
                           gettext("A(z) \"%s\" nevű termék nem törölhető, mert már szerepel a sarzs nyilvántartásban."),
                           product ? product->name.text() : "");
  return false;
}

}
}
}
