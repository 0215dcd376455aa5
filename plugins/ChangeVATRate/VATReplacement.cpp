/*
 * Looks up VAT keys and moves catalogue rows from one key to another. Keys are given by name, and
 * the statements turn them into ids with a subselect. Both replaceVATRate and addRates do their
 * writing inside one transaction that is committed at the end or rolled back, so a failure halfway
 * leaves no partial change.
 */
#include "VATReplacement.h"

#include "DBTransaction.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {
namespace Model {

namespace {

// Left open on purpose: the caller adds a parameter name and the closing bracket, so KEY_ID +
// "to)" ends in name=%to).
const char* const KEY_ID = "(select t_vatrate_id from t_vatrate where name=%";

}

bool loadVATKeys(TobrelDatabase* db, DataBaseValueLoader* loader) {
  Statement query(db, "select t_vatrate_id, name, value from t_vatrate");
  return query.execute(loader, true) == SQLITE_OK;
}

bool isVATKey(TobrelDatabase* db, const FX::FXString& key, bool& failed) {
  failed = false;
  // An empty key is answered without a query, and failed stays false.
  if (key.empty()) return false;
  Statement count(db, "select count(*) from t_vatrate where name=%key");
  count.setString("key", key);
  return count.queryInt(0, &failed) > 0 && !failed;
}

namespace {

// The replacement's statements, inside the caller's unit.
Outcome replaceIn(TobrelDatabase* db, const FX::FXString& from, const FX::FXString& to, const FX::FXString& user,
                  const Catalogues& catalogues, Counts& found) {
  bool failed = false;
  const bool target = isVATKey(db, to, failed);
  if (failed) return Outcome::FAILED;
  // Without this check the subselect for a missing key would yield null, and the update would
  // write that null into the rows.
  if (!target) return Outcome::NO_TARGET;
  const struct {
    const char* table;
    bool chosen;
    int* count;
  } steps[] = {{"t_product", catalogues.products, &found.products},
               {"t_service", catalogues.services, &found.services},
               {"t_suite", catalogues.suites, &found.suites}};
  for (const auto& step : steps) {
    if (!step.chosen) continue;
    const FX::FXString table(step.table);
    // Must run before the update, after which the rows no longer carry the old key. The table name
    // comes from the fixed list above; the key is bound as a parameter.
    Statement count(db, "select count(*) from " + table + " where t_vatrate_1=" + KEY_ID + "from)");
    count.setString("from", from);
    *step.count = count.queryInt(0, &failed);
    if (failed) return Outcome::FAILED;
    Statement update(db, "update " + table + " set user=%user, t_vatrate_1=" + KEY_ID + "to) where t_vatrate_1=" +
                             KEY_ID + "from)");
    update.setString("user", user);
    update.setString("to", to);
    update.setString("from", from);
    if (update.execute(nullptr, true) != SQLITE_OK) return Outcome::FAILED;
  }
  return Outcome::REPLACED;
}

}

Outcome replaceVATRate(TobrelDatabase* db, const FX::FXString& from, const FX::FXString& to,
                       const FX::FXString& user, const Catalogues& catalogues, Counts& counts) {
  // The caller sees zeros unless the commit succeeds; until then the numbers stay in found.
  counts = Counts();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  if (!unit->isStarted()) return Outcome::FAILED;
  Counts found;
  const Outcome outcome = replaceIn(db, from, to, user, catalogues, found);
  if (outcome == Outcome::REPLACED && unit->commit()) {
    counts = found;
    return outcome;
  }
  // The transaction may already have been rolled back, so this is asked first.
  if (!unit->isRolledBack()) unit->rollback();
  // Getting here with REPLACED means that the commit failed.
  return outcome == Outcome::REPLACED ? Outcome::FAILED : outcome;
}

std::vector<const FXExt::FXPair<FX::FXString, double>*> missingRates(
    TobrelDatabase* db, const FXExt::FXMap<FX::FXString, double>& rates) {
  // The result points into rates and is valid for as long as that map is unchanged.
  std::vector<const FXExt::FXPair<FX::FXString, double>*> missing;
  for (FX::FXint i = 0; i < rates.no(); i++) {
    Statement count(db, "select count(*) from t_vatrate where name=%value;");
    count.setString("value", rates[i]->key);
    if (count.queryInt(-1) < 1) missing.push_back(rates[i]);
  }
  return missing;
}

bool addRates(TobrelDatabase* db, const std::vector<const FXExt::FXPair<FX::FXString, double>*>& rates) {
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  if (!unit->isStarted()) return false;
  bool added = true;
  // Stops at the first failed insert. An empty list commits an empty transaction and returns true.
  for (size_t i = 0; added && i < rates.size(); i++) {
    InsertStatement insert(db, "t_vatrate");
    insert.setString("name", rates[i]->key);
    insert.setDouble("value", rates[i]->value);
    added = insert.execute(nullptr, true) == SQLITE_OK;
  }
  if (added && unit->commit()) return true;
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

}
}
}
}
