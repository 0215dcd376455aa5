/*
 * Reads catalogue records by id into a loader and binds edited form values to the statements that
 * save them. The column names tie the two directions together: the names selected for a product,
 * service or suite are, apart from its id, the names its persister binds. A column added to an
 * editor therefore has to appear in both places. Stock figures and the names, units and prices of
 * suite items are joined in for display and are not written back.
 */
#include "CatalogueRecordStore.h"

#include "Statement.h"
#include "TobrelDatabase.h"
#include "ValueMap.h"

namespace Korvane {

namespace {

// `name` must be the placeholder in `sql` without its percent sign, as "id" for %id. The id is
// bound as an integer rather than pasted into the text.
void loadById(TobrelDatabase* db, const char* sql, const char* name, int id, DataBaseValueLoader* loader) {
  Statement statement(db, sql);
  statement.setInt(name, id);
  statement.execute(loader, true);
}

// Each name serves twice, as the statement's placeholder and as the key in the form values, so the
// two must be spelled alike. The same holds for the text and number variants below.
void bindIntegers(Statement* statement, const ValueMap& values, std::initializer_list<const char*> names) {
  for (const char* name : names) statement->setInt(name, valueOf(values, name));
}

void bindTexts(Statement* statement, const ValueMap& values, std::initializer_list<const char*> names) {
  for (const char* name : names) statement->setString(name, valueOf(values, name));
}

void bindNumbers(Statement* statement, const ValueMap& values, std::initializer_list<const char*> names) {
  for (const char* name : names) statement->setDouble(name, valueOf(values, name));
}

// The login name comes from the system, not from the form, so it is bound apart from the form's
// values.
void bindUser(Statement* statement) {
  statement->setString("user", FX::FXSystem::currentUserName());
}

}

void CatalogueRecordStore::loadProduct(TobrelDatabase* db, int id, DataBaseValueLoader* loader) {
  loadById(db,
           "select t_product_id, active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, "
           "minstock, inventory,t_currency_1 from t_product where t_product_id=%t_product_id;",
           "t_product_id", id, loader);
}

// The left joins keep the stock row when it has no invoice item. Joining a null price or currency
// with || gives null, which coalesce turns into an empty text. A date 2014-03-05 becomes
// "2014.03.05.", and a count rounded to 12.0 loses its ".0" and shows as "12". The currency is
// that of the invoice, not the product's own. A product without a stock row yields no row at all.
void CatalogueRecordStore::loadProductStock(TobrelDatabase* db, int id, DataBaseValueLoader* loader) {
  loadById(db,
           "select coalesce(ii.itemprice||' '||c.name,'') lastprice, coalesce(replace(refresh,'-','.')||'.','') "
           "refresh, replace(round(count),'.0','') count from t_inventory y left join t_invoiceitem ii on "
           "y.t_invoiceitem_1=ii.t_invoiceitem_id left join t_invoice i on i.t_invoice_id=ii.t_invoice_1 left join "
           "t_currency c on c.t_currency_id=i.t_currency_1 where y.t_product_1=%id;",
           "id", id, loader);
}

void CatalogueRecordStore::loadService(TobrelDatabase* db, int id, DataBaseValueLoader* loader) {
  loadById(db,
           "select t_service_id, active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, vat46, "
           "t_currency_1 from t_service where t_service_id=%t_service_id;",
           "t_service_id", id, loader);
}

void CatalogueRecordStore::loadSuite(TobrelDatabase* db, int id, DataBaseValueLoader* loader) {
  loadById(db,
           "select t_suite_id, active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, "
           "t_currency_1 from t_suite where t_suite_id=%t_suite_id;",
           "t_suite_id", id, loader);
}

// An item points to a product, a service or another suite through t_product_1, t_service_1 or
// t_suite_1, while t_suite_2 is the suite that owns it. Each coalesce takes the first value found
// in that order, so name, unit and price come from the linked record as it is now. The column
// order matches the list in SuiteItemPersister, where name, unit and price are columns 4, 6 and 7
// counted from the id as 0; change both together.
void CatalogueRecordStore::loadSuiteItems(TobrelDatabase* db, int suiteId, DataBaseValueLoader* loader) {
  loadById(db,
           "select i.t_suiteitem_id as t_suiteitem_id,  i.t_product_1 as t_product_1, i.t_service_1 as t_service_1, "
           "i.t_suite_1 as t_suite_1, coalesce(p.name, s1.name, s2.name) name, quantity, coalesce(m1.name, m2.name, "
           "m3.name) measurename, coalesce(p.price, s1.price, s2.price) price, t_suite_2 from t_suiteitem i left join "
           "t_product p on t_product_1=t_product_id left join t_measure m1 on p.t_measure_1=m1.t_measure_id left join "
           "t_service s1 on t_service_1=t_service_id left join t_measure m2 on s1.t_measure_1=m2.t_measure_id left join "
           "t_suite s2 on t_suite_1=t_suite_id left join t_measure m3 on s2.t_measure_1=m3.t_measure_id where "
           "t_suite_2=%id;",
           "id", suiteId, loader);
}

// Inactive partners don't count, and with no match the count is 0.
int CatalogueRecordStore::countOwnCompanies(TobrelDatabase* db) {
  return Statement(db, "select count(vendor) cnt from t_partner where vendor=1 and active=1;").queryInt(0);
}

// With an empty map nothing is bound, not even the user. Otherwise the columns are grouped by
// type, since each group goes through a different setter; a column listed in the wrong group would
// be bound as the wrong type.
void ProductPersister::setFields(Statement* statement, ValueMap values) {
  if (values.empty()) return;
  bindIntegers(statement, values, {"active", "t_measure_1", "t_vatrate_1", "minstock", "inventory", "t_currency_1"});
  bindTexts(statement, values, {"name", "description", "vtsz", "productnr", "barcode"});
  bindNumbers(statement, values, {"price"});
  bindUser(statement);
}

// Unlike a product, a service also stores a cost and the integer vat46, and has no stock columns.
void ServicePersister::setFields(Statement* statement, ValueMap values) {
  if (values.empty()) return;
  bindIntegers(statement, values, {"active", "t_measure_1", "t_vatrate_1", "vat46", "t_currency_1"});
  bindTexts(statement, values, {"name", "description", "szj", "barcode"});
  bindNumbers(statement, values, {"price", "cost"});
  bindUser(statement);
}

// Binds the same columns as a service except vat46, which loadSuite doesn't select either.
void SuitePersister::setFields(Statement* statement, ValueMap values) {
  if (values.empty()) return;
  bindIntegers(statement, values, {"active", "t_measure_1", "t_vatrate_1", "t_currency_1"});
  bindTexts(statement, values, {"name", "description", "szj", "barcode"});
  bindNumbers(statement, values, {"price", "cost"});
  bindUser(statement);
}

// Columns 4, 6 and 7 are the table's shown name, unit and price.
SuiteItemPersister::SuiteItemPersister(TobrelDatabase* db)
    : LookupTablePersister(db, "t_suiteitem", "t_suiteitem_id",
                           {{"t_product_1", INTEGER},
                            {"t_service_1", INTEGER},
                            {"t_suite_1", INTEGER},
                            {"", NOT_STORED},
                            {"quantity", NUMBER},
                            {"", NOT_STORED},
                            {"", NOT_STORED},
                            {"t_suite_2", INTEGER}},
                           false) {}

}
