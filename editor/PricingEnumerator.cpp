/*
 * Collects price provider plug-ins during a module walk and then lets them reprice the invoice.
 * The walk has to come before reprice, which does nothing without a provider. Prices are gathered
 * first and written to the lines only when all providers have been asked.
 */
#include "PricingEnumerator.h"

#include "Invoice.h"
#include "InvoiceItemPriceProviderPlugin.h"

#include <vector>

namespace Korvane {

PricingEnumerator::PricingEnumerator(Invoice* invoice) : invoice(invoice) {}

int PricingEnumerator::enumerate(Plugin::PluginModule* module) {
  // Unchecked cast: the walk may only hand in modules that are price providers.
  providers.append(static_cast<Plugin::InvoiceItemPriceProviderPlugin*>(module));
  return 1;
}

bool PricingEnumerator::reprice() {
  if (!invoice || providers.no() == 0) return false;
  std::vector<FXExt::FXDecimal> prices;
  std::vector<bool> eligible;
  for (FX::FXint i = 0; i < invoice->items.no(); i++) {
    const InvoiceItem* line = invoice->items[i];
    prices.push_back(line->getOrigPriceInCurrency());
    // Eligibility is settled once, before any provider runs.
    eligible.push_back(line->priceType != InvoiceItem::PRICE_FIXED && line->repriceable);
  }
  bool answered = false;
  for (FX::FXint p = 0; p < providers.no(); p++) {
    for (size_t i = 0; i < prices.size(); i++) {
      if (!eligible[i]) continue;
      // Each provider overwrites the previous answer; answers are not combined.
      prices[i] = providers[p]->getItemPriceForRow(invoice, int(i));
      answered = true;
    }
  }
  if (!answered) return false;
  // A provider may have changed the lines meanwhile.
  for (size_t i = 0; i < prices.size() && FX::FXint(i) < invoice->items.no(); i++) {
    if (!eligible[i]) continue;
    InvoiceItem* line = invoice->items[FX::FXint(i)];
    line->setItemPrice(prices[i]);
    line->basePrice = prices[i];
    line->basePriceCurrency = invoice->currency;
  }
  return true;
}

}
