/*
 * Finds out how an invoice is tied to other stored documents and keeps the answers in its fields.
 * Documents are linked through t_invoice_1, which holds the id of the base document, and their
 * items in the same way through t_invoiceitem_1. loadConnectedInvoiceInfo gathers all the counts
 * and flags for the current id; adding an advance line and finding a base document by its number
 * stand on their own.
 */
#include "Invoice.h"

#include "Statement.h"

namespace Korvane {

// Appends one advance line with quantity 1 and value 0, marked as repriceable.
void Invoice::addAdvanceItem() {
  InvoiceItem* line = new InvoiceItem(this);
  line->setName(tr("Előleg", nullptr));
  line->setQuantity(FXExt::FXDecimal(1, 0, 4));
  line->setMeasurement("db");
  line->setValue(FXExt::FXDecimal(0, 0, 4));
  line->setVATName("27%");
  // The rate is looked up by the same name as is set above; the two must be changed together.
  line->setVATRate(getVatRate2Name("27%"));
  // checkWantedCurrency looks for this source, so a currency change is refused while the line is
  // present.
  line->sourceType = InvoiceItem::SOURCE_ADVANCE;
  line->itemType = InvoiceItem::ITEM_ADVANCE;
  line->sourceNovat = novat;
  line->stockCount = FXExt::FXDecimal(0, 0, 4);
  line->repriceable = true;
  line->novat = InvoiceItem::NOVAT_NORMAL;
  items.append(line);
}

// Sets advanceUntouched when the value in t_advance still equals the invoice's own: 1000 against
// 1000 is untouched, 400 against 1000 is not. Any status but ADVANCE gives false.
bool Invoice::checkAdvanceStorno(TobrelDatabase* db) {
  advanceUntouched = false;
  if (status == ADVANCE) {
    Statement select(db, "select value from t_advance where t_invoice_1=%id;");
    select.setInt("id", getId());
    advanceUntouched = FXExt::FXDecimal(select.queryString("0", true), 4) == value;
  }
  return advanceUntouched;
}

int Invoice::getCntInvoiceWithStatusAndBaseId(TobrelDatabase* db, STATUS_TYPE code, int baseId) {
  Statement count(db, "select count(t_invoice_id) cnt from t_invoice where t_invoicestatus_1=%status and t_invoice_1=%baseid");
  count.setInt("status", code);
  count.setInt("baseid", baseId);
  return count.queryInt(0);
}

// Follows two links: for id 10, a correction 11 based on 10 and a storno 12 based on 11 give true.
// A storno based directly on 10 does not count here.
bool Invoice::hasCorrectionStorno(TobrelDatabase* db, int id) {
  Statement count(db,
                  "select count(*) from t_invoice i1 join t_invoice i2 on i1.t_invoice_1=i2.t_invoice_id  where "
                  "i2.t_invoicestatus_1=%correction and i1.t_invoicestatus_1=%storno and i2.t_invoice_1=%id");
  count.setInt("correction", CORRECTION);
  count.setInt("storno", STORNO);
  count.setInt("id", id);
  return count.queryInt(0) > 0;
}

void Invoice::countDeliveryToRevoke(TobrelDatabase* db) {
  // Reset first, so that a document which is not a delivery keeps no earlier count.
  deliveryToRevoke = 0;
  if (status == DELIVERY) {
    // Counts the delivery's items whose invoiced quantities add up to more than zero: lines of 5
    // and -5 cancel out, 5 and -2 leave the item counted. The >= relies on the numeric order of
    // the status codes.
    Statement count(db,
                    "select count(*) from ( select ii2.t_invoiceitem_id,ii2.t_invoiceitem_1,i2.t_invoice_id, i2.t_invoicestatus_1 "
                    "status, sum(ii2.quantity) quantity from t_invoice i join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id "
                    "join t_invoiceitem ii2 on ii.t_invoiceitem_id=ii2.t_invoiceitem_1 join t_invoice i2 on "
                    "ii2.t_invoice_1=i2.t_invoice_id and i2.t_invoicestatus_1>=%closed where i.t_invoice_id=%deliveryid group "
                    "by ii2.t_invoiceitem_1  ) where quantity>0;");
    count.setInt("closed", INVOICE);
    count.setInt("deliveryid", getId());
    deliveryToRevoke = count.queryInt(0);
  } else if (status == INCOMING_DELIVERY) {
    // For incoming deliveries quantities play no part: an item counts once if at least one line of
    // an INCOMING document refers to it.
    Statement count(db,
                    "select count(*) from ( select ii2.t_invoiceitem_id,ii2.t_invoiceitem_1,i2.t_invoice_id, i2.t_invoicestatus_1 "
                    "status, ii2.quantity quantity from t_invoice i join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id join "
                    "t_invoiceitem ii2 on ii.t_invoiceitem_id=ii2.t_invoiceitem_1 join t_invoice i2 on "
                    "ii2.t_invoice_1=i2.t_invoice_id and i2.t_invoicestatus_1=%closed where i.t_invoice_id=%deliveryid group by "
                    "ii2.t_invoiceitem_1  ) where status=%closed;");
    count.setInt("closed", INCOMING);
    count.setInt("deliveryid", getId());
    deliveryToRevoke = count.queryInt(0);
  }
}

// Needs the id, status and value of the invoice to be set already, since the queries and
// comparisons use them.
void Invoice::loadConnectedInvoiceInfo(TobrelDatabase* db) {
  correctionCount = getCntInvoiceWithStatusAndBaseId(db, CORRECTION, getId());
  correctionHasStorno = hasCorrectionStorno(db, getId());
  stornoCount = getCntInvoiceWithStatusAndBaseId(db, STORNO, getId());
  advanceCount = getCntInvoiceWithStatusAndBaseId(db, ADVANCE, getId());
  invoiceCount = getCntInvoiceWithStatusAndBaseId(db, INVOICE, getId());
  // The returned value is not needed, as the result stays in advanceUntouched.
  checkAdvanceStorno(db);
  countDeliveryToRevoke(db);
}

// Both the number and the status must match; -1 is given to the query as the value for no result.
int Invoice::detectBaseinvoice(TobrelDatabase* db, const FX::FXString& number, unsigned code) {
  Statement select(db, "select t_invoice_id from t_invoice where reference=%ref and t_invoicestatus_1=%st;");
  select.setString("ref", number);
  select.setInt("st", int(code));
  return select.queryInt(-1);
}

}
