/*
 * Runs the upgrade scripts against real databases and compares the VAT rates they leave in
 * t_vatrate. One test takes a fully prepared database; the other stops one script short, enters a
 * user's own rates and then lets the last script run. Both rely on the last entry of
 * upgradeScripts() being the rates script.
 */
#include "DatabaseTestSupport.h"

using namespace KorvaneTest;

namespace {

const char* RatesScript = "20261217.sql";

// Puts the whole table into one string in id order, so that a single comparison covers ids, names,
// values and surplus rows.
std::string rates(TobrelDatabase* db) {
  return text(db->query("select group_concat(t_vatrate_id || ' ' || name || ' ' || value, '; ') from "
                        "(select * from t_vatrate order by t_vatrate_id)", true));
}

int runScript(TobrelDatabase* db, const std::string& path) {
  return db->execute(nullptr, readFile(path).c_str(), true);
}

TEST(VATRates, ANewDatabaseOffersTheRatesInForce) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase();
  EXPECT_EQ("8 25% 25.0; 9 0% 0.0; 10 20% 20.0; 14 Mentes 0.0; 15 27% 27.0; 16 5% 5.0; 17 18% 18.0", rates(db.get()));
  EXPECT_EQ("5%,18%", text(db->query("select group_concat(name) from v_vatratepairs where t_vatrate_id > 15", true)));
  // Running it again adds nothing.
  ASSERT_EQ(0, runScript(db.get(), upgradeScripts().back()));
  EXPECT_EQ(7, db->queryInt("select count(*) from t_vatrate", true, -1));
}

TEST(VATRates, AnUpgradedDatabaseGainsOnlyTheValuesItLacksAndKeepsItsOwnRows) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  db->init();
  std::vector<std::string> scripts = upgradeScripts();
  ASSERT_EQ(RatesScript, scripts.back().substr(scripts.back().rfind('/') + 1));
  // Leaves the database as it stands before the rates script, so that the user's rows are in place
  // when that script runs.
  scripts.pop_back();
  for (const std::string& script : scripts) ASSERT_EQ(0, runScript(db.get(), script)) << script;
  // A user who had already entered a 5% rate of their own, renamed one and used them.
  ASSERT_EQ(0, db->execute(nullptr,
                           "insert into t_vatrate (t_vatrate_id, name, value) values (21, 'Kedvezményes 5', 5);"
                           "update t_vatrate set name = 'ÁFA 27' where t_vatrate_id = 15;"
                           "insert into t_product (t_product_id, name, t_vatrate_1) values (1, 'könyv', 21);"
                           "insert into t_invoiceitem (t_invoice_1, productname, t_vatrate_1, vatrate) values (1, 'könyv', 21, "
                           "'Kedvezményes 5');",
                           true));
  const std::string before = rates(db.get());
  ASSERT_EQ(0, runScript(db.get(), upgradeScripts().back()));
  // The value 5 is already there as row 21 and 27 as the renamed row 15, so 18 alone is added,
  // under 22, the id after the highest one in use.
  EXPECT_EQ(before + "; 22 18% 18.0", rates(db.get()));
  EXPECT_EQ("20261217", text(db->query("select value from t_settings where name = 'DBVersion'", true)));
  EXPECT_EQ(1, db->queryInt("select count(*) from t_settings where name = 'DBVersion'", true, -1));
  EXPECT_EQ("21|21", text(db->query("select (select t_vatrate_1 from t_product) || '|' || "
                                    "(select t_vatrate_1 from t_invoiceitem)", true)));
}

}
