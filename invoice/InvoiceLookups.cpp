#include "Invoice.h"

#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {

namespace {

// Runs an insert whose id the caller drew; a failure is noted in `failed`.
int insertDrawn(Statement& insert, int id, bool* failed) {
  if (insert.execute(nullptr, true) != SQLITE_OK && failed) *failed = true;
  return id;
}

}

int Invoice::insertPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  const int id = db->getNextSeqValue("t_placetype");
  Statement insert(db, "insert into t_placetype ( t_placetype_id, name ) values(%id, %placetype);");
  insert.setInt("id", id);
  insert.setString("placetype", name);
  return insertDrawn(insert, id, failed);
}

int Invoice::detectPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  if (name.empty() || name[0] == '[') return -1;
  Statement select(db, "select t_placetype_id from t_placetype where lower( name )=lower( %placetype );");
  select.setString("placetype", name);
  const int id = select.queryInt(-1);
  return id < 0 ? insertPlaceType(name, db, failed) : id;
}

FX::FXString Invoice::getCountry2Id(TobrelDatabase* db, int id) {
  Statement select(db, "select name from t_country where t_country_id=%cy;");
  select.setInt("cy", id);
  return select.queryString("", true);
}

FX::FXString Invoice::getCountryCode2Id(TobrelDatabase* db, int id) {
  Statement select(db, "select countrycode from t_country where t_country_id=%cy;");
  select.setInt("cy", id);
  return select.queryString("", true);
}

int Invoice::detectCountry(const FX::FXString& name, TobrelDatabase* db) {
  if (name.empty()) return 1;
  Statement select(db, "select t_country_id from t_country where lower( name )=lower( %country );");
  select.setString("country", name);
  return select.queryInt(-1);
}

int Invoice::detectCountryByCode(const FX::FXString& code, TobrelDatabase* db) {
  if (code.empty()) return 1;
  Statement select(db, "select t_country_id from t_country where lower(countrycode)= lower( %code );");
  select.setString("code", code);
  return select.queryInt(-1);
}

int Invoice::insertCountry(const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db, bool* failed) {
  const int id = db->getNextSeqValue("t_country");
  Statement insert(db, "insert into t_country ( t_country_id, name, countrycode,active ) values(%id, %country, %code,1);");
  insert.setInt("id", id);
  insert.setString("country", name);
  insert.setString("code", code);
  return insertDrawn(insert, id, failed);
}

void Invoice::updateCountry(int id, const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db,
                            bool* failed) {
  Statement update(db, "update t_country set name=%country, countrycode=%code where t_country_id=%id;");
  update.setInt("id", id);
  update.setString("country", name);
  update.setString("code", code);
  if (update.execute(nullptr, true) != SQLITE_OK && failed) *failed = true;
}

int Invoice::insertCurrency(const FX::FXString& name, TobrelDatabase* db, FXExt::FXDecimal rate, bool* failed) {
  const int id = db->getNextSeqValue("t_currency");
  Statement insert(db, "insert into t_currency ( t_currency_id, name, rate ) values(%id, %currency, %rate);");
  insert.setInt("id", id);
  insert.setString("currency", name);
  insert.setString("rate", rate.toString());
  return insertDrawn(insert, id, failed);
}

int Invoice::detectCurrency(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  if (name.empty()) return -1;
  Statement select(db, "select t_currency_id from t_currency where lower( name )=lower( %currency );");
  select.setString("currency", name);
  const int id = select.queryInt(-1);
  return id < 0 ? insertCurrency(name, db, FXExt::FXDecimal(0, 0, 4), failed) : id;
}

int Invoice::insertPayment(const FX::FXString& name, TobrelDatabase* db, int delay, bool* failed) {
  const int id = db->getNextSeqValue("t_payment");
  Statement insert(db, "insert into t_payment ( t_payment_id, name, delay ) values(%id, %payment, %delay);");
  insert.setInt("id", id);
  insert.setString("payment", name);
  insert.setInt("delay", delay);
  return insertDrawn(insert, id, failed);
}

int Invoice::detectPayment(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  if (name.empty()) return -1;
  Statement select(db, "select t_payment_id from t_payment where lower( name )=lower( %payment );");
  select.setString("payment", name);
  const int id = select.queryInt(-1);
  return id < 0 ? insertPayment(name, db, 0, failed) : id;
}

}
