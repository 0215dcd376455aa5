#ifndef KORVANE_PRICINGENUMERATOR_H
#define KORVANE_PRICINGENUMERATOR_H

#include "PluginModule.h"

#include <FXArray.h>

namespace Korvane {

class Invoice;

namespace Plugin {
class InvoiceItemPriceProviderPlugin;
}

// The item price providers of the enabled plug-ins, collected once in walk
// order, and the repricing of a document's lines through them.
class PricingEnumerator : public Plugin::PluginModuleEnumerator {
public:
  explicit PricingEnumerator(Invoice* invoice);

  // Keeps the module; always 1, so that the walk goes on.
  int enumerate(Plugin::PluginModule* module) override;

  // Asks every provider for every line open to repricing, the last answer
  // standing, and gives those lines the answered prices; false when no
  // provider answered.
  bool reprice();

  Invoice* getInvoice() const { return invoice; }
  int count() const { return providers.no(); }

private:
  Invoice* invoice;
  FX::FXArray<Plugin::InvoiceItemPriceProviderPlugin*> providers;
};

}

#endif
