/*
 * Searches products, services and suites with one query and returns the hits as list items. The
 * query is a union of three selects with the same columns in the same order. loadData binds the
 * typed text twice, as a pattern for the name and as it stands for the barcode.
 */
#include "PSSItemLoader.h"

#include "SmartListRowLoader.h"
#include "Statement.h"

namespace Korvane {

namespace {

// The query of the three kinds; every part keeps active items whose name
// contains the filter or whose barcode is the filter, and finds nothing while
// the database's base currency names no currency.
FX::FXString itemQuery() {
  // A product without a stock row counts as 0. Its text "0" has no ".0" ending and is shown
  // unchanged.
  const FX::FXString stock("cast(ifnull(i.count,0) as text)");
  // The stock count without a trailing ".0": 12.0 shows as 12, 10.05 stays.
  const FX::FXString stockShown = "(case when substr(" + stock + ", -2)='.0' then substr(" + stock + ", 1, length(" +
                                  stock + ")-2) else " + stock + " end)";
  const FX::FXString baseCurrency("join t_currency bc on bc.name=(select value from t_settings where name='InvoiceCurrency') ");
  const FX::FXString matches("where x.active=1 and (x.name like %filter or x.barcode=%barcode) ");
  // The inner join drops an item without a measure, while the left join keeps one without a
  // currency.
  const FX::FXString catalogueJoins("join t_measure m on x.t_measure_1=m.t_measure_id "
                                    "left join t_currency c on x.t_currency_1=c.t_currency_id ");
  // Joining null with || makes the whole text null, hence the ifnull around price and currency. A
  // service reads like "250 EUR ( db )".
  const FX::FXString priceAndUnit("ifnull(x.price,'')||' '||ifnull(c.name,'')||' ( '||m.name||' )', ");
  // The leading digit tells the kinds apart, as ids may repeat between tables: product 57 becomes
  // "157", suite 57 "357". A union matches columns by position, so services and suites fill the
  // stock count with 0 and the product number with ''. A new column has to go into all three
  // selects at the same place.
  return "select '1'||x.t_product_id id, x.name name, x.description description, "
         "ifnull(x.price,'')||' '||ifnull(c.name,'')||' ('||" + stockShown + "||' '||m.name||')' db, "
         "x.active active, x.barcode barcode, m.name measurename, x.t_measure_1 t_measure_1, x.price price, "
         "x.t_vatrate_1 t_vatrate_1, ifnull(i.count,0), x.vtsz vtszszj, c.name ccy, x.productnr productnr "
         "from t_product x " + catalogueJoins + "left join t_inventory i on i.t_product_1=x.t_product_id " +
         baseCurrency + matches +
         "union all select '2'||x.t_service_id, x.name, x.description, " + priceAndUnit +
         "x.active, x.barcode, m.name, x.t_measure_1, x.price, x.t_vatrate_1, 0, x.szj, c.name, '' "
         "from t_service x " + catalogueJoins + baseCurrency + matches +
         "union all select '3'||x.t_suite_id, x.name, x.description, " + priceAndUnit +
         "x.active, x.barcode, m.name, x.t_measure_1, x.price, x.t_vatrate_1, 0, x.szj, c.name, '' "
         "from t_suite x " + catalogueJoins + baseCurrency + matches + "and x.t_suite_id!=%suiteId "
         "order by name";
}

}

FX::FXString PSSItemLoader::query() { return itemQuery(); }

PSSItemLoader::PSSItemLoader(TobrelDatabase* db, int excludedSuite) : db(db), excludedSuite(excludedSuite) {}

FX::FXObjectListOf<FXExt::FXSmartListItem> PSSItemLoader::loadData(const FX::FXString& filter) {
  // Cleared so that hits of the previous search are not returned with the new ones.
  items.clear();
  Statement statement(db, query());
  statement.setLike("filter", filter);
  statement.setString("barcode", filter);
  statement.setInt("suiteId", excludedSuite);
  SmartListRowLoader loader(items);
  statement.execute(&loader, true);
  return items;
}

}
