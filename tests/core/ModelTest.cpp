/*
 * Declares tables in code, syncs them with a real SQLite database and compares the schema
 * statements that result. A recording wrapper stands between the schema and the database: it
 * forwards the calls and notes the SQL, from which the tests pick the create and alter statements.
 * The fixture's sync builds a new schema for each call while the database stays, so successive
 * calls behave like successive program starts. Rows and indexes are inspected through the real
 * database, which keeps those queries out of the record.
 */
#include "DatabaseTestSupport.h"

#include "Model.h"
#include "ModelBaseDataPayment.h"

using namespace KorvaneTest;
using Korvane::Model::Column;

namespace {

// Passes every call to the real database and keeps the SQL it was given.
class RecordingDatabase : public TobrelDatabase {
public:
  TobrelDatabase* real;
  // Mutable because execute is const and still has to record.
  mutable std::vector<std::string> statements;

  explicit RecordingDatabase(TobrelDatabase* real) : TobrelDatabase(nullptr), real(real) {}

  // Connecting and disconnecting do nothing here, since the wrapped database is opened and closed
  // by its owner.
  void connect() override {}
  void lock(unsigned char takeOver) override { real->lock(takeOver); }
  void disconnect() override {}
  int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const override {
    statements.push_back(sql.text());
    return real->execute(loader, sql, warn);
  }
  FX::FXString query(const FX::FXString& sql, bool warn) override {
    statements.push_back(sql.text());
    return real->query(sql, warn);
  }
  int queryInt(const FX::FXString& sql, bool warn, int def) override {
    statements.push_back(sql.text());
    return real->queryInt(sql, warn, def);
  }
  // Forwards without recording; the record holds what came through execute, query and queryInt.
  double queryDouble(const FX::FXString& sql, bool warn, double def) override { return real->queryDouble(sql, warn, def); }
  int getSeqValue(const FX::FXString& name) override { return real->getSeqValue(name); }
  int getNextSeqValue(const FX::FXString& name) override { return real->getNextSeqValue(name); }
  DBTransaction* tx(const FX::FXString& name) override { return real->tx(name); }
  bool isReadOnly() const override { return real->isReadOnly(); }
  const DBLockInfo* getLockInfo() const override { return real->getLockInfo(); }

  // The statements that change the schema.
  std::vector<std::string> changes() const {
    std::vector<std::string> found;
    for (const std::string& sql : statements) {
      // The match is on exact lower-case prefixes, so a statement with leading blanks or in
      // capitals would not be found.
      if (sql.compare(0, 7, "create ") == 0 || sql.compare(0, 6, "alter ") == 0) found.push_back(sql);
    }
    return found;
  }
};

// A declaration whose columns the test chooses.
class ChosenTable : public Korvane::Model::Table {
public:
  std::function<void(ChosenTable*)> declare;
  ChosenTable(Korvane::Model::Schema* schema, const FX::FXString& name, std::function<void(ChosenTable*)> declare)
      : Korvane::Model::Table(schema, name), declare(declare) {}
  // The declaration runs here and not in the constructor, so columns and indexes are added when
  // the schema asks for them.
  void init() override { declare(this); }
};

class ModelTest : public ::testing::Test {
protected:
  // Declared before db, which takes its raw pointer: the database must exist first and be
  // destroyed last.
  std::unique_ptr<TobrelDatabaseSQLLite> real = openDatabase();
  RecordingDatabase db{real.get()};

  // Returns the schema changes of this one sync, as the record is cleared first. The table reaches
  // the schema through its constructor argument alone, so the result of new is not kept.
  std::vector<std::string> sync(const std::function<void(ChosenTable*)>& declare, const char* name = "t") {
    db.statements.clear();
    Korvane::Model::Schema schema;
    new ChosenTable(&schema, name, declare);
    schema.sync(&db);
    return db.changes();
  }

