/*
 * Checks the SQL scripts of sample data in the source tree and the two SetupWizard functions that
 * work without a window: getFileTitle and resetData. The scripts are found by listing the folder,
 * so a new one is tested without a change here. They are run on a prepared database inside a
 * transaction that is rolled back after each script. The reset tests insert their own rows and
 * then check which tables are emptied, what is kept, and how a refused delete is reported.
 */
#include "DatabaseTestSupport.h"
#include "SetupWizard.h"

#include <gtest/gtest.h>

#include <regex>

using namespace KorvaneTest;
using Korvane::SetupWizard;

namespace {

// An empty name gives the folder itself with a slash at the end, which is how the listing below
// uses it.
std::string testdata(const std::string& name) {
  return std::string(KORVANE_SOURCE_DIR) + "/data/testdata/" + name;
}

// A folder that cannot be opened gives an empty list, with no error. The result is sorted because
// readdir promises no order.
std::vector<std::string> shippedScripts() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(testdata("").c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // The length test comes first so that compare never starts before the beginning of a short
      // name; it also leaves out a file called just ".sql".
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Takes a complete select statement, which lets the tests below count over joins and unions.
int count(TobrelDatabase* db, const std::string& sql) {
  return db->queryInt(sql.c_str(), true, -1);
}

TEST(TestDataFileTitle, IsTheTrimmedTextAfterTheMarkerOfTheFirstLineOnly) {
  // The name is also used as the file name, so it has to be unique and valid as one. In "-- Title:
  // A Title: B" only the first marker is cut off, which leaves "A Title: B".
  struct Case {
    const char* name;
    std::string content;
    std::string title;
  } cases[] = {
    {"plain", "-- Title: Irodaszerek\nINSERT INTO t_product (name) VALUES ('x');\n", "Irodaszerek"},
    {"windows line ends", "-- Title: Irodaszerek\r\nselect 1;\r\n", "Irodaszerek"},
    {"blanks around", "--   Title:   Két szó  \t\n", "Két szó"},
    {"first occurrence", "-- Title: A Title: B\n", "A Title: B"},
    {"no line end", "-- Title: Egyetlen sor", "Egyetlen sor"},
    {"marker on a later line", "-- Katalógus\n-- Title: Későn\n", ""},
    {"no marker", "-- Katalógus\n", ""},
    {"marker without its blank", "-- Title:X\n", ""},
    {"empty file", "", ""},
    {"beyond the first 1000 bytes", std::string(1200, '-') + " Title: Túl messze\n", ""},
  };
  for (const Case& c : cases) {
    const std::string path = TempEnvironment::work() + "/" + c.name + ".sql";
    ASSERT_TRUE(writeFile(path, c.content));
    EXPECT_EQ(c.title, text(SetupWizard::getFileTitle(path.c_str()))) << c.name;
  }
  // A missing file and a folder in place of a file both give an empty title.
  EXPECT_EQ("", text(SetupWizard::getFileTitle((TempEnvironment::work() + "/missing.sql").c_str())));
  EXPECT_EQ("", text(SetupWizard::getFileTitle(TempEnvironment::work().c_str())));
}

TEST(ShippedTestData, HasThePartnersAndTitledCataloguesWithoutTransactionStatements) {
  const std::vector<std::string> names = shippedScripts();
  // Also guards against an empty listing, with which the loop below would pass without checking a
  // single script.
  ASSERT_NE(names.end(), std::find(names.begin(), names.end(), "partner.sql"));
  int catalogues = 0;
  // Matches a keyword only at the start of the text, after a semicolon or at the start of a line,
  // in either case. A script with its own COMMIT would end the transaction its caller has opened.
  const std::regex transaction("(^|;|\\n)\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b", std::regex::icase);
  for (const std::string& name : names) {
    const std::string content = readFile(testdata(name));
    EXPECT_FALSE(std::regex_search(content, transaction)) << name;
    if (name.compare(0, 8, "product_") != 0) continue;
    catalogues++;
    // The marker must be the very first bytes of the file, which is stricter than what
    // getFileTitle accepts.
    EXPECT_EQ(0u, content.find("-- Title: ")) << name;
    EXPECT_FALSE(text(SetupWizard::getFileTitle(testdata(name).c_str())).empty()) << name;
  }
  EXPECT_GE(catalogues, 1);
}

// Each script runs whole, without an error, inside a transaction of its
// caller on the real schema; rolling that back leaves nothing behind.
TEST(ShippedTestData, EveryScriptRunsWithoutErrorInsideItsCallersTransaction) {
  auto db = openPreparedDatabase();
  for (const std::string& name : shippedScripts()) {
    // A new transaction for each script, so the rows counted below come from this script alone.
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    FX::FXString error;
    EXPECT_EQ(0, db->runScript(readFile(testdata(name)).c_str(), true, error)) << name << ": " << text(error);
    const int rows = count(db.get(), "select (select count(*) from t_partner) + (select count(*) from t_product) + "
                                     "(select count(*) from t_service) + (select count(*) from t_suite)");
    EXPECT_GT(rows, 0) << name;
    if (name.compare(0, 8, "product_") == 0) {
      // At least one suite item must belong to an existing suite and point to a product, a service
      // or another suite. An item with all three references null does not count.
      EXPECT_GT(count(db.get(), "select count(*) from t_suiteitem si join t_suite s on s.t_suite_id = si.t_suite_2 "
                                "where coalesce(si.t_product_1, si.t_service_1, si.t_suite_1) is not null"),
                0)
          << name;
      // A product, service or suite without a currency fails the test; union all puts the three
      // tables into one list.
      EXPECT_EQ(0, count(db.get(), "select count(*) from (select t_currency_1 from t_product union all select "
                                   "t_currency_1 from t_service union all select t_currency_1 from t_suite) "
                                   "where t_currency_1 is null"))
          << name;
    }
    // Stops the test if this fails, because leftover rows would spoil the counts of the next
    // script.
    ASSERT_TRUE(transaction->rollback()) << name;
    EXPECT_EQ(0, count(db.get(), "select count(*) from t_partner")) << name;
    EXPECT_EQ(0, count(db.get(), "select count(*) from t_product")) << name;
  }
}

TEST(ResetData, EmptiesTheBusinessTablesButKeepsTheOwnerAndEverythingElse) {
  auto db = openPreparedDatabase();
  FX::FXString error;
  ASSERT_EQ(0, db->runScript(readFile(testdata("partner.sql")).c_str(), true, error)) << text(error);
  // Adds the owner, a partner with no vendor flag and at least one row in every table checked
  // below, so that an empty table afterwards is the work of the reset.
  ASSERT_EQ(0, db->runScript(
                   "insert into t_partner (name, vendor, active) values ('Tulajdonos Kft.', 1, 1);"
                   "insert into t_partner (name) values ('Importált partner');"
                   "insert into t_product (name) values ('p'); insert into t_service (name) values ('s');"
                   "insert into t_suite (name) values ('sz'); insert into t_suiteitem (t_product_1) values (1);"
                   "insert into t_invoice (reference) values ('1'); insert into t_invoiceitem (t_invoice_1) values (9);"
                   "insert into t_inventory (count) values (1); insert into t_settlement (amount) values (5);",
                   true, error))
      << text(error);
  // Makes sure the shipped partners were loaded; otherwise their absence later would prove
  // nothing.
  ASSERT_GT(count(db.get(), "select count(*) from t_partner where vendor = 0"), 0);

  EXPECT_TRUE(SetupWizard::resetData(db.get()));
  // group_concat joins all the names that are left, so a second partner would change the text.
  EXPECT_EQ("Tulajdonos Kft.", text(db->query("select group_concat(name) from t_partner", true)));
  for (const char* table : {"t_product", "t_suite", "t_suiteitem", "t_service", "t_invoice", "t_invoiceitem",
                            "t_inventory"}) {
    EXPECT_EQ(0, count(db.get(), std::string("select count(*) from ") + table)) << table;
  }
  // Settlements are not among the tables the reset empties.
  EXPECT_EQ(1, count(db.get(), "select count(*) from t_settlement"));
  EXPECT_EQ("0", text(db->query("select value from t_settings where name = 'LIVEMODE'", true)));
}

TEST(ResetData, GoesOnPastARefusedStatementAndNamesTheFirstFailure) {
  auto db = openPreparedDatabase();
  FX::FXString error;
  ASSERT_EQ(0, db->runScript("insert into t_product (name) values ('p'); insert into t_inventory (count) values (1);"
                             "insert into t_service (name) values ('s');"
                             "create trigger keep_stock before delete on t_inventory begin "
                             "select raise(abort, 'stock is kept'); end;",
                             true, error));
  // Unlike the wizard's switch to live, which rolls back, the function called on its own keeps
  // what it could delete. It returns false, yet products and services are gone and only the
  // protected stock row remains.
  EXPECT_FALSE(SetupWizard::resetData(db.get(), &error));
  EXPECT_NE(std::string::npos, text(error).find("stock is kept")) << text(error);
  EXPECT_EQ(1, count(db.get(), "select count(*) from t_inventory"));
  EXPECT_EQ(0, count(db.get(), "select count(*) from t_product"));
  EXPECT_EQ(0, count(db.get(), "select count(*) from t_service"));
}

}
