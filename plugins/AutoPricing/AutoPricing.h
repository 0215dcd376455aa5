#ifndef KORVANE_PLUGIN_AUTOPRICING_AUTOPRICING_H
#define KORVANE_PLUGIN_AUTOPRICING_AUTOPRICING_H

#include "EntityPlugin.h"
#include "FXDecimal.h"
#include "PluginContainer.h"

class TobrelDatabase;

namespace Korvane {

class Invoice;
class InvoiceItem;

namespace Plugin {
namespace AutoPricing {

// Keeps the catalogue's sale prices in step with what issued incoming
// invoices pay, raised by a margin.
class AutoPricingContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(AutoPricingContainer)
public:
  // The margin in percent.
  int priceRate = 0;

  explicit AutoPricingContainer(Tobrel* app);

  int init() override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

// The hook after a document's own save, last of the after-save hooks.
class AutoPricingModule : public EntityPlugin {
  FXDECLARE_ABSTRACT(AutoPricingModule)
public:
  explicit AutoPricingModule(AutoPricingContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  // Reprices the catalogue from an issued incoming invoice; always true, so
  // that no failed price stops the document's save.
  bool save(Entity* entity) const override;

private:
  AutoPricingContainer* owner;
};

// The sale price for a line's price `price` in currency `from`, in the
// catalogue currency `to`: converted at the document's rates (`fromRate`,
// `toRate`, units of the home currency each; none when the currencies are
// the same) and raised by `margin` percent, unrounded.
FXExt::FXDecimal salePrice(FXExt::FXDecimal price, const FX::FXString& from, FXExt::FXDecimal fromRate,
                           const FX::FXString& to, FXExt::FXDecimal toRate, int margin);

// Sets the price of every product, service and suite on an issued incoming
// invoice; other documents are left alone. A failed update is reported by
// the database layer and the rest goes on; answers how many failed.
int reprice(TobrelDatabase* db, const Invoice* document, int margin);

}
}
}

#endif