  // Gives the index names of a table in alphabetical order, joined by commas, or an empty text
  // when there are none. The table name is pasted into the SQL, so it must not contain a quote.
  std::string indexes(const char* table) {
    return text(real->query(FX::FXString("select group_concat(name) from (select name from sqlite_master where type='index' and tbl_name='") + table +
                                "' order by name)", true));
  }
};

TEST_F(ModelTest, AMissingTableIsCreatedAndItsIndexesFollowAtTheNextSync) {
  auto declare = [](ChosenTable* t) {
    t->addColumn("a", Column::TEXT);
    t->addColumn("b", Column::FLAG);
    (new Korvane::Model::Index(t, "idx_t_a"))->addColumn("a");
  };
  // The key column is not declared: it is put first and named after the table, here t_id. The
  // index waits, because this sync finds no table yet.
  EXPECT_EQ(std::vector<std::string>({"create table t ( t_id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, b INTEGER) ;"}), sync(declare));
  EXPECT_EQ("", indexes("t"));
  EXPECT_EQ(std::vector<std::string>({"create index idx_t_a on t (a) ;"}), sync(declare));
  EXPECT_EQ("idx_t_a", indexes("t"));
  EXPECT_EQ(std::vector<std::string>(), sync(declare));
}

TEST_F(ModelTest, EveryColumnTypeHasItsSqlType) {
  EXPECT_EQ(std::vector<std::string>({"create table t ( t_id INTEGER PRIMARY KEY AUTOINCREMENT, c0 TEXT, c1 INTEGER, c2 DOUBLE, c3 TEXT, "
                                      "c4 TIMESTAMP, c5 INTEGER, c9 TEXT) ;"}),
            sync([](ChosenTable* t) {
    t->addColumn("c0", Column::TEXT);
    t->addColumn("c1", Column::INTEGER);
    t->addColumn("c2", Column::DOUBLE);
    t->addColumn("c3", Column::DATE);
    t->addColumn("c4", Column::TIMESTAMP);
    t->addColumn("c5", Column::FLAG);
    // A type given by number, without a named constant, is created as TEXT.
    t->addColumn("c9", Column::ColumnType(9));
  }));
}

TEST_F(ModelTest, ColumnsAddedLaterAreAlteredInAndRemovedOnesStay) {
  sync([](ChosenTable* t) { t->addColumn("a", Column::TEXT); t->addColumn("old", Column::INTEGER); });
  // The row proves that the later sync alters the table in place instead of rebuilding it from the
  // new declaration.
  real->execute(nullptr, "insert into t (a, old) values ('kept', 1);", true);
  EXPECT_EQ(std::vector<std::string>({"alter table t add column b DOUBLE ;"}),
            sync([](ChosenTable* t) { t->addColumn("a", Column::TEXT); t->addColumn("b", Column::DOUBLE); }));
  // The new column is NULL in the old row. Without coalesce the whole concatenation would be NULL,
  // and the text would not show the kept values.
  EXPECT_EQ("kept|1|", text(real->query("select a || '|' || old || '|' || coalesce(b, '') from t", true)));
}

TEST_F(ModelTest, AReferenceNamesItsTableAndGetsItsIndexWhenAsked) {
  auto declare = [](ChosenTable* t) {
    // The 0 after the type makes the column NOT NULL and the 1 after the table name asks for an
    // index. With an empty target column the reference goes to the key of the other table,
    // t_invoice_id; the next line names code instead.
    t->addReference("t_invoice_1", Column::INTEGER, 0, "t_invoice", 1, "", Column::DELETE_CASCADE);
    t->addReference("t_other_1", Column::INTEGER, 1, "t_other", 0, "code", Column::DELETE_CASCADE);
  };
  EXPECT_EQ(std::vector<std::string>({"create table t_navsync ( t_navsync_id INTEGER PRIMARY KEY AUTOINCREMENT, t_invoice_1 INTEGER NOT NULL "
                                      "REFERENCES t_invoice(t_invoice_id), t_other_1 INTEGER REFERENCES t_other(code)) ;"}),
            sync(declare, "t_navsync"));
  // The table exists now, so this sync adds the index, whose name joins idx, the table and the
  // column.
  sync(declare, "t_navsync");
  EXPECT_EQ("idx_t_navsync_t_invoice_1", indexes("t_navsync"));
}

TEST_F(ModelTest, AListDeclaredTableIsCreatedInItsOrderAndIndexedByOneSyncWithIndexes) {
  // Rows that stop after the type leave the remaining fields at their defaults, which gives a
  // nullable column without reference or index.
  const Korvane::Model::ColumnDeclaration columns[] = {
    {"name", Column::TEXT},
    {"t_invoice_1", Column::INTEGER, 0, "t_invoice", 1, "", Column::DELETE_CASCADE},
    {"t_other_1", Column::INTEGER, 1, "t_other", 0, "code", Column::DELETE_CASCADE},
    {"count", Column::DOUBLE},
  };
  Korvane::Model::Schema schema;
  new Korvane::Model::DeclaredTable(&schema, "t_listed", columns);
  schema.syncWithIndexes(&db);
  EXPECT_EQ(std::vector<std::string>({"create table t_listed ( t_listed_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, t_invoice_1 "
                                      "INTEGER NOT NULL REFERENCES t_invoice(t_invoice_id), t_other_1 INTEGER REFERENCES "
                                      "t_other(code), count DOUBLE) ;",
                                      "create index idx_t_listed_t_invoice_1 on t_listed (t_invoice_1) ;"}),
            db.changes());
  db.statements.clear();
  // A second pass over the same schema object must find table and index in place and change
  // nothing.
  schema.syncWithIndexes(&db);
  EXPECT_EQ(std::vector<std::string>(), db.changes());
}

TEST_F(ModelTest, FailuresAreSilentAndTheNextSyncTriesAgain) {
  // The table needs a row, since the engine refuses the NOT NULL column below on account of
  // existing rows.
  sync([](ChosenTable* t) { t->addColumn("name", Column::TEXT); });
  real->execute(nullptr, "insert into t (name) values ('row');", true);
  ::testing::internal::CaptureStderr();
  // A name differing only in case is missing by name, and the engine refuses it.
  sync([](ChosenTable* t) { t->addColumn("Name", Column::TEXT); });
  // A NOT NULL column cannot join a table that has rows.
  auto strict = [](ChosenTable* t) { t->addReference("t_x_1", Column::INTEGER, 0, "t_x", 0, "", Column::DELETE_CASCADE); };
  EXPECT_EQ(std::vector<std::string>({"alter table t add column t_x_1 INTEGER NOT NULL REFERENCES t_x(t_x_id) ;"}), sync(strict));
  // The same statement comes again because the column is still missing: a failure is not
  // remembered between syncs.
  EXPECT_EQ(std::vector<std::string>({"alter table t add column t_x_1 INTEGER NOT NULL REFERENCES t_x(t_x_id) ;"}), sync(strict));
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  // The two columns are t_id and name; neither refused column has left a trace.
  EXPECT_EQ(2, real->queryInt("select count(*) from pragma_table_info('t')", true, -1));
}

TEST_F(ModelTest, TableInfoDescribesTheTableAsTheDatabaseHasIt) {
  real->execute(nullptr, "create table t (t_id INTEGER PRIMARY KEY, name TEXT NOT NULL DEFAULT 'x', price double, at TIMESTAMP, odd BLOB);"
                         "create index idx_t_both on t (name, price);", true);
  // The caller owns the returned table, hence the unique_ptr.
  std::unique_ptr<Korvane::Model::Table> table(Korvane::Model::getTableInfo(real.get(), "t"));
  ASSERT_EQ(5, table->getColNo());
  EXPECT_EQ(Column::INTEGER, table->getColumn(0)->getType());
  EXPECT_FALSE(table->getColumn("name")->isNullable());
  // The default is kept as the SQL literal, quotes included.
  EXPECT_EQ("'x'", text(table->getColumn("name")->getDefaultValue()));
  EXPECT_EQ(Column::DOUBLE, table->getColumn("price")->getType());
  EXPECT_EQ(Column::TIMESTAMP, table->getColumn("at")->getType());
  EXPECT_TRUE(table->getColumn("odd")->isNullable());
  // Column names are looked up case-sensitively, although SQLite itself treats name and NAME as
  // the same column.
  EXPECT_EQ(nullptr, table->getColumn("NAME"));
  ASSERT_NE(nullptr, table->getIndex("idx_t_both"));
  EXPECT_EQ("name, price", text(table->getIndex("idx_t_both")->getColumns()));

  // An index can be built without a table for comparison. Equality depends on the order of the
  // columns: name, price differs from price, name.
  Korvane::Model::Index same(nullptr, "idx_t_both");
  same.addColumn("name");
  same.addColumn("price");
  EXPECT_TRUE(same == *table->getIndex("idx_t_both"));
  Korvane::Model::Index reordered(nullptr, "idx_t_both");
  reordered.addColumn("price");
  reordered.addColumn("name");
  EXPECT_FALSE(reordered == *table->getIndex("idx_t_both"));
}

TEST_F(ModelTest, InitRunsOnceHoweverOftenTheTableIsSynced) {
  // Declared before the schema because the table's declaration captures it by reference.
  int calls = 0;
  Korvane::Model::Schema schema;
  new ChosenTable(&schema, "t", [&](ChosenTable* t) {
    calls++;
    t->addColumn("a", Column::TEXT);
  });
  schema.sync(&db);
  schema.sync(&db);
  EXPECT_EQ(1, calls);
}

TEST_F(ModelTest, ThePaymentModesDeclarationAddsTheColumnsTheBaseSchemaLacks) {
  // Creates the base schema, including t_payment, directly on the real database. The sync then has
  // to add just the three columns missing there.
  real->init();
  db.statements.clear();
  Korvane::Model::Schema schema;
  new Korvane::BaseData::Payment(&schema);
  schema.sync(&db);
  EXPECT_EQ(std::vector<std::string>({"alter table t_payment add column updated TIMESTAMP ;", "alter table t_payment add column user TEXT ;",
                                      "alter table t_payment add column nav TEXT ;"}),
            db.changes());
  db.statements.clear();
  schema.sync(&db);
  EXPECT_EQ(std::vector<std::string>(), db.changes());
}

TEST_F(ModelTest, APaymentModesDeclarationSyncedBeforeTheFirstStartLeavesTheSchemaWhole) {
  {
    Korvane::Model::Schema schema;
    new Korvane::BaseData::Payment(&schema);
    schema.sync(real.get());
  }
  real->init();
  ::testing::internal::CaptureStderr();
  // What the scripts print is captured and discarded, as the resulting schema is what counts.
  runUpgradeScripts(real.get());
  ::testing::internal::GetCapturedStderr();
  // SQLite makes sqlite_sequence itself for AUTOINCREMENT keys, so it is left out of the count.
  EXPECT_EQ(26, real->queryInt("select count(*) from sqlite_master where type='table' and name<>'sqlite_sequence'", true, -1));
  EXPECT_EQ(13, real->queryInt("select count(*) from sqlite_master where type='view'", true, -1));
  EXPECT_EQ("Átutalás,Készpénz,Csekk", text(real->query("select group_concat(name) from t_payment", true)));
  EXPECT_EQ(1, real->queryInt("select count(*) from pragma_table_info('t_invoice') where name='currencyrate'", true, -1));
  // The stored version must be the file name of the last script without its extension, which shows
  // that the upgrades ran to the end.
  EXPECT_EQ(upgradeScripts().back().substr(upgradeScripts().back().rfind('/') + 1),
            text(real->query("select value from t_settings where name='DBVersion'", true)) + ".sql");
}

}
