/*
 * Checks how stored prices are converted from one home currency to another. A fixture fills the
 * currency, product, service and suite tables of a prepared database, then the tests call
 * SettingsWindow::refreshPrices with two currency names and compare the stored amounts with the
 * expected ones, mostly as one string holding the whole catalogue. They cover the choice of
 * records, rounding, names or rates that cannot be used, and the rollback after a refused update.
 */
#include "DatabaseTestSupport.h"
#include "SettingsWindow.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::SettingsWindow;

namespace {

// A catalogue priced in several currencies; HUF is 1, EUR `eurRate`.
class HomeCurrencyTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = openPreparedDatabase();
    // Emptying t_currency first frees the ids 1 to 3 whatever the prepared database holds. The
    // zero rate of USD is the unusable one.
    run("delete from t_currency;"
        "insert into t_currency (t_currency_id, name, rate) values (1, 'HUF', 1), (2, 'EUR', 400), (3, 'USD', 0);"
        "insert into t_product (t_product_id, name, price, t_currency_1) values "
        "  (1, 'forintos', 10000, 1), (2, 'eurós', 12.5, 2);"
        "insert into t_service (t_service_id, name, price, cost, t_currency_1) values "
        "  (1, 'költség nélkül', 1000, null, 1), (2, 'költséggel', 800, 200, 1), (3, 'eurós', 3, 1, 2);"
        "insert into t_suite (t_suite_id, name, price, cost, t_currency_1) values (1, 'szett', 4000, 2000, 1);");
  }

  void run(const std::string& sql) {
    FX::FXString error;
    // ASSERT_EQ returns from this helper only, so after a failed script the test is marked as
    // failed but goes on.
    ASSERT_EQ(0, db->runScript(sql.c_str(), true, error)) << text(error);
  }
  std::string rows(const std::string& sql) { return text(db->query(("select group_concat(r, ' | ') from (" + sql + ")").c_str(), true)); }
  std::string catalogue() {
    // A null cost must become '-', because joining null to a text gives null and group_concat
    // would leave the whole row out.
    return rows("select name || ' ' || price || ' ' || coalesce(cost, '-') || ' ' || t_currency_1 r from ("
                "select 'p' || t_product_id name, price, null cost, t_currency_1 from t_product union all "
                "select 's' || t_service_id, price, cost, t_currency_1 from t_service union all "
                "select 'z' || t_suite_id, price, cost, t_currency_1 from t_suite) order by name");
  }

  std::unique_ptr<TobrelDatabaseSQLLite> db;
};

TEST_F(HomeCurrencyTest, ConvertsTheRecordsOfTheOldCurrencyOnlyAndRoundsToTwoDecimals) {
  EXPECT_TRUE(SettingsWindow::refreshPrices(db.get(), "HUF", "EUR"));
  // At 400, 10000 becomes 25.0 and 800 with cost 200 becomes 2.0 with 0.5. The missing cost of s1
  // turns into 0.0, while p2 and s3 were in EUR before and keep their amounts.
  EXPECT_EQ("p1 25.0 - 2 | p2 12.5 - 2 | s1 2.5 0.0 2 | s2 2.0 0.5 2 | s3 3.0 1.0 2 | "
            "z1 10.0 5.0 2",
            catalogue());
}

TEST_F(HomeCurrencyTest, TheRateReachesThePricesAtFullPrecision) {
  // 100000 * 385.2712 is 38527120; a rate cut to 385.27 would give 38527000.
  run("update t_currency set rate = 385.2712 where name = 'EUR';"
      "insert into t_product (t_product_id, name, price, t_currency_1) values (4, 'eurós nagy', 100000, 2);");
  EXPECT_TRUE(SettingsWindow::refreshPrices(db.get(), "EUR", "HUF"));
  EXPECT_EQ("38527120.0", rows("select price r from t_product where t_product_id = 4"));

  // 12345670 / 385.27 is about 32044.2028, which is 32044.2 at two decimals.
  run("update t_currency set rate = 385.27 where name = 'EUR';"
      "insert into t_product (t_product_id, name, price, t_currency_1) values (3, 'forintos nagy', 12345670, 1);");
  EXPECT_TRUE(SettingsWindow::refreshPrices(db.get(), "HUF", "EUR"));
  EXPECT_EQ("32044.2", rows("select price r from t_product where t_product_id = 3"));
}

TEST_F(HomeCurrencyTest, AnUnknownNameOrAnUnusableRateChangesNothing) {
  const std::string before = catalogue();
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"HUF", "JPY"}, {"JPY", "HUF"}, {"HUF", "USD"}, {"USD", "HUF"}, {"huf", "EUR"}};
  // JPY is not in the table, and "huf" shows that names match by exact case. Having nothing to
  // convert still returns true.
  for (const Case& c : cases) {
    EXPECT_TRUE(SettingsWindow::refreshPrices(db.get(), c.from, c.to)) << c.from << c.to;
    EXPECT_EQ(before, catalogue()) << c.from << " -> " << c.to;
  }
  run("delete from t_currency;");
  EXPECT_TRUE(SettingsWindow::refreshPrices(db.get(), "HUF", "EUR"));
  EXPECT_EQ(before, catalogue());
  EXPECT_EQ(-1, SettingsWindow::getCurrencyId(db.get(), "HUF"));
}

TEST_F(HomeCurrencyTest, ARefusedUpdateRollsTheWholeConversionBack) {
  // The abort hits the suites only, so an unchanged catalogue also proves that no product or
  // service stays converted.
  run("create trigger keep_suites before update on t_suite begin select raise(abort, 'suites are kept'); end;");
  const std::string before = catalogue();
  FX::FXString error;
  EXPECT_FALSE(SettingsWindow::refreshPrices(db.get(), "HUF", "EUR", &error));
  EXPECT_NE(std::string::npos, text(error).find("suites are kept")) << text(error);
  EXPECT_EQ(before, catalogue());
}

}
