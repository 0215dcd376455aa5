/*
 * Builds calculated invoices from database rows; the constructor reads both rate tables once, and
 * each load hands them to the new document.
 */
#include "DatabaseInvoiceLoader.h"

#include "Currency.h"
#include "Invoice.h"
#include "RatesLoader.h"
#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

DatabaseInvoiceLoader::DatabaseInvoiceLoader(TobrelDatabase* db) : db(db) {
  RatesLoader currencies(currencyRates, FXExt::FXDecimal(1, 0, 4));
  Currency::loadCurrencyList(db, &currencies);
  RatesLoader rates(vatRates, FXExt::FXDecimal(1, -2, 4));
  db->execute(&rates, "select t_vatrate_id, name, value from t_vatrate", true);
}

// The order matters: the rates are set before the items are loaded, and calculate comes last
// because it works on the loaded items. The object is new on each call, even for a repeated id.
Korvane::Invoice* DatabaseInvoiceLoader::load(int id) {
  Korvane::Invoice* document = new Korvane::Invoice(id);
  document->loadInvoice(db);
  document->setCurrencyRates(currencyRates);
  document->setVatRates(vatRates);
  document->loadInvoiceItems(db);
  document->calculate();
  return document;
}

FX::FXString DatabaseInvoiceLoader::getReference(int id) {
  Statement select(db, "select reference from t_invoice where t_invoice_id=%id");
  select.setInt("id", id);
  return select.queryString("", true);
}

}
}
}
