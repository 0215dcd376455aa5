/*
 * Stores currencies in t_currency and converts amounts by their rates, either straight from the
 * table or through an in-memory map. The static methods of Currency each run their own statement,
 * and the loaders receive result rows one column at a time. CurrencyMap is filled by load, changed
 * through set and written back by save, so rates changed in the map reach the table only when save
 * commits. Both ways of converting end in the same three-number formula.
 */
#include "Currency.h"

#include "DBTransaction.h"
#include "DataBaseValueLoader.h"
#include "WatchedAnswers.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "ValueMap.h"

#include <cstdlib>
#include <memory>
#include <tuple>
#include <sqlite3.h>

namespace Korvane {

namespace {

// Keeps a missing or zero rate from causing a division by zero, or from wiping out the amount.
double rateOrOne(double rate) { return rate == 0.0 ? 1.0 : rate; }

// The rates of the codes of a conversion, by code.
class RatePairLoader : public DataBaseValueLoader {
public:
  FX::FXString from;
  FX::FXString to;
  double fromRate = 1.0;
  double toRate = 1.0;

  // The name column has to come before the rate, because the code is remembered until its rate
  // arrives. The two comparisons are independent, so one row serves both sides when the codes are
  // equal, and a code without a row keeps the rate 1.
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) {
      code = value ? value : "";
    } else if (column == 1) {
      double rate = value ? strtod(value, nullptr) : 0.0;
      if (code == from) fromRate = rate;
      if (code == to) toRate = rate;
    }
    return 1;
  }

private:
  FX::FXString code;
};

// Rows of "t_currency_id, name, rate" into a map; codes already held stay.
class CurrencyRowLoader : public DataBaseValueLoader {
public:
  explicit CurrencyRowLoader(CurrencyMap& map) : map(map) {}

  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (!value) return 1;
    if (column == 0) {
      id = int(strtol(value, nullptr, 10));
    } else if (column == 1) {
      // The look-up in the next branch matters because set would overwrite the rate of a code
      // already held. If the table repeats a code, the first row read wins.
      code = value;
    } else if (column == 2 && !map.getCurrency(code.text())) {
      map.set(id, code.text(), strtod(value, nullptr));
    }
    return 1;
  }

private:
  CurrencyMap& map;
  int id = -1;
  FX::FXString code;
};

}

Currency::Currency() : id(-1), rate(1.0) {}

Currency::Currency(int id, const FX::FXString& name, double rate) : id(id), name(name), rate(rate) {}

void Currency::loadCurrencyList(TobrelDatabase* db, DataBaseValueLoader* loader) {
  Statement(db, "select t_currency_id, name, rate from t_currency;").execute(loader, true);
}

void Currency::loadCurrency(TobrelDatabase* db, DataBaseValueLoader* loader, int id) {
  Statement statement(db, "select t_currency_id, name, rate from t_currency where t_currency_id=%t_currency_id;");
  statement.setInt("t_currency_id", id);
  statement.execute(loader, true);
}

void Currency::viewCurrencypairs(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_currency_id,name from t_currency", true);
}

int Currency::getCurrencyId(TobrelDatabase* db, const FX::FXString& code, bool* failed) {
  thread_local WatchedAnswers<FX::FXString, int> ids({"t_currency"});
  return ids.of(db, code, failed, [&](bool* lookupFailed) {
    Statement statement(db, "select t_currency_id from t_currency where lower( name )=lower( %curr );");
    statement.setString("curr", code);
    return statement.queryInt(-1, lookupFailed);
  });
}

int Currency::idOfCode(TobrelDatabase* db, const FX::FXString& code, int def) {
  // The fallback is part of the key, since the same unknown code has a different answer for each
  // `def`.
  thread_local WatchedAnswers<std::tuple<FX::FXString, int>, int> ids({"t_currency"});
  return ids.of(db, std::forward_as_tuple(code, def), nullptr, [&](bool* failed) {
    Statement statement(db, "select t_currency_id from t_currency where name = %currency");
    statement.setString("currency", code);
    return statement.queryInt(def, failed);
  });
}

int Currency::insertWithRate(TobrelDatabase* db, const FX::FXString& code, const FX::FXString& rate, bool* failed) {
  const int id = db->getNextSeqValue("t_currency");
  if (id > 0) {
    Statement insert(db, "insert into t_currency ( t_currency_id, name, rate ) values(%id, %currency, %rate);");
    insert.setInt("id", id);
    insert.setString("currency", code);
    insert.setString("rate", rate);
    if (insert.execute(nullptr, true) == 0) return id;
  }
  // Reached both when no id could be drawn and when the insert was refused; the returned id alone
  // does not tell success.
  if (failed) *failed = true;
  return id > 0 ? id : -1;
}

