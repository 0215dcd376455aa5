/*
 * Reads the lookup tables for their editors and writes edited rows back. Each load function passes
 * one fixed select to the caller's loader, and the column order of that select is what the loader
 * sees. On the way back a persister maps editor columns to database names, binds the values by
 * those names and runs an insert, update or delete, returning true only on SQLITE_OK. Currencies
 * take their own path through the Currency functions.
 */
#include "LookupTableStore.h"

#include "Currency.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "ValueMap.h"

#include <sqlite3.h>

namespace Korvane {

namespace {

// The temporary statement lives until execute returns, so the loader has to take what it needs
// during the call.
void query(TobrelDatabase* db, DataBaseValueLoader* loader, const char* sql) {
  Statement(db, sql).execute(loader, true);
}

}

// The usage count adds partners and invoices, and the most used row comes first: 3 partners and 5
// invoices give 8.
void LookupTableStore::loadPayments(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader,
        "select t_payment_id, name, delay, nav, (select count(*) from t_partner where t_payment_1=p.t_payment_id) + "
        "(select count(*) from t_invoice where t_payment_1=p.t_payment_id) _cnt from t_payment p order by _cnt desc;");
}

void LookupTableStore::loadVATRates(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader,
        "select t_vatrate_id, name, value, (select count(*) from t_product where t_vatrate_1=v.t_vatrate_id) + "
        "(select count(*) from t_service where t_vatrate_1=v.t_vatrate_id) + "
        "(select count(*) from t_suite where t_vatrate_1=v.t_vatrate_id) + "
        "(select count(*) from t_invoiceitem where t_vatrate_1=v.t_vatrate_id) _cnt from t_vatrate v order by value;");
}

// Settings are matched by the currency's name and invoices by its id, so both kinds of use end up
// in one count.
void LookupTableStore::loadCurrencies(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader,
        "select t_currency_id, name, rate, (select count(*) from t_settings s where s.value=c.name) + "
        "(select count(*) from t_invoice where t_currency_1=c.t_currency_id) _cnt from t_currency c order by _cnt desc;");
}

// Invoice items name this key t_measurement_1, unlike the other three tables. The hu collation
// isn't built into SQLite, so it must be registered on the connection before this runs.
void LookupTableStore::loadMeasures(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader,
        "select t_measure_id, name, (select count(*) from t_product where t_measure_1=m.t_measure_id) + "
        "(select count(*) from t_service where t_measure_1=m.t_measure_id) + "
        "(select count(*) from t_suite where t_measure_1=m.t_measure_id) + "
        "(select count(*) from t_invoiceitem where t_measurement_1=m.t_measure_id) _cnt from t_measure m "
        "order by name collate hu;");
}

// Joining the two columns with "or" counts a record once even when both of its addresses use the
// same place type.
void LookupTableStore::loadPlaceTypes(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader,
        "select t_placetype_id, name, (select count(*) from t_partner where t_placetype_1=pt.t_placetype_id or "
        "t_placetype_2=pt.t_placetype_id) + (select count(*) from t_invoice where t_placetype_1=pt.t_placetype_id or "
        "t_placetype_2=pt.t_placetype_id) _cnt from t_placetype pt order by name collate hu;");
}

// "is not" compares nulls as values: a record with no first country and 5 as its second still
// counts for 5, where "<>" would drop it. Countries nobody uses have no joined row, and ifnull
// turns that into 0.
void LookupTableStore::loadCountries(TobrelDatabase* db, DataBaseValueLoader* loader) {
  // One pass over documents and partners; a record naming the country twice counts once.
  query(db, loader,
        "select c.t_country_id, c.name, c.countrycode, c.iseu, c.active, ifnull(u.used, 0) cnt from t_country c "
        "left join (select country, count(*) used from (select t_country_1 country from t_invoice where t_country_1 "
        "is not null union all select t_country_2 from t_invoice where t_country_2 is not null and t_country_2 is "
        "not t_country_1 union all select t_country_1 from t_partner where t_country_1 is not null union all select "
        "t_country_2 from t_partner where t_country_2 is not null and t_country_2 is not t_country_1) group by "
        "country) u on u.country=c.t_country_id order by c.t_country_id;");
}

void LookupTableStore::loadRoundingRules(TobrelDatabase* db, DataBaseValueLoader* loader) {
  query(db, loader, "select t_round_id, t_currency_1, t_payment_1, t_roundtype_1 from t_round;");
}

LookupTablePersister::LookupTablePersister(TobrelDatabase* db, const char* table, const char* idColumn,
                                           std::vector<Column> columns, bool writesUser)
    : db(db), table(table), idColumn(idColumn), columns(std::move(columns)), writesUser(writesUser) {}

// Index 0 is the id and index 1 the first data column. With two columns, index 3 is out of range
// and gives an empty name, as does a NOT_STORED column.
FX::FXString LookupTablePersister::getColName(int index) {
  if (index == 0) return idColumn;
  if (index < 1 || size_t(index) > columns.size() || columns[size_t(index - 1)].kind == NOT_STORED)
    return FX::FXString();
  return columns[size_t(index - 1)].name;
}

// Parameters carry the column names, so a column's name must match both the database and the key
// in the value map.
void LookupTablePersister::bind(Statement& statement, ValueMap& values) const {
  for (const Column& column : columns) {
    const FX::FXString value = valueOf(values, column.name);
    switch (column.kind) {
      case TEXT: statement.setString(column.name, value); break;
      case INTEGER: statement.setInt(column.name, value); break;
      case NUMBER: statement.setDouble(column.name, value); break;
      case NOT_STORED: break;
    }
  }
  if (writesUser) statement.setString("user", FX::FXSystem::currentUserName());
}

bool LookupTablePersister::insertItem(ValueMap values) {
  InsertStatement statement(db, table);
  bind(statement, values);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

// For t_vatrate_id the condition reads "t_vatrate_id=%t_vatrate_id"; the id is bound separately
// because bind covers only the data columns.
bool LookupTablePersister::updateItem(int id, ValueMap values) {
  UpdateStatement statement(db, table, idColumn + "=%" + idColumn);
  bind(statement, values);
  statement.setInt(idColumn, id);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

bool LookupTablePersister::deleteItem(int id) {
  DeleteStatement statement(db, table);
  statement.setInt(idColumn, id);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

bool CurrencyPersister::insertItem(ValueMap values) {
  return Currency::insertCurrency(db, values);
}

bool CurrencyPersister::updateItem(int id, ValueMap values) {
  return Currency::updateCurrency(db, id, values);
}

bool CurrencyPersister::deleteItem(int id) {
  return Currency::deleteCurrency(db, id);
}

FX::FXString CurrencyPersister::getColName(int index) {
  return Currency::getColName(index);
}

}
