/*
 * Answers look-ups of place types, countries, currencies and payment modes for an invoice, and
 * adds or changes such records. Country reads run their own SQL through per-thread stores of
 * answers tied to t_country, while most other calls pass straight to the class of the table
 * concerned. Detecting a currency can also write, since an unknown name is inserted on the spot.
 */
#include "Invoice.h"

#include "Currency.h"
#include "LookupTables.h"
#include "WatchedAnswers.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {

int Invoice::insertPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  return PlaceType::insert(db, name, failed);
}

int Invoice::detectPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  return PlaceType::detect(db, name, failed);
}

FX::FXString Invoice::getCountry2Id(TobrelDatabase* db, int id) {
  thread_local WatchedAnswers<int, FX::FXString> names({"t_country"});
  // The null in the third place means that a failed query is not reported to the caller, who gets
  // only the returned text. The lambda holds the query to run for this id.
  return names.of(db, id, nullptr, [&](bool* failed) {
    Statement select(db, "select name from t_country where t_country_id=%cy;");
    select.setInt("cy", id);
    return select.queryString("", true, failed);
  });
}

FX::FXString Invoice::getCountryCode2Id(TobrelDatabase* db, int id) {
  thread_local WatchedAnswers<int, FX::FXString> codes({"t_country"});
  return codes.of(db, id, nullptr, [&](bool* failed) {
    Statement select(db, "select countrycode from t_country where t_country_id=%cy;");
    select.setInt("cy", id);
    return select.queryString("", true, failed);
  });
}

int Invoice::detectCountry(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  // An empty name gets id 1 without a query, whereas detectCurrency answers -1 for one.
  if (name.empty()) return 1;
  thread_local WatchedAnswers<FX::FXString, int> ids({"t_country"});
  // The key is the name as spelled, while the SQL compares in lower case: "Austria" and "AUSTRIA"
  // are separate keys that lead to the same id.
  return ids.of(db, name, failed, [&](bool* lookupFailed) {
    Statement select(db, "select t_country_id from t_country where lower( name )=lower( %country );");
    select.setString("country", name);
    return select.queryInt(-1, lookupFailed);
  });
}

int Invoice::detectCountryByCode(const FX::FXString& code, TobrelDatabase* db, bool* failed) {
  if (code.empty()) return 1;
  thread_local WatchedAnswers<FX::FXString, int> ids({"t_country"});
  return ids.of(db, code, failed, [&](bool* lookupFailed) {
    Statement select(db, "select t_country_id from t_country where lower(countrycode)= lower( %code );");
    select.setString("code", code);
    return select.queryInt(-1, lookupFailed);
  });
}

int Invoice::insertCountry(const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db, bool* failed) {
  return Country::insert(db, name, code, failed);
}

void Invoice::updateCountry(int id, const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db,
                            bool* failed) {
  Statement update(db, "update t_country set name=%country, countrycode=%code where t_country_id=%id;");
  update.setInt("id", id);
  update.setString("country", name);
  update.setString("code", code);
  // The flag is only ever raised here, so the caller must set it to false beforehand.
  if (update.execute(nullptr, true) != SQLITE_OK && failed) *failed = true;
}

int Invoice::insertCurrency(const FX::FXString& name, TobrelDatabase* db, FXExt::FXDecimal rate, bool* failed) {
  return Currency::insertWithRate(db, name, rate.toString(), failed);
}

int Invoice::detectCurrency(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  if (name.empty()) return -1;
  bool lookupFailed = false;
  const int id = Currency::getCurrencyId(db, name, &lookupFailed);
  // A failed look-up must leave before the insert below; otherwise its negative id would pass for
  // an unknown currency and a second record could be added.
  if (lookupFailed) {
    if (failed) *failed = true;
    return -1;
  }
  // A name not found is inserted with a rate of 0, and the caller receives the result of that
  // insert.
  return id < 0 ? insertCurrency(name, db, FXExt::FXDecimal(0, 0, 4), failed) : id;
}

int Invoice::insertPayment(const FX::FXString& name, TobrelDatabase* db, int delay, bool* failed) {
  return PaymentMode::insert(db, name, delay, failed);
}

int Invoice::detectPayment(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  return PaymentMode::detect(db, name, failed);
}

}
