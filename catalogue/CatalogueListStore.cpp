/*
 * Builds and runs the queries behind the catalogue lists and hands their rows to the caller's
 * loader. The loaders compose an SQL text and pass it with the filter to runFiltered(), which
 * binds the values and executes. Column order is a contract with the list windows, whose headers
 * follow the selected columns after the id, leaving out the names that begin with an underscore.
 * One further method clears partner references in invoices before a partner is deleted.
 */
#include "CatalogueListStore.h"

#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {

namespace {

// `sql` must contain %text, and also %barcode when `byBarcode` is set; the partner query has no
// barcode condition and passes false.
void runFiltered(TobrelDatabase* db, const FX::FXString& sql, const FX::FXString& filter, bool byBarcode,
                 DataBaseValueLoader* loader) {
  Statement statement(db, sql);
  statement.setLike("text", filter);
  if (byBarcode) statement.setString("barcode", filter);
  statement.execute(loader, true);
}

}

// This text is not run through a formatter, so %text has a single percent sign. In SQL a null
// operand makes the whole || result null, and coalesce uses that: with the place type "utca" and
// number 5 the address ends in "utca 5.", without a type it ends in the bare number.
void CatalogueListStore::loadPartners(TobrelDatabase* db, const FX::FXString& filter, DataBaseValueLoader* loader) {
  runFiltered(db,
              "select t_partner_id, p.name, active _active, zip || ' ' || city || ', ' || placename || ' ' || "
              "coalesce(pt.name || ' ' ||housenumber || '.' ,' '||housenumber) as address, phone, bankaccount from "
              "t_partner p left join t_placetype pt on t_placetype_1=t_placetype_id where p.name like %text",
              filter, false, loader);
}

void CatalogueListStore::loadProducts(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice, bool barcode,
                                      DataBaseValueLoader* loader) {
  // The two %s take the price expression and the optional barcode column, while %%text and
  // %%barcode come out of the formatting as %text and %barcode for binding. The left joins keep
  // products without a stock row, which show '?' as the count. _color is 1 when the stock reaches
  // the minimum: a minimum of 5 with a count of 3 gives 0. It has to stay ahead of _pinventory,
  // because the list's row loader reads the two in that order.
  const FX::FXString sql = FX::FXStringFormat(
      "select t_product_id, p.name productname, ifnull( i.count, '?' ) || ' ' || m.name inventory,  %s|| ' ' || "
      "ifnull(( select c.name from t_currency c where c.t_currency_id=p.t_currency_1 ), '-' ) price, ifnull(( select "
      "ii.itemprice ||' ' || c.name  from t_currency c join t_invoice inv on inv.t_currency_1=c.t_currency_id join "
      "t_invoiceitem ii on ii.t_invoice_1=inv.t_invoice_id where ii.t_invoiceitem_id=i.t_invoiceitem_1 ), 'nincs "
      "adat' ) lastprice, v.name vatrate, ifnull( i.refresh, 'nincs adat' ) lastcollect,  %s p.description "
      "description, active _active, p.minstock<=ifnull( i.count, 0) _color, p.inventory _pinventory from t_product "
      "p left join t_inventory i on t_product_1=t_product_id left join t_measure  m on t_measure_id=t_measure_1 left "
      "join t_vatrate v on t_vatrate_id=t_vatrate_1  where (p.name like %%text or p.barcode=%%barcode)",
      grossPrice ? "(p.price*(1+v.value/100))" : "p.price", barcode ? "barcode, " : "");
  runFiltered(db, sql, filter, true, loader);
}

// The name and the price are the first two columns shown, which is where ServiceListWindow expects
// its price column.
void CatalogueListStore::loadServices(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice,
                                      DataBaseValueLoader* loader) {
  const FX::FXString sql = FX::FXStringFormat(
      "select t_service_id, s.name name, active _active, %s|| ' '|| ifnull((select c.name from t_currency c where "
      "c.t_currency_id=s.t_currency_1 ), '-') price, m.name measure,v.name vatrate, description from t_service s left "
      "join t_measure m on t_measure_id=t_measure_1 left join t_vatrate v on t_vatrate_id=t_vatrate_1 where ( s.name "
      "like %%text or s.barcode=%%barcode )",
      grossPrice ? "(s.price*(1+v.value/100) )" : "s.price ");
  runFiltered(db, sql, filter, true, loader);
}

// Has the same column layout as loadServices(), read from t_suite; a suite without a currency
// shows '-' after its price.
void CatalogueListStore::loadSuites(TobrelDatabase* db, const FX::FXString& filter, bool grossPrice,
                                    DataBaseValueLoader* loader) {
  const FX::FXString sql = FX::FXStringFormat(
      "select t_suite_id, s.name, active _active, %s||' '||ifnull(( select c.name from t_currency c where "
      "c.t_currency_id=s.t_currency_1),'-') price, m.name measure, v.name vatrate, description from t_suite s left "
      "join t_measure m on t_measure_id=t_measure_1 left join t_vatrate v on t_vatrate_id=t_vatrate_1 where ( s.name "
      "like %%text or s.barcode=%%barcode)",
      grossPrice ? "(s.price*(1+v.value/100))" : "s.price");
  runFiltered(db, sql, filter, true, loader);
}

// "id" fills the placeholder in the condition, while setNULL() names the column to write. Runs
// inside the caller's transaction when there is one, so a later failure can still undo it.
bool CatalogueListStore::clearBuyerReferences(TobrelDatabase* db, int partnerId) {
  UpdateStatement statement(db, "t_invoice", "t_partner_2=%id");
  statement.setInt("id", partnerId);
  statement.setNULL("t_partner_2");
  return statement.execute(nullptr, true) == SQLITE_OK;
}

}
