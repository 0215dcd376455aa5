/*
 * Pricing actions and take-over checks for a document's lines. The price functions write the item
 * price, base price, base currency and price type together, so a fixed line carries its price in
 * the document's own currency. An allowance takes two calls: allowanceFactor turns the percentage
 * into a factor, which applyAllowance multiplies in. The remaining functions only read the
 * document, to decide what may be offered or asked and to build message texts.
 */
#include "LineActions.h"

#include "Invoice.h"
#include "Partner.h"

#include <libintl.h>

namespace Korvane {
namespace LineActions {

namespace {

bool stored(const Partner* partner) { return partner && partner->getId() > 0; }

}

bool resetPrice(const Invoice& document, InvoiceItem& line) {
  if (!line.repriceable) return false;
  line.setItemPrice(line.getOrigPriceInCurrency());
  line.basePrice = line.itemPrice;
  line.basePriceCurrency = document.currency;
  line.priceType = InvoiceItem::PRICE_FIXED;
  return true;
}

// Switching off resets only a line that still follows the catalogue; one already fixed keeps the
// price it has.
bool enableAllowance(const Invoice& document, InvoiceItem& line, bool enabled) {
  if (!line.repriceable) return false;
  if (enabled) {
    line.priceType = InvoiceItem::PRICE_FOLLOWS_CATALOGUE;
    return true;
  }
  if (line.priceType == InvoiceItem::PRICE_FOLLOWS_CATALOGUE) resetPrice(document, line);
  line.priceType = InvoiceItem::PRICE_FIXED;
  return true;
}

// 12.5 gives "12.5", then 0.1250, then the factor 0.8750. A negative percentage gives a factor
// above 1, a surcharge.
FXExt::FXDecimal allowanceFactor(double percentage) {
  const FXExt::FXDecimal entered(FX::FXStringFormat("%G", percentage), 4);
  return FXExt::FXDecimal(1, 0, 4) - entered / 100LL;
}

// The factor multiplies the original price, not the current one, so allowances don't add up: 100
// with 0.9 and later 0.8 ends at 80, not 72.
bool applyAllowance(const Invoice& document, InvoiceItem& line, const FXExt::FXDecimal& factor) {
  if (line.itemType == InvoiceItem::ITEM_NONE) return false;
  line.setItemPrice(line.getOrigPriceInCurrency() * factor);
  line.basePrice = line.itemPrice;
  line.basePriceCurrency = document.currency;
  line.priceType = InvoiceItem::PRICE_FIXED;
  return true;
}

bool priceEntriesShown(int status, int itemType) {
  if (status >= 200 && status <= 299) return false;
  if (status == 102 || status == 104 || status == 154 || status == 303 || status == 353) return false;
  return itemType != InvoiceItem::ITEM_NONE;
}

bool deliveryTakeOverEnabled(const Invoice& document) {
  if (document.novat == Invoice::NOVAT_REVERSE_CHARGE || document.currencyId <= 0) return false;
  const int status = document.status;
  // The partner that must be stored is the other party: the buyer on outgoing documents, the
  // seller on incoming ones.
  if (status == Invoice::OPEN_INVOICE || status == Invoice::OPEN_CORRECTION) return stored(document.buyer);
  return status == Invoice::OPEN_INCOMING && stored(document.seller);
}

bool advanceTakeOverEnabled(const Invoice& document) {
  const int status = document.status;
  return stored(document.buyer) && document.currencyId > 0 &&
         (status == Invoice::OPEN_INVOICE || status == Invoice::OPEN_CORRECTION) &&
         document.novat != Invoice::NOVAT_REVERSE_CHARGE;
}

FX::FXString noDeliveryText(const Invoice& document) {
  // Seller and buyer are both dereferenced, so neither may be null here.
  return FX::FXStringFormat(gettext("Nem találtam \"úton levő\" szállítólevelet\n   - %s szállítóhoz,\n   - %s "
                                    "vevőhöz,\n   - %s pénznemben!\n"),
                            document.seller->name.text(), document.buyer->name.text(), document.currency.text());
}

FX::FXString noAdvanceText(const Invoice& document) {
  return FX::FXStringFormat(gettext("Nem találtam \"fel nem használt\" előlegszámlát\n   - %s vevőhöz,\n   - %s "
                                    "pénznemben!\n"),
                            document.buyer->name.text(), document.currency.text());
}

bool reverseChargeAsks(const Invoice& document) {
  if (document.status != Invoice::OPEN_INVOICE && document.status != Invoice::OPEN_STORNO) return false;
  return document.countItemsWithSourceType(InvoiceItem::SOURCE_ADVANCE) > 0 ||
         document.countItemsWithSourceType(InvoiceItem::SOURCE_DELIVERY) > 0;
}

}
}
