#include "DatabaseTestSupport.h"

#include "DataBaseValueLoader.h"

#include <functional>
#include <map>
#include <set>

using namespace KorvaneTest;

namespace {

// Collects the first column of every row.
class ColumnLoader : public DataBaseValueLoader {
public:
  std::vector<std::string> values;
  // A NULL first cell is kept as an empty string, so the number of values still equals the number
  // of rows.
  int processValue(int column, const char*, const char* value) override {
    if (column == 0) values.push_back(value ? value : "");
    return 0;
  }
};

// The result of execute() is not looked at here, so a query that fails before its first row gives
// the same empty list as a query without rows.
std::vector<std::string> column(TobrelDatabase* db, const char* sql) {
  ColumnLoader loader;
  db->execute(&loader, sql, true);
  return loader.values;
}

std::set<std::string> columnsOf(TobrelDatabase* db, const std::string& table) {
  std::vector<std::string> names = column(db, ("select name from pragma_table_info('" + table + "')").c_str());
  return std::set<std::string>(names.begin(), names.end());
}

// Everything a database holds, as text, to tell whether anything changed.
std::string snapshot(TobrelDatabase* db) {
  std::string all;
  // Sorting by name makes the text independent of the order in which the tables were created, so
  // that two databases made in different ways can be compared.
  for (const std::string& table : column(db, "select name from sqlite_master where type='table' order by name")) {
    for (const std::string& row : column(db, ("select quote(t.rowid) || ':' || (select group_concat(quote(x), ',') from (select * from \"" + table + "\" where rowid = t.rowid) x) from \"" + table + "\" t").c_str()))
      all += table + "|" + row + "\n";
    // The count is written for an empty table as well, which leaves a line of 0 for it.
    all += text(db->query(("select count(*) from \"" + table + "\"").c_str(), true)) + "\n";
  }
  // SQLite keeps no SQL text for an index it makes by itself; such an entry adds an empty line.
  for (const std::string& sql : column(db, "select sql from sqlite_master order by name")) all += sql + "\n";
  return all;
}

class SchemaTest : public ::testing::Test {
protected:
  // Held by pointer so that a test can close and reopen the database. Call reset() before
  // assigning again: a plain assignment would open the second connection while the first is still
  // open.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
};

TEST_F(SchemaTest, ANewDatabaseReceivesTheBaseSchemaTriggersViewsAndInitialRows) {
  db->init();
  // The names are sorted in byte order, where the underscore (0x5F) comes before the letter t
  // (0x74). sqlite_sequence is left out because SQLite creates it itself for AUTOINCREMENT
  // columns.
  EXPECT_EQ(std::vector<std::string>({"_comment", "_session", "_todo", "t_currency", "t_inventory", "t_invoice", "t_invoice2invoice",
                                      "t_invoiceitem", "t_invoicestatus", "t_measure", "t_partner", "t_payment", "t_placetype", "t_product",
                                      "t_relationtype", "t_round", "t_roundtype", "t_service", "t_settings", "t_settlement", "t_suite",
                                      "t_suiteitem", "t_vatrate"}),
            column(db.get(), "select name from sqlite_master where type='table' and name<>'sqlite_sequence' order by name"));
  EXPECT_EQ(std::vector<std::string>({"TR_INV_DELETE", "TR_INV_REF_INS", "TR_INV_REF_UPD", "TR_INV_STAT_UPD", "TR_PROD_DELETE",
                                      "TR_SERV_DELETE", "TR_SETTLEMENT_DEL", "TR_SETTLEMENT_INS", "TR_SETTLEMENT_UPD", "TR_SUITE_DELETE"}),
            column(db.get(), "select name from sqlite_master where type='trigger' order by name"));
  EXPECT_EQ(std::vector<std::string>({"v_currency", "v_currencypairs", "v_inventory", "v_measure", "v_measurepairs", "v_payment",
                                      "v_paymentpairs", "v_placetype", "v_placetypepairs", "v_suiteitems", "v_vatrate", "v_vatratepairs",
                                      "v_vatratevalues"}),
            column(db.get(), "select name from sqlite_master where type='view' order by name"));
  // Indexes that SQLite makes for UNIQUE constraints would be counted here too, so 0 also rules
  // those out.
  EXPECT_EQ(0, db->queryInt("select count(*) from sqlite_master where type='index'", true, -1));

  // Row counts of the initial data. The -1 passed as default below cannot be mistaken for a count,
  // not even for the 0 expected of t_partner.
  const std::map<std::string, int> rows = {{"_session", 1}, {"t_currency", 6}, {"t_invoicestatus", 20}, {"t_measure", 9}, {"t_payment", 3},
                                           {"t_placetype", 21}, {"t_relationtype", 1}, {"t_round", 4}, {"t_roundtype", 4},
                                           {"t_settings", 4}, {"t_vatrate", 5}, {"t_partner", 0}};
  for (const auto& table : rows) EXPECT_EQ(table.second, db->queryInt(("select count(*) from " + table.first).c_str(), true, -1)) << table.first;
  EXPECT_EQ("20090804", text(db->query("select value from t_settings where name='DBVersion'", true)));
  EXPECT_EQ("2015/.:N:.", text(db->query("select value from t_settings where name='ReferenceFormat'", true)));
  // typeof() shows the storage class of the stored value, so an id or a rate that had been stored
  // as text would be noticed although it prints alike.
  EXPECT_EQ("integer|real|text", text(db->query("select typeof(t_currency_id) || '|' || typeof(rate) || '|' || typeof(name) from t_currency where name='JPY'", true)));
  EXPECT_EQ("2.26", text(db->query("select rate from t_currency where t_currency_id=7", true)));
  EXPECT_EQ("", text(db->query("select name from t_currency where t_currency_id=5", true)));
  // The table has 6 rows but its sequence stands at 7, so the ids have a gap: an id cannot be
  // worked out from the number of rows.
  EXPECT_EQ(7, db->getSeqValue("t_currency"));
  // icu_load_collation registers a collation for the current connection only, so the statement has
  // to run again after each open; here it is kept as data in the database.
  EXPECT_EQ("select icu_load_collation('hu_HU', 'hu')", text(db->query("select sql from _session where id=1", true)));
}

TEST_F(SchemaTest, InitOnADatabaseThatHasTheSchemaChangesNothingAndSaysNothing) {
  db->init();
  // A partner and a changed setting differ from the initial data, which gives the second init()
  // something to overwrite.
  db->execute(nullptr, "insert into t_partner (name) values ('Kft'); update t_settings set value='x' where name='LIVEMODE';", true);
  // Taken before the capture begins, and compared after it has ended, so the captured text is that
  // of init() alone.
  std::string before = snapshot(db.get());
  ::testing::internal::CaptureStderr();
  db->init();
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(before, snapshot(db.get()));
}

TEST_F(SchemaTest, TheCollationIsThereAgainAfterEveryOpen) {
  db->init();
  // In Hungarian order Á counts as A until the other letters tie, so "Ács" comes before "Alma"
  // because c precedes l. Ő is sorted as a letter after O, so it follows "Oktató".
  db->execute(nullptr, "insert into t_partner (name) values ('Bor Kft'), ('Ács Bt'), ('Alma Zrt'), ('Őz és társa'), ('Oktató Kft');", true);
  // The collation belongs to the connection; closing this one makes sure that the sort below
  // relies on what the new open set up.
  db.reset();
  db = openDatabase();
  // Hungarian order, where byte order would put the accented names last.
  EXPECT_EQ("Ács Bt,Alma Zrt,Bor Kft,Oktató Kft,Őz és társa",
            text(db->query("select group_concat(name) from (select name from t_partner order by name)", true)));
}

TEST_F(SchemaTest, UpgradeScriptsSortAboveTheBaseVersionAndEachAdvancesIt) {
  db->init();
  std::vector<std::string> scripts = upgradeScripts();
  ASSERT_FALSE(scripts.empty());
  for (const std::string& script : scripts) {
    std::string name = script.substr(script.rfind('/') + 1);
    std::string version = text(db->query("select value from t_settings where name='DBVersion'", true));
    // Names and versions are compared as strings, which works because both start with eight
    // digits: "20240902.sql" is greater than "20090804.sql".
    EXPECT_GT(name, version + ".sql");
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    EXPECT_EQ(0, db->execute(nullptr, readFile(script).c_str(), true)) << name;
    // Has to come before the connection is closed, since SQLite rolls back a transaction that is
    // still open then.
    EXPECT_TRUE(transaction->commit());
    db.reset();
    db = openDatabase();
    version = text(db->query("select value from t_settings where name='DBVersion'", true));
    // Equality is the usual good case: a script 20240902.sql that sets the version to 20240902 is
    // no longer greater than "20240902.sql" and is therefore not due again.
    EXPECT_LE(name, version + ".sql") << name << " would run again";
  }
  // The scripts have to update the version row; a script that inserted another one would make the
  // count 2.
  EXPECT_EQ(1, db->queryInt("select count(*) from t_settings where name='DBVersion'", true, -1));
}

// Runs the upgrade scripts in order; `before` runs ahead of each, with its file name.
void upgrade(TobrelDatabase* db, const std::function<void(const std::string&)>& before) {
  for (const std::string& script : upgradeScripts()) {
    // Called before the transaction starts, so what the callback stores stays even if the script
    // is rolled back.
    before(script.substr(script.rfind('/') + 1));
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // An ASSERT_ macro returns from the enclosing function only, which is why this one returns
    // void. After a failure here the calling test still goes on to its own checks.
    ASSERT_EQ(0, db->execute(nullptr, readFile(script).c_str(), true)) << script;
    ASSERT_TRUE(transaction->commit());
  }
}

TEST_F(SchemaTest, ANewDatabaseHasEveryCountryWithHungaryFirst) {
  db->init();
  upgrade(db.get(), [](const std::string&) {});
  // Joining with || gives NULL as soon as one part is NULL, so the full text also shows that none
  // of the four columns is.
  EXPECT_EQ("Magyarország|HU|1|1", text(db->query("select name||'|'||countrycode||'|'||active||'|'||iseu from t_country where t_country_id=1", true)));
  EXPECT_LT(240, db->queryInt("select count(*) from t_country", true, -1));
  // Grouping by the upper-case code finds duplicates that differ only in case, such as "at" and
  // "AT".
  EXPECT_EQ(0, db->queryInt("select count(*) from (select countrycode from t_country group by upper(countrycode) having count(*) > 1)", true, -1));
  // "is not 1" counts a NULL as well, which "<> 1" would let through.
  EXPECT_EQ(0, db->queryInt("select count(*) from t_country where active is not 1 or name is null or name = '' or length(countrycode) <> 2", true, -1));
  // The 27 member states by ISO code, so Greece is GR and not the EL used in tax numbers. The
  // inner select fixes the order before the codes are joined.
  EXPECT_EQ("AT,BE,BG,CY,CZ,DE,DK,EE,ES,FI,FR,GR,HR,HU,IE,IT,LT,LU,LV,MT,NL,PL,PT,RO,SE,SI,SK",
            text(db->query("select group_concat(countrycode) from (select countrycode from t_country where iseu=1 order by countrycode)", true)));
  struct { const char* code; const char* name; } names[] = {
    {"GR", "Görögország"}, {"DE", "Németország"}, {"AT", "Ausztria"}, {"US", "Egyesült Államok"}, {"GB", "Egyesült Királyság"},
  };
  for (const auto& country : names)
    EXPECT_EQ(country.name, text(db->query(("select name from t_country where countrycode='" + std::string(country.code) + "'").c_str(), true)));
  EXPECT_EQ("Pf.", text(db->query("select name from t_placetype where t_placetype_id=21", true)));
}

TEST_F(SchemaTest, AnUpgradedDatabaseKeepsItsOwnCountriesAndGainsTheCodesItLacks) {
  db->init();
  // Takes the dot away first, so the expectation at the end can be met only if an upgrade script
  // puts it back.
  ASSERT_EQ(0, db->execute(nullptr, "update t_placetype set name='Pf' where t_placetype_id=21;", true));
  upgrade(db.get(), [this](const std::string& name) {
    // The rows go in just ahead of this one script, when earlier scripts have already created
    // t_country. They take ids 1 and 2, and the first has its code in lower case.
    if (name != "20240902.sql") return;
    ASSERT_EQ(0, db->execute(nullptr, "insert into t_country (t_country_id, name, countrycode, active, iseu) values "
                                      "(1, 'Osztrák', 'at', 0, 0), (2, 'Saját', 'XX', 1, 0);", true));
  });
  EXPECT_EQ("1|Osztrák|at|0|0;2|Saját|XX|1|0",
            text(db->query("select group_concat(t_country_id||'|'||name||'|'||countrycode||'|'||active||'|'||iseu, ';') from "
                           "(select * from t_country where t_country_id < 3 order by t_country_id)", true)));
  // The lower-case "at" counts as Austria being present, so no second row may appear under another
  // id.
  EXPECT_EQ(0, db->queryInt("select count(*) from t_country where upper(countrycode)='AT' and t_country_id <> 1", true, -1));
  // In a new database Hungary has id 1. Here that id is taken, so it has to arrive under a free
  // one above 2.
  EXPECT_EQ("Magyarország|1", text(db->query("select name||'|'||iseu from t_country where countrycode='HU' and t_country_id > 2", true)));
  EXPECT_EQ("Pf.", text(db->query("select name from t_placetype where t_placetype_id=21", true)));
}

TEST_F(SchemaTest, AnUpgradedDatabaseHasEveryTableAndColumnTheProgramUses) {
  db->init();
  ASSERT_EQ(0, runUpgradeScripts(db.get()));
  // A minimum, not the full layout: further columns do not fail the test, a missing one is
  // reported as table.column.
  const std::map<std::string, std::vector<std::string>> required = {
    {"t_country", {"t_country_id", "name", "countrycode", "active", "iseu", "user"}},
    {"t_bankaccount", {"t_bankaccount_id", "t_partner_1", "bankaccount", "info", "t_currency_1", "memo"}},
    {"t_advance", {"t_advance_id", "t_invoice_1", "value"}},
    {"t_invoice", {"fromeutax", "toeutax", "t_country_1", "t_country_2", "currencyrate", "language"}},
    {"t_invoiceitem", {"pricetype", "novat"}},
    {"t_partner", {"t_country_1", "t_country_2", "eutaxnr", "entrepreneur", "language", "updated", "user"}},
    {"t_product", {"t_currency_1", "updated", "user"}},
    {"t_service", {"t_currency_1", "vat46", "user"}},
    {"t_suite", {"t_currency_1", "user"}},
    {"t_inventory", {"t_invoiceitem_1"}},
    {"t_payment", {"updated", "user", "nav"}},
    {"t_measure", {"user"}},
    {"t_placetype", {"user"}},
    {"t_round", {"user"}},
    {"t_vatrate", {"user"}},
  };
  for (const auto& table : required) {
    std::set<std::string> have = columnsOf(db.get(), table.first);
    for (const std::string& name : table.second) EXPECT_TRUE(have.count(name)) << table.first << "." << name;
  }
  EXPECT_NE(std::string::npos, text(db->query("select sql from sqlite_master where name='t_country'", true)).find("name TEXT collate hu"));
  // A new country is offered in lists unless told otherwise.
  db->execute(nullptr, "insert into t_country (name, countrycode) values ('Magyarország', 'HU');", true);
  EXPECT_EQ(1, db->queryInt("select active from t_country where countrycode='HU'", true, -1));
  // Every status the documents use has its name, so that joins keep them.
  EXPECT_EQ(0, db->queryInt("select count(*) from (values (104),(154),(202),(252),(302),(303),(352),(353),(501),(502),(551),(552),(601),(651),(801)) s "
                            "where s.column1 not in (select t_invoicestatus_id from t_invoicestatus)", true, -1));
}


// The fixtures' copy of the prepared database is what the base schema and
// the upgrade scripts make.
TEST_F(SchemaTest, ThePreparedCopyHoldsWhatTheScriptsMake) {
  db->init();
  ASSERT_EQ(0, runUpgradeScripts(db.get()));
  // Opened under a path of its own, because the database made by the scripts stays open for the
  // comparison.
  std::unique_ptr<TobrelDatabaseSQLLite> copy = openPreparedDatabase(TempEnvironment::work() + "/copy.db");
  EXPECT_EQ(snapshot(db.get()), snapshot(copy.get()));
  // The check reads every index in the collation's order.
  EXPECT_EQ("ok", text(copy->query("PRAGMA integrity_check", true)));
}

}
