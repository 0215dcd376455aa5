/*
 * Reads single values for an invoice from the database: settings, rates, prices, statuses,
 * references and record counts. The setters store what they read in the invoice's own fields,
 * while most of the other methods return it and change nothing. Fallback values stand for a
 * missing answer and differ between methods, so callers must know which one applies. Line look-ups
 * go from an invoice item to the invoice that contains it.
 */
#include "Invoice.h"

#include "Currency.h"
#include "LookupTables.h"
#include "Round.h"
#include "Statement.h"

namespace Korvane {

namespace {

// The single value of `statement` as a decimal of 4 places, or `fallback`.
FXExt::FXDecimal decimalOf(Statement& statement, const FXExt::FXDecimal& fallback) {
  const FX::FXString text = statement.queryString("", true);
  // Empty text means no value, so a stored 0 is still returned as 0 and not replaced by the
  // fallback.
  return text.empty() ? fallback : FXExt::FXDecimal(text, 4);
}

// Finds the status of the invoice that contains the line, with -1 as the fallback.
int statusOfSourceLine(TobrelDatabase* db, int lineId) {
  Statement select(db,
                   "select i.t_invoicestatus_1 from t_invoice i join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id where "
                   "ii.t_invoiceitem_id=%invoiceitemid;");
  select.setInt("invoiceitemid", lineId);
  return select.queryInt(-1);
}

// The statement passed in must name its parameter %id, as that is the only one bound.
int countOf(TobrelDatabase* db, const char* sql, int id) {
  Statement count(db, sql);
  count.setInt("id", id);
  return count.queryInt(-1);
}

}

void Invoice::setBaseCurrency(TobrelDatabase* db) {
  Statement select(db, "select value from t_settings where name=%ic");
  select.setString("ic", "InvoiceCurrency");
  // HUF is the fallback when the setting yields no value.
  baseCurrency = select.queryString("HUF", true);
}

void Invoice::setPaymentId(TobrelDatabase* db, bool* failed) {
  // Payment must be filled in beforehand: with an empty one the present id stays. Otherwise the
  // present id is passed along with the name, and the answer replaces it. The delay and currency
  // setters follow the same pattern.
  if (!payment.empty()) paymentId = PaymentMode::idOfName(db, payment, paymentId, failed);
}

void Invoice::setPaymentDelay(TobrelDatabase* db, bool* failed) {
  if (!payment.empty()) paymentDelay = PaymentMode::delayOfName(db, payment, paymentDelay, failed);
}

void Invoice::setCurrencyId(TobrelDatabase* db) {
  if (!currency.empty()) currencyId = Currency::idOfCode(db, currency, currencyId);
}

// Gives a rate only if the item's invoice has the status ADVANCE; for an item of another invoice
// no row matches and the result is -1.
FXExt::FXDecimal Invoice::detectItemCurrencyRate(TobrelDatabase* db, int itemId) {
  Statement select(db,
                   "select currencyrate from t_invoice i join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id where "
                   "ii.t_invoiceitem_id=%itemid and i.t_invoicestatus_1=%status;");
  select.setInt("itemid", itemId);
  select.setInt("status", ADVANCE);
  return decimalOf(select, FXExt::FXDecimal(-1, 0, 4));
}

int Invoice::getInvoiceNovat(TobrelDatabase* db, int invoiceId) {
  // A null novat and an unknown invoice both come out as 0, so the caller cannot tell them apart.
  Statement select(db, "select coalesce( novat, 0 ) from t_invoice where t_invoice_id=%invoiceid;");
  select.setInt("invoiceid", invoiceId);
  return select.queryInt(0);
}

FXExt::FXDecimal Invoice::getPriceForId(TobrelDatabase* db, InvoiceItem::ITEM_TYPE type, int id, FXExt::FXDecimal fallback) {
  const char* sql = nullptr;
  // Each type needs a whole statement of its own, because a table name cannot be bound as a
  // parameter.
  switch (type) {
    case InvoiceItem::ITEM_SERVICE: sql = "select price from t_service where t_service_id=%id"; break;
    case InvoiceItem::ITEM_SUITE: sql = "select price from t_suite where t_suite_id=%id"; break;
    case InvoiceItem::ITEM_PRODUCT: sql = "select price from t_product where t_product_id=%id"; break;
    default: return fallback;
  }
  Statement select(db, sql);
  select.setInt("id", id);
  const FXExt::FXDecimal price = decimalOf(select, fallback);
  // A negative stored price counts as none: -5 gives the fallback, while 0 is a valid price and is
  // returned.
  return price < FXExt::FXDecimal(0, 0, 4) ? fallback : price;
}

int Invoice::getStatusForId(TobrelDatabase* db, int id, bool* failed) {
  Statement select(db, "select t_invoicestatus_1 from t_invoice where t_invoice_id=%id");
  select.setInt("id", id);
  return select.queryInt(-1, failed);
}

// Counts the invoices that refer to baseId through t_invoice_1, not the base invoice itself.
int Invoice::countInvoiceWithStatusFromBaseid(TobrelDatabase* db, int baseId, STATUS_TYPE code) {
  Statement count(db, "select count(*) from t_invoice where t_invoice_1=%baseid and t_invoicestatus_1=%status;");
  count.setInt("baseid", baseId);
  count.setInt("status", code);
  return count.queryInt(-1);
}

int Invoice::detectInvoiceItemSourceType(int lineId, TobrelDatabase* db) {
  // Without a source line the invoice's own state decides: an open storno of an advance counts as
  // an advance, all else as entered by hand.
  if (lineId < 1) {
    return status == OPEN_STORNO && baseStatus == ADVANCE ? InvoiceItem::SOURCE_ADVANCE : InvoiceItem::SOURCE_ENTERED;
  }
  switch (statusOfSourceLine(db, lineId)) {
    case INCOMING_DELIVERY: case DELIVERY: return InvoiceItem::SOURCE_DELIVERY;
    case ADVANCE: return InvoiceItem::SOURCE_ADVANCE;
    // Also taken for the -1 of a line that was not found.
    default: return InvoiceItem::SOURCE_ENTERED;
  }
}

int Invoice::detectInvoiceItemSourceNovat(int lineId, TobrelDatabase* db) {
  // A line without a source takes the setting of this invoice; otherwise that of the source line's
  // invoice is read, with -1 as fallback.
  if (lineId < 1) return novat;
  Statement select(db,
                   "select i.novat from t_invoice i join t_invoiceitem ii on ii.t_invoice_1=i.t_invoice_id where "
                   "ii.t_invoiceitem_id=%invoiceitemid;");
  select.setInt("invoiceitemid", lineId);
  return select.queryInt(-1);
}

FXExt::FXDecimal Invoice::detectInvoiceItemProductCount(int productId, TobrelDatabase* db) {
  // No product gives 0, whereas a product without an inventory value gives -1.
  if (productId < 1) return FXExt::FXDecimal(0, 0, 4);
  Statement select(db, "select count from t_inventory where t_product_1=%productid;");
  select.setInt("productid", productId);
  return decimalOf(select, FXExt::FXDecimal(-1, 0, 4));
}

FX::FXString Invoice::getInvoiceReference(TobrelDatabase* db, int invoiceId) {
  Statement select(db, "select reference from t_invoice where t_invoice_id=%invoiceid;");
  select.setInt("invoiceid", invoiceId);
  return select.queryString("", true);
}

int Invoice::getInvoiceStatus(TobrelDatabase* db, int invoiceId) {
  Statement select(db, "select t_invoicestatus_1 from t_invoice where t_invoice_id=%invoiceid;");
  select.setInt("invoiceid", invoiceId);
  // The fallback here is 0, unlike the -1 of getStatusForId, which runs the same query and can
  // also report failure.
  return select.queryInt(0);
}

int Invoice::getInvoiceRoundType(TobrelDatabase* db, int paymentId, int currencyId) {
  // The two ids change places: this method takes the payment first, the called one the currency.
  return Round::getRoundType(db, currencyId, paymentId);
}

int Invoice::countInvoiceWithId(int id, TobrelDatabase* db) {
  // Here and in the two counts below, 0 means no such record, while -1 is the fallback from
  // countOf.
  return countOf(db, "select count( t_invoice_id ) from t_invoice where t_invoice_id=%id;", id);
}

int Invoice::countProductWithId(int id, TobrelDatabase* db) {
  return countOf(db, "select count( t_product_id ) from t_product where t_product_id=%id;", id);
}

int Invoice::countServiceWithId(int id, TobrelDatabase* db) {
  return countOf(db, "select count( t_service_id ) from t_service where t_service_id=%id;", id);
}

}
