/*
 * Checks how a suite is expanded into stock quantities per product, what deleting a service or
 * suite leaves behind, and how services are looked up. The fixture fills a catalogue database with
 * a few linked rows, and the tests call the entity methods on it. Expansion results go into a
 * DecimalDict, which is turned into a sorted map for comparison.
 */
#include "CatalogueDatabase.h"

#include "Service.h"
#include "Suite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Korvane::Service;
using Korvane::Suite;

namespace {

// Walks the dictionary by slot, since used slots need not be adjacent: next jumps to the following
// used one, and a slot at or past size ends the loop. The sorted map makes the comparison
// independent of slot order.
std::map<std::string, std::string> contents(const DecimalDict& drops) {
  std::map<std::string, std::string> found;
  for (FX::FXint slot = drops.first(); slot < drops.size(); slot = drops.next(slot))
    found[drops.key(slot)] = drops.data(slot).toString().text();
  return found;
}

class ServiceSuiteTest : public KorvaneTest::CatalogueDatabase {
protected:
  void SetUp() override {
    // The base set-up runs first because the inserts need its open database and tables.
    CatalogueDatabase::SetUp();
    // Products 1 and 2 are stock-kept, 3 is not; suite 20 holds 2 x suite 21.
    run("insert into t_product (t_product_id, active, name, inventory) values (1, 1, 'A', 1), (2, 1, 'B', 1), (3, 1, 'C', 0);"
        "insert into t_service (t_service_id, active, name) values (5, 1, 'Munka');"
        "insert into t_suite (t_suite_id, active, name) values (10, 1, 'S'), (20, 1, 'T'), (21, 1, 'U'), (30, 1, 'Loop');"
        "insert into t_suiteitem (t_suiteitem_id, t_product_1, t_service_1, t_suite_1, quantity, t_suite_2) values"
        " (1, 1, NULL, NULL, 2, 10), (2, 3, NULL, NULL, 1, 10), (3, NULL, 5, NULL, 4, 10),"
        " (4, 2, NULL, NULL, 1, 11), (5, 2, NULL, NULL, 0.5, 11),"
        " (6, NULL, NULL, 21, 2, 20), (7, 1, NULL, NULL, 5, 21), (8, 99, NULL, NULL, 1, 21),"
        " (9, 1, NULL, NULL, 1, 30), (10, NULL, NULL, 30, 1, 30);");
  }
};

TEST_F(ServiceSuiteTest, ASuiteExpandsIntoTheStockOfItsProducts) {
  // Quantities multiply along the path and add up per product. Suite 11 gives (1 + 0.5) x 2 = 3,
  // and it works without a row of its own in t_suite. Suite 20 gives 2 x 5 = 10 of product 1, and
  // 2 of product 99, which has no product row. Suite 30 contains itself, yet its product counts
  // once: 1 x 2 = 2. Product 3 and the service in suite 10 leave no entry.
  struct Case {
    int suite;
    const char* factor;
    std::map<std::string, std::string> drops;
  } cases[] = {
    {10, "3", {{"1", "6"}}},
    {11, "2", {{"2", "3"}}},
    {20, "1", {{"1", "10"}, {"99", "2"}}},
    {12, "5", {}},
    {30, "2", {{"1", "2"}}},
  };
  for (const Case& c : cases) {
    DecimalDict drops;
    Suite::getSuiteDrops(db.get(), c.suite, drops, FXExt::FXDecimal(c.factor, 4));
    EXPECT_EQ(c.drops, contents(drops)) << c.suite;
  }
}

TEST_F(ServiceSuiteTest, ExpandingAddsToWhatIsThere) {
  DecimalDict drops;
  drops.insert("1", FXExt::FXDecimal("4", 4));
  Suite::getSuiteDrops(db.get(), 20, drops, FXExt::FXDecimal("1", 4));
  Suite::getSuiteDrops(db.get(), 20, drops, FXExt::FXDecimal("1", 4));
  // Product 1 starts at 4 and gains 10 per call, so 4 + 10 + 10 = 24. The second call must expand
  // suite 21 again, so nothing remembered from the first may block it.
  EXPECT_EQ((std::map<std::string, std::string>{{"1", "24"}, {"99", "4"}}), contents(drops));
}

TEST_F(ServiceSuiteTest, DeletingKeepsTheDocumentLinesTextsAndTheSuiteMembers) {
  run("insert into t_invoiceitem (t_invoiceitem_id, t_service_1, t_suite_1, productname) values"
      " (1, 5, NULL, 'Munka'), (2, NULL, 10, 'S');");
  Service(5).del(db.get());
  Suite(10).del(db.get());
  EXPECT_EQ("0", value("select count(*) from t_service"));
  EXPECT_EQ("3", value("select count(*) from t_suite"));
  EXPECT_EQ("3", value("select count(*) from t_suiteitem where t_suite_2=10"));
  // The ifnull calls are needed because in SQLite joining NULL to a text gives NULL, and
  // group_concat skips NULLs, so a line with cleared links would vanish from the result.
  EXPECT_EQ("Munka|<null>|<null>|S|<null>|<null>",
            value("select group_concat(productname||'|'||ifnull(t_service_1,'<null>')||'|'||ifnull(t_suite_1,'<null>'), '|')"
                  " from (select * from t_invoiceitem order by t_invoiceitem_id)"));
  EXPECT_STREQ("Entity", Service(1).getClassName());
  EXPECT_STREQ("Entity", Suite(1).getClassName());
}

TEST_F(ServiceSuiteTest, ServiceLookups) {
  run("update t_service set szj='', t_measure_1=3 where t_service_id=5;"
      "insert into t_service (t_service_id, active, name, szj, t_measure_1) values (6, 1, 'munka', NULL, 3),"
      " (7, 1, 'Munka', '7112', 2);");
  // Names match without regard to case, and an empty szj finds service 6, whose szj is NULL. Name,
  // szj and measure must match together: 7112 with measure 3 gives -1.
  struct { const char* name; const char* szj; int measure; int expected; } cases[] = {
    {"MUNKA", "", 3, 6}, {"munka", "7112", 2, 7}, {"munka", "7112", 3, -1}, {"Tanácsadás", "", 3, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, Service::detectId(db.get(), c.name, c.szj, c.measure)) << c.name << "/" << c.szj;
  EXPECT_EQ(3, Service::countServiceByName(db.get(), "MUNKA"));
  EXPECT_EQ(1, Service::getMeasureIsService(db.get(), 3));
  EXPECT_EQ(0, Service::getMeasureIsService(db.get(), 9));
  EXPECT_EQ(-1, Service::getMeasureIsService(db.get(), 99));
}

}
