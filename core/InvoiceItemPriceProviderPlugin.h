#ifndef KORVANE_INVOICEITEMPRICEPROVIDERPLUGIN_H
#define KORVANE_INVOICEITEMPRICEPROVIDERPLUGIN_H

#include "FXDecimal.h"
#include "PluginModule.h"

namespace Korvane {

class Invoice;

namespace Plugin {

// Proposes unit prices for document items; the editor asks the providers in
// walk order and keeps the last answer.
class InvoiceItemPriceProviderPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(InvoiceItemPriceProviderPlugin)
public:
  explicit InvoiceItemPriceProviderPlugin(PluginContainer* container);

  // The unit price for the document's item number `row` (from 0).
  virtual FXExt::FXDecimal getItemPriceForRow(const Invoice* invoice, int row) = 0;
};

}
}

#endif
