/*
 * Holds one line of a document and works out its amounts. The line leans on its owning Invoice for
 * the status, the VAT rates and the currency rates, so the owner must be set before calculate or a
 * price conversion runs. getNovat settles the exemption code, getVATName turns it into a key, and
 * calculate builds the amounts on both. The setters only store, so a new price, quantity or key
 * shows in the amounts only after calculate.
 */
#include "InvoiceItem.h"

#include "Invoice.h"
#include "Statement.h"

namespace Korvane {

FXIMPLEMENT(InvoiceItem, Entity, nullptr, 0)

InvoiceItem::InvoiceItem() {}

InvoiceItem::InvoiceItem(Invoice* owner) : invoice(owner) {}

// Copies field by field, so a field added to the class must be added here too or the copy loses
// it. The owner is the new document and not that of the source, and the link to a source line
// starts at 0.
InvoiceItem::InvoiceItem(Invoice* owner, const InvoiceItem& source)
    : Entity(source),
      invoice(owner),
      name(source.name),
      vtsz(source.vtsz),
      quantity(source.quantity),
      measurement(source.measurement),
      itemPrice(source.itemPrice),
      vatName(source.vatName),
      vatRate(source.vatRate),
      grossValue(source.grossValue),
      value(source.value),
      vatValue(source.vatValue),
      itemType(source.itemType),
      catalogueId(source.catalogueId),
      sourceType(source.sourceType),
      stockCount(source.stockCount),
      measurementId(source.measurementId),
      vatId(source.vatId),
      invoiceItem(0),
      groupName(source.groupName),
      itemComment(source.itemComment),
      priceType(source.priceType),
      repriceable(source.repriceable),
      sourceNovat(source.sourceNovat),
      novat(source.novat),
      vatBase(source.vatBase),
      vat46(source.vat46),
      currencyRate(source.currencyRate),
      printNote(source.printNote),
      basePrice(source.basePrice),
      basePriceCurrency(source.basePriceCurrency),
      origPrice(source.origPrice),
      origCurrency(source.origCurrency),
      quantityLimit(source.quantityLimit) {
  if (owner && (owner->status == Invoice::OPEN_STORNO || owner->status == Invoice::OPEN_CORRECTION)) {
    // A line taken over from an advance or a delivery note keeps pointing
    // there, so that reversing it gives the advance or the quantity back.
    const bool takenOver = source.invoiceItem > 0 && source.sourceType != SOURCE_ENTERED;
    invoiceItem = takenOver ? source.invoiceItem : source.getId();
  }
}

void InvoiceItem::detectId(TobrelDatabase*) {}

void InvoiceItem::setInvoice(Invoice* owner) { invoice = owner; }

void InvoiceItem::setName(const FX::FXString& text) { name = text; }

void InvoiceItem::setVtsz(const FX::FXString& text) { vtsz = text; }

void InvoiceItem::setQuantity(FXExt::FXDecimal amount) { quantity = amount; }

void InvoiceItem::setMeasurement(const FX::FXString& text) { measurement = text; }

void InvoiceItem::setMeasurementId(int id) { measurementId = id; }

void InvoiceItem::setVatId(int id) { vatId = id; }

void InvoiceItem::setItemPrice(FXExt::FXDecimal price) { itemPrice = price; }

void InvoiceItem::setVATName(const FX::FXString& key) { vatName = key; }

void InvoiceItem::setVATRate(FXExt::FXDecimal rate) { vatRate = rate; }

void InvoiceItem::setInvoiceItem(int lineId) { invoiceItem = lineId; }

void InvoiceItem::setValue(FXExt::FXDecimal amount) { value = amount; }

void InvoiceItem::setVATValue(FXExt::FXDecimal amount) { vatValue = amount; }

void InvoiceItem::setGrossValue(FXExt::FXDecimal amount) { grossValue = amount; }

void InvoiceItem::setCurrencyRate(FXExt::FXDecimal rate) { currencyRate = rate; }

// The order decides. An advance line keeps the code of its source even in a correction, other
// lines of an open correction follow the base document, and only the rest use their own code.
int InvoiceItem::getNovat() const {
  if (sourceType == SOURCE_ADVANCE) return sourceNovat;
  if (invoice && invoice->status == Invoice::OPEN_CORRECTION) return invoice->baseNovat;
  return novat;
}

// With plain set the stored key comes back untouched. Otherwise AM and FA hide it; the other
// exempt codes have no key here and fall through to the stored one.
FX::FXString InvoiceItem::getVATName(unsigned char plain) const {
  if (!plain) {
    const int code = getNovat();
    if (code == NOVAT_AM) return "AM";
    if (code == NOVAT_FA) return "FA";
  }
  return vatName;
}

void InvoiceItem::calculate() {
  const int code = getNovat();
  const bool exempt = code == NOVAT_AM || code == NOVAT_FA;
  // The rate is looked up anew by the effective key, so a rate set by hand lasts only until the
  // next calculation.
  vatRate = invoice->getVatRate2Name(getVATName(false));
  value = itemPrice * quantity;
  if (exempt) {
    vatValue = FXExt::FXDecimal();
    grossValue = value;
  } else if (value == 0) {
    value = FXExt::FXDecimal();
    vatValue = FXExt::FXDecimal();
    grossValue = FXExt::FXDecimal();
  } else {
    // For example 3 pieces at 1000 with a rate of 0.27 give 3000 net, 810 VAT and 3810 gross. The
    // amounts are not rounded in this step.
    vatValue = value * vatRate;
    grossValue = vatRate == 0 ? value : vatValue + value;
  }
}

FXExt::FXDecimal InvoiceItem::getCurrencyRate() const {
  // A rate of -1 marks a line without its own rate, which then follows the document's.
  return currencyRate == -1 ? invoice->currencyRate : currencyRate;
}

FXExt::FXDecimal InvoiceItem::getPriceInBaseCurrency(FXExt::FXDecimal amount, const FX::FXString& currency) const {
  return invoice->getPriceInBaseCurrency(amount, currency);
}

FXExt::FXDecimal InvoiceItem::getPriceInOrigCurrency() {
  // Converts through the home currency: 10 at a rate of 400 into a currency at 320 is 10 * 400 /
  // 320 = 12.5. The rate of the target currency must not be 0.
  return itemPrice * invoice->getCurrencyRate(invoice->currency) / invoice->getCurrencyRate(origCurrency);
}

FXExt::FXDecimal InvoiceItem::getBasePriceInCurrency() {
  return basePrice * invoice->getCurrencyRate(basePriceCurrency) / invoice->getCurrencyRate(invoice->currency);
}

FXExt::FXDecimal InvoiceItem::getOrigPriceInCurrency() const {
  // The opposite direction of getPriceInOrigCurrency: 12.5 at 320 into a document currency at 400
  // gives 10.
  return origPrice * invoice->getCurrencyRate(origCurrency) / invoice->getCurrencyRate(invoice->currency);
}

bool InvoiceItem::keepsCataloguePrice() const {
  // True only for a price from another currency that still equals its converted catalogue price
  // exactly. A price changed by hand gives false, and so does a catalogue price already in the
  // document's currency.
  return origCurrency != invoice->currency && itemPrice == getOrigPriceInCurrency();
}

void InvoiceItem::setXMLItemPrice(FXExt::FXDecimal price) {
  itemPrice = invoice->getPriceInBaseCurrency(price, invoice->currency);
}

// Adds up the lines that point to the source line through their invoiceItem link. Incoming
// documents count in one status only. On the other side stornos and corrections count beside
// invoices, because their lines keep pointing to the delivery note. Documents still open are left
// out.
FXExt::FXDecimal InvoiceItem::getUsedDeliveryQuantity(TobrelDatabase* db, int sourceLine, unsigned char incoming) const {
  Statement sum(db, incoming ? "select sum(quantity) from t_invoiceitem ii join t_invoice i on ii.t_invoice_1=i.t_invoice_id "
                               "where ii.t_invoiceitem_1=%itemid and i.t_invoicestatus_1=%closed;"
                             : "select sum(quantity) from t_invoiceitem ii join t_invoice i on ii.t_invoice_1=i.t_invoice_id "
                               "where ii.t_invoiceitem_1=%itemid and i.t_invoicestatus_1 in (%closed, %storno, %correction);");
  sum.setInt("itemid", sourceLine);
  sum.setInt("closed", incoming ? Invoice::INCOMING : Invoice::INVOICE);
  sum.setInt("storno", Invoice::STORNO);
  sum.setInt("correction", Invoice::CORRECTION);
  // An SQL sum over no rows is null, hence the "0" passed along for a source line that nothing has
  // used yet.
  return FXExt::FXDecimal(sum.queryString("0", true), 4);
}

}
