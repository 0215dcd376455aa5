/*
 * Reads and extends the small tables behind the choice lists. The list loaders pass a fixed query
 * to the database with the caller's loader. Look-ups by name go through intOf, which remembers
 * answers per thread, and inserts go through insertDrawn, which draws the id first. The detect
 * methods join the two: look up, then insert only if the look-up worked and found nothing.
 */
#include "LookupTables.h"

#include "WatchedAnswers.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <tuple>

namespace Korvane {

namespace {

// Runs an insert of the id drawn from the table's sequence.
int insertDrawn(TobrelDatabase* db, const char* table, Statement& insert, bool* failed) {
  // An id of 0 or less means that none could be drawn; the insert is then not run at all.
  const int id = db->getNextSeqValue(table);
  if (id > 0) {
    insert.setInt("id", id);
    if (insert.execute(nullptr, true) == SQLITE_OK) return id;
  }
  // The flag is only ever raised here, so the caller has to start it at false. It is also the sole
  // sign of a refused insert, because the drawn id is still returned.
  if (failed) *failed = true;
  return id > 0 ? id : -1;
}

// The answers of one look-up by name and default, kept while its table is not written.
using NameAnswers = WatchedAnswers<std::tuple<FX::FXString, int>, int>;

// The default belongs to the key because it is the answer for a missing row: the same unknown name
// gives -1 for one caller and 0 for another. The SQL text is not in the key, so each query needs
// its own NameAnswers object.
int intOf(TobrelDatabase* db, NameAnswers& answers, const char* sql, const char* placeholder, const FX::FXString& name,
          int def, bool* failed) {
  return answers.of(db, std::forward_as_tuple(name, def), failed, [&](bool* lookupFailed) {
    Statement select(db, sql);
    select.setString(placeholder, name);
    return select.queryInt(def, lookupFailed);
  });
}

}

void PlaceType::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_placetype_id, name from t_placetype order by name collate hu", true);
}

// Without `failed` a caller can't tell a failed look-up from a name that stands for no type, as
// both give -1.
int PlaceType::detect(TobrelDatabase* db, const FX::FXString& name, bool* failed) {
  if (name.empty() || name[0] == '[') return -1;
  // A look-up that failed is no missing row: nothing is inserted then.
  bool lookupFailed = false;
  // The insert below writes the table named here. A -1 remembered beyond that write would make the
  // next call insert the same name again.
  thread_local NameAnswers answers({"t_placetype"});
  const int id = intOf(db, answers, "select t_placetype_id from t_placetype where lower( name )=lower( %placetype );", "placetype",
                       name, -1, &lookupFailed);
  if (lookupFailed) {
    if (failed) *failed = true;
    return -1;
  }
  return id < 0 ? insert(db, name, failed) : id;
}

// Does not look for an existing row of that name; detect does so before it calls this.
int PlaceType::insert(TobrelDatabase* db, const FX::FXString& name, bool* failed) {
  Statement insert(db, "insert into t_placetype ( t_placetype_id, name ) values(%id, %placetype);");
  insert.setString("placetype", name);
  return insertDrawn(db, "t_placetype", insert, failed);
}

void Measure::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_measure_id, name from t_measure", true);
}

void PaymentMode::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_payment_id, name from t_payment", true);
}

int PaymentMode::find(TobrelDatabase* db, const FX::FXString& name, bool* failed) {
  thread_local NameAnswers answers({"t_payment"});
  // Drawn ids are above 0, so -1 can't be mistaken for a row, and detect relies on that.
  return intOf(db, answers, "select t_payment_id from t_payment where lower( name )=lower( %payment );", "payment", name, -1, failed);
}

int PaymentMode::detect(TobrelDatabase* db, const FX::FXString& name, bool* failed) {
  if (name.empty()) return -1;
  bool lookupFailed = false;
  // A local flag is used because `failed` may be null, and the decision to insert must not depend
  // on whether the caller asked for it.
  const int id = find(db, name, &lookupFailed);
  if (lookupFailed) {
    if (failed) *failed = true;
    return -1;
  }
  return id < 0 ? insert(db, name, 0, failed) : id;
}

int PaymentMode::insert(TobrelDatabase* db, const FX::FXString& name, int delay, bool* failed) {
  Statement insert(db, "insert into t_payment ( t_payment_id, name, delay ) values(%id, %payment, %delay);");
  insert.setString("payment", name);
  insert.setInt("delay", delay);
  return insertDrawn(db, "t_payment", insert, failed);
}

int PaymentMode::idOfName(TobrelDatabase* db, const FX::FXString& name, int def, bool* failed) {
  thread_local NameAnswers answers({"t_payment"});
  return intOf(db, answers, "select t_payment_id from t_payment where name=%payment", "payment", name, def, failed);
}

int PaymentMode::delayOfName(TobrelDatabase* db, const FX::FXString& name, int def, bool* failed) {
  // Kept apart from the answers of idOfName: both use the key (name, def), so a shared object
  // could return an id as a delay. With def 0, a missing mode looks the same as one that detect
  // inserted with delay 0.
  thread_local NameAnswers answers({"t_payment"});
  return intOf(db, answers, "select delay from t_payment where name=%payment", "payment", name, def, failed);
}

// Gives the same rows and ids as loadCodeList, so an id chosen in one list names the same country
// in the other.
void Country::loadCountryList(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_country_id, name from t_country where active=1 order by name collate hu;", true);
}

void Country::loadCodeList(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_country_id, countrycode from t_country where active=1 order by countrycode collate hu;",
              true);
}

// The literal 1 sets active, the column both list queries filter on.
int Country::insert(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& code, bool* failed) {
  Statement insert(db, "insert into t_country ( t_country_id, name, countrycode,active ) values(%id, %country, %code,1);");
  insert.setString("country", name);
  insert.setString("code", code);
  return insertDrawn(db, "t_country", insert, failed);
}

void VATRate::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_vatrate_id, name from t_vatrate order by name collate hu", true);
}

}