bool Currency::insertCurrency(TobrelDatabase* db, int id, const FX::FXString& name, double rate) {
  InsertStatement statement(db, "t_currency");
  if (id > 0) statement.setInt("t_currency_id", id);
  statement.setString("name", name);
  statement.setDouble("rate", rate);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

bool Currency::insertCurrency(TobrelDatabase* db, const std::map<FX::FXString, FX::FXString>& values) {
  FX::FXString rate = valueOf(values, "rate");
  // With a point as the decimal sign, strtod stops at a comma and would read "392,5" as 392.
  rate.substitute(',', '.');
  return insertCurrency(db, 0, valueOf(values, "name"), strtod(rate.text(), nullptr));
}

bool Currency::updateCurrency(TobrelDatabase* db, int id, const std::map<FX::FXString, FX::FXString>& values) {
  Statement statement(db, "update t_currency set name=%name, rate=%rate where t_currency_id=%t_currency_id;");
  statement.setString("name", valueOf(values, "name"));
  statement.setDouble("rate", valueOf(values, "rate"));
  statement.setInt("t_currency_id", id);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

bool Currency::deleteCurrency(TobrelDatabase* db, int id) {
  Statement statement(db, "delete from t_currency where t_currency_id=%t_currency_id;");
  statement.setInt("t_currency_id", id);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

// The order matches the columns selected by loadCurrencyList and loadCurrency, so the three must
// change together.
FX::FXString Currency::getColName(int column) {
  switch (column) {
    case 0: return "t_currency_id";
    case 1: return "name";
    case 2: return "rate";
    default: return FX::FXString();
  }
}

double Currency::convert(double amount, double rateA, double rateB) {
  // With rates as home value per unit, an amount of 10, rateA 1 and rateB 400 give 4000: the
  // amount is in B and the result in A.
  return amount / rateOrOne(rateA) * rateOrOne(rateB);
}

double Currency::convert(TobrelDatabase* db, double amount, const FX::FXString& from, const FX::FXString& to) {
  // Starts with both rates at 1, so an unknown code or a failed query still yields a number,
  // unlike CurrencyMap::convert, which answers 0.
  RatePairLoader rates;
  rates.from = from;
  rates.to = to;
  Statement statement(db, "select name, rate from t_currency where name=%from or name=%to;");
  statement.setString("from", from);
  statement.setString("to", to);
  statement.execute(&rates, true);
  return convert(amount, rates.fromRate, rates.toRate);
}

CurrencyMap::CurrencyMap() {}

// The clearing must happen here: once the base destructor runs, the call no longer reaches this
// class's deleteData and the currencies would leak.
CurrencyMap::~CurrencyMap() { clear(); }

void CurrencyMap::deleteData(void* data) { delete static_cast<Currency*>(data); }

void CurrencyMap::load(TobrelDatabase* db) {
  CurrencyRowLoader loader(*this);
  Statement statement(db, "select t_currency_id, name, rate from t_currency");
  statement.execute(&loader, false);
}

bool CurrencyMap::save(TobrelDatabase* db, const FX::FXString& date) {
  std::unique_ptr<DBTransaction> unit(db->tx("currency_rates"));
  if (!unit->isStarted()) return false;
  bool stored = true;
  Statement statement(db, "update t_currency set rate=%rate where name=%name;");
  // One statement is bound anew for each currency, and the walk ends at the first refused update.
  for (FX::FXint pos = first(); stored && pos < size(); pos = next(pos)) {
    statement.setString("name", key(pos));
    statement.setDouble("rate", data(pos)->rate);
    stored = statement.execute(nullptr, true) == 0;
  }
  Tobrel* app = db->getApp();
  // Without an application or its settings the date is skipped, and the rates are still committed.
  if (stored && app && app->settings) stored = app->settings->saveDBSetting("LastCurrencyDate", date);
  if (stored && unit->commit()) return true;
  // A failed commit may already have rolled the transaction back, so this is asked first to avoid
  // a second rollback.
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

double CurrencyMap::convert(double amount, const FX::FXString& codeA, const FX::FXString& codeB) const {
  const Currency* a = getCurrency(codeA.text());
  const Currency* b = getCurrency(codeB.text());
  if (!a || !b) return 0.0;
  return Currency::convert(amount, a->rate, b->rate);
}

void CurrencyMap::fillComboBox(FX::FXComboBox* combo) const {
  // Read before clearing, which loses the selection. The index is kept, not the code, so the same
  // position may show another currency if the codes have changed. A combo without a selection
  // gives -1 and falls through to HUF, or to the first item.
  FX::FXint remembered = combo->getCurrentItem();
  combo->clearItems();
  for (FX::FXint pos = first(); pos < size(); pos = next(pos)) combo->appendItem(key(pos));
  if (combo->getNumItems() == 0) return;
  if (remembered >= 0 && remembered < combo->getNumItems()) {
    combo->setCurrentItem(remembered);
    return;
  }
  FX::FXint home = combo->findItem("HUF");
  combo->setCurrentItem(home < 0 ? 0 : home);
}

void CurrencyMap::set(int id, const char* code, double rate) {
  Currency* currency = getCurrency(code);
  // A known code keeps its id and the `id` argument is ignored; a new object belongs to the map,
  // which deletes it.
  if (currency) currency->rate = rate;
  else insert(code, new Currency(id, code, rate));
}

Currency* CurrencyMap::getCurrency(const char* code) const {
  return static_cast<Currency*>(find(code));
}

double CurrencyMap::get(const char* code, double def) const {
  const Currency* currency = getCurrency(code);
  return currency ? currency->rate : def;
}

}
