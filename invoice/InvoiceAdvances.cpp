/*
 * Brings lines of other documents into an invoice: deductions of advances the buyer can still use,
 * and delivered goods not yet used up. The load methods query the database through an
 * InvoiceItemLoader, mark each line with its source, append it and recalculate the document. A
 * deduction carries a negative price, and a negative quantity reverses it in a correction.
 * invoiceItem keeps the id of the source line and is the key by which the other methods find an
 * advance again. checkAdvanceItems compares the deductions with the database and lets the user
 * refresh or drop them.
 */
#include "Invoice.h"

#include "EntityPluginProxy.h"
#include "InvoiceItemLoader.h"
#include "Partner.h"
#include "Statement.h"

#include <libintl.h>

namespace Korvane {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);
const FXExt::FXDecimal NEGATE(-1, 0, 4);

// What is still usable of the advance whose line `sourceLine` deducts.
FXExt::FXDecimal usableAdvance(TobrelDatabase* db, int sourceLine) {
  // The amount hangs on the advance invoice, not on its line: the join goes from the line to its
  // invoice and on to t_advance, so different lines of one advance invoice read the same value.
  Statement select(db,
                   "select a.value from t_advance a join t_invoice i on i.t_invoice_id=a.t_invoice_1 join t_invoiceitem ii on "
                   "ii.t_invoice_1=i.t_invoice_id where ii.t_invoiceitem_id=%item;");
  select.setInt("item", sourceLine);
  return FXExt::FXDecimal(select.queryString("0", true), 4);
}

// The dictionaries take text keys, so the source line's id is written out; lines that deduct the
// same source line share one key.
FX::FXString lineKey(const InvoiceItem* line) { return FX::FXStringVal(line->invoiceItem); }

bool isAdvanceLine(const InvoiceItem* line) { return line->sourceType == InvoiceItem::SOURCE_ADVANCE; }

}

// Makes the counterpart of a line by negating only the quantity: a reversed deduction of quantity
// -1 and price -100 becomes quantity 1 at -100, which deducts again.
void Invoice::copyItemData(InvoiceItem* from, InvoiceItem* to) {
  to->setName(from->name);
  to->setVtsz(from->vtsz);
  to->setQuantity(from->quantity * NEGATE);
  to->setMeasurement(from->measurement);
  to->setItemPrice(from->itemPrice);
  to->setVATName(from->getVATName(true));
  to->setVATRate(from->vatRate);
  to->basePrice = from->basePrice;
  to->itemType = from->itemType;
  to->catalogueId = from->catalogueId;
  to->sourceType = from->sourceType;
  to->stockCount = from->stockCount;
  to->setMeasurementId(from->measurementId);
  to->setVatId(from->vatId);
  // The copy is a line of its own and must not carry the id of the original, while invoiceItem
  // below still ties both to the same advance line.
  to->setId(-1);
  to->setInvoiceItem(from->invoiceItem);
  to->groupName = from->groupName;
  to->itemComment = from->itemComment;
  to->priceType = from->priceType;
  to->repriceable = from->repriceable;
  to->basePriceCurrency = from->basePriceCurrency;
  to->origPrice = from->origPrice;
  to->origCurrency = from->origCurrency;
  // Must come last, since the amounts are not copied but worked out from the quantity, price and
  // rate set above.
  to->calculate();
}

// Merges an amount into the first deduction of the same source line and answers whether there was
// one. The amount has the sign of a base price: a deduction at -100 given -50 becomes -150.
// Reversed lines, whose quantity is negative, are passed over, so a reversal cannot be merged into
// itself.
bool Invoice::checkAdvanceExist(int sourceLine, FXExt::FXDecimal amount) {
  const FX::FXObjectListOf<InvoiceItem> lines(items);
  for (FX::FXint i = 0; i < lines.no(); i++) {
    InvoiceItem* line = lines[i];
    if (!isAdvanceLine(line) || !(line->quantity > ZERO) || line->invoiceItem != sourceLine) continue;
    line->basePrice = line->basePrice + amount;
    line->setItemPrice(line->basePrice);
    line->calculate();
    return true;
  }
  return false;
}

// Offers each reversed advance for deduction again, either by enlarging an existing deduction or
// by a new line. The result counts the new lines only, not the merged ones.
int Invoice::addCorrigatedAdvanceItems(TobrelDatabase*) {
  const FX::FXObjectListOf<InvoiceItem> lines(items);
  FX::FXObjectListOf<InvoiceItem> copies;
  for (FX::FXint i = 0; i < lines.no(); i++) {
    InvoiceItem* reversed = lines[i];
    if (!isAdvanceLine(reversed) || !(reversed->quantity < ZERO)) continue;
    if (checkAdvanceExist(reversed->invoiceItem, reversed->basePrice)) continue;
    InvoiceItem* copy = new InvoiceItem(this);
    copyItemData(reversed, copy);
    // Held back until the loop ends, so checkAdvanceExist sees only the lines the document had at
    // the start and not the copies made here.
    copies.append(copy);
  }
  for (FX::FXint i = 0; i < copies.no(); i++) {
    items.append(copies[i]);
    calculate();
  }
  return copies.no();
}

// Adds a deduction line for the lines of the buyer's advance invoices in the document's currency
// that still have a positive amount. Document, buyer and currency must all have ids; otherwise
// nothing is read and the answer is 0.
int Invoice::loadAdvanceInvoiceItems(TobrelDatabase* db) {
  if (getId() < 1 || buyer->getId() < 1 || currencyId < 1) return 0;
  InvoiceItemLoader loader(this);
  // The table bic is joined to no other; it makes the query give rows only when the
  // InvoiceCurrency setting names an existing currency.
  Statement select(db,
                   "select 0, NULL, NULL, ii.productname, a.value as itemprice, ii.quantity, ii.measurement, ii.vtsz_szj, "
                   "ii.vatrate, a.value as value, 0  as vatvalue, 0 as grossvalue, NULL, ii.t_measurement_1, "
                   "ii.t_vatrate_1, a.value baseitemprice, ii.t_invoiceitem_id, 'A(z) ' || inv.reference || ' azonosítójú, ' "
                   "|| replace(inv.created, '-', '.') || '. keltezésű előlegszámlából', ii.itemcomment, ii.pricetype, "
                   "inv.novat, c.name as basecurrency, a.value as origprice, c.name as origcurrency from t_invoiceitem ii "
                   "join t_invoice inv on ii.t_invoice_1=inv.t_invoice_id join t_advance a on a.t_invoice_1=inv.t_invoice_id "
                   "join t_vatrate v on v.t_vatrate_id=ii.t_vatrate_1 join t_currency c on inv.t_currency_1=c.t_currency_id, "
                   "t_currency bic where bic.name=(select value from t_settings where name='InvoiceCurrency') and "
                   "inv.t_invoicestatus_1=%status and inv.t_partner_2=%partner and inv.t_currency_1=%currency and "
                   "a.value>0;");
  select.setInt("status", ADVANCE);
  select.setInt("partner", buyer->getId());
  select.setInt("currency", currencyId);
  select.execute(&loader, true);
  for (FX::FXint i = 0; i < loader.items.no(); i++) {
    InvoiceItem* line = loader.items[i];
    line->setVATRate(getVatRate2Name(line->getVATName(true)));
    // The query gives the usable amount as a positive price; negated, it lowers the total: 1000
    // becomes -1000. The base and original prices below are taken after this, so they carry the
    // same sign.
    line->setItemPrice(line->itemPrice * NEGATE);
    line->itemType = InvoiceItem::ITEM_ADVANCE;
    line->basePrice = line->itemPrice;
    line->origPrice = line->itemPrice;
    line->sourceType = InvoiceItem::SOURCE_ADVANCE;
    line->sourceNovat = detectInvoiceItemSourceNovat(line->invoiceItem, db);
    line->stockCount = FXExt::FXDecimal();
    line->repriceable = true;
    line->setCurrencyRate(detectItemCurrencyRate(db, line->invoiceItem));
    items.append(line);
    calculate();
  }
  return loader.count;
}

// Asks the user only when a deduction exceeds what is usable now; an advance that has grown raises
// no question. Yes sets the deductions to the usable amount, No removes them, and another answer
// leaves the lines alone. Documents other than open invoices and open corrections are not checked.
int Invoice::checkAdvanceItems(TobrelDatabase* db, const Question& ask) {
  if (status != OPEN_INVOICE && status != OPEN_CORRECTION) return 0;
  const bool correction = status == OPEN_CORRECTION;
  DecimalDict available;
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    if (!isAdvanceLine(line)) continue;
    const FX::FXString key = lineKey(line);
    if (!correction) {
      available.insert(key.text(), usableAdvance(db, line->invoiceItem));
      continue;
    }
    // A returned deduction of the base invoice is usable again.
    const FXExt::FXDecimal contribution = line->quantity < ZERO ? line->value : usableAdvance(db, line->invoiceItem);
    const FXExt::FXDecimal sum = available.find(key.text());
    // The first line of a key finds no value and starts the sum. In a correction, a returned
    // deduction of 100 and a new one whose advance has 30 left make 130 usable.
    available.replace(key.text(), sum.noValue ? contribution : sum + contribution);
  }
  bool changed = false;
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    if (!isAdvanceLine(line) || (correction && !(line->quantity > ZERO))) continue;
    // A deduction's value is negative, so it is turned round to compare: -120 against 100 usable
    // counts as changed. The loop above entered a key for each advance line, so the lookup finds
    // its amount.
    if (line->value * NEGATE > available.find(lineKey(line).text())) changed = true;
  }
  if (!changed) return 0;

  const FX::FXuint answer = ask(gettext("Előlegek változása (figyelmeztetés)!"),
                                gettext("A számla legutóbbi megtekintése óta a felhasználható előleg összege megváltozott. "
                                        "Kívánja frissíteni az előlegeket?\nIGEN: az előlegek frissítése\nNEM: az előlegek "
                                        "törlése a számlából"));
  if (answer == FX::MBOX_CLICKED_YES) {
    for (FX::FXint i = 0; i < items.no(); i++) {
      InvoiceItem* line = items[i];
      // In a correction the lines of negative quantity restate the base invoice and must stay as
      // they are; only the new deductions follow the usable amount.
      if (!isAdvanceLine(line) || (correction && !(line->quantity > ZERO))) continue;
      const FXExt::FXDecimal price = available.find(lineKey(line).text()) * NEGATE;
      line->basePrice = price;
      if (correction) {
        line->setItemPrice(price);
        line->origPrice = price;
      } else {
        line->itemPrice = price;
      }
      line->calculate();
    }
    calculate();
  } else if (answer == FX::MBOX_CLICKED_NO) {
    // Runs from the end, because erasing a line moves those after it down and a forward loop would
    // step over one.
    for (FX::FXint i = items.no() - 1; i >= 0; i--) {
      const InvoiceItem* line = items[i];
      if (isAdvanceLine(line) && (!correction || line->quantity > ZERO)) eraseItem(i);
    }
    calculate();
  }
  return 0;
}

// Adds what is left of the partner's delivery note lines, for outgoing and incoming invoices
// alike, and answers how many lines were added. The partner is the seller on an incoming invoice
// and the buyer otherwise.
int Invoice::loadDeliveryInvoiceItems(TobrelDatabase* db) {
  const bool outgoing = status == OPEN_INVOICE || status == OPEN_CORRECTION;
  const bool incoming = status == OPEN_INCOMING;
  int added = 0;
  const Partner* partner = incoming ? seller : buyer;
  if ((outgoing || incoming) && getId() > 0 && partner->getId() > 0 && currencyId > 0) {
    // The inventory and currency joins can repeat a line, which distinct folds together again. The
    // original price comes from the product, else the service, else the suite, else the delivery
    // line itself.
    const FX::FXString columns =
        "select distinct 0, ii.t_service_1, ii.t_product_1, ii.productname, ii.itemprice, ii.quantity, ii.measurement, "
        "ii.vtsz_szj, ii.vatrate, ii.value, ii.vatvalue, ii.grossvalue, ii.t_suite_1, ii.t_measurement_1, ii.t_vatrate_1, "
        "ii.itemprice baseprice, ii.t_invoiceitem_id as t_invoiceitem_1, 'A(z) ' || inv.reference || ' azonosítójú, ' || "
        "replace(inv.created, '-', '.') || '. keltezésű szállítólevélből' ref, ii.itemcomment, ii.pricetype, ii.novat, "
        "ic.name, coalesce( p.price, coalesce( s.price, coalesce( su.price, ii.itemprice) ) ) origprice, coalesce( "
        "c.name, ic.name ) origcurr from t_invoiceitem ii left join t_product p on ii.t_product_1=t_product_id left join "
        "t_inventory iny on t_product_id=iny.t_product_1 left join t_service s on ii.t_service_1=t_service_id left join "
        "t_suite su on ii.t_suite_1=su.t_suite_id join t_invoice inv on ii.t_invoice_1=inv.t_invoice_id ";
    // Ends with an open parenthesis that the condition added in either branch below closes.
    const FX::FXString rest =
        "left join t_currency c on (c.t_currency_id=p.t_currency_1 or c.t_currency_id=s.t_currency_1 or "
        "c.t_currency_id=su.t_currency_1) , t_currency bic where bic.name=(select value from t_settings where "
        "name='InvoiceCurrency') and (";
    Statement select(db, outgoing ? columns + "join t_currency ic on inv.t_currency_1=ic.t_currency_id " + rest +
                                        "inv.t_partner_2=%partner and inv.t_currency_1=%currency and "
                                        "inv.t_invoicestatus_1=%status)"
                                  : columns + "join t_currency ic on (inv.t_currency_1=ic.t_currency_id) " + rest +
                                        "inv.t_partner_1=%partner and inv.t_currency_1=%currency and "
                                        "inv.t_invoicestatus_1=%status);");
    select.setInt("partner", partner->getId());
    select.setInt("currency", currencyId);
    select.setInt("status", outgoing ? DELIVERY : INCOMING_DELIVERY);
    InvoiceItemLoader loader(this);
    select.execute(&loader, true);
    for (FX::FXint i = 0; i < loader.items.no(); i++) {
      InvoiceItem* line = loader.items[i];
      line->setVATRate(getVatRate2Name(line->getVATName(true)));
      line->sourceType = InvoiceItem::SOURCE_DELIVERY;
      line->sourceNovat = detectInvoiceItemSourceNovat(line->invoiceItem, db);
      line->stockCount = ZERO;
      line->repriceable = true;
      // With 10 delivered and 4 used, 6 remain; they become both the quantity of the new line and
      // its upper limit.
      const FXExt::FXDecimal rest = line->quantity - line->getUsedDeliveryQuantity(db, line->invoiceItem, incoming);
      if (rest > ZERO) {
        line->setQuantity(rest);
        line->quantityLimit = rest;
        items.append(line);
        calculate();
        added++;
      } else {
        // A line that is used up enters no document, so it has to be freed here.
        delete line;
      }
    }
  }
  // Runs even when nothing was loaded, and over all delivery lines of the document, those from
  // before this call included. The loop walks a copy of the list, so its course does not depend on
  // changes to the document's own list.
  if (const Plugin::EntityPluginProxy* hooks = hooksOf(db)) {
    const FX::FXObjectListOf<InvoiceItem> lines(items);
    for (FX::FXint i = 0; i < lines.no(); i++) {
      if (lines[i]->sourceType == InvoiceItem::SOURCE_DELIVERY) hooks->afterLoad(lines[i]);
    }
  }
  return added;
}

}
