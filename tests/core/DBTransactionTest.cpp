/*
 * Pins down how DBTransaction handles from tx() nest, end and fail, by inserting rows into a
 * one-column table and listing which of them survive. An empty name asks for a plain transaction
 * and any other name for a savepoint; a plain one started inside another is itself run as a
 * savepoint. Endings are tried as a parameterised table, refused starts through RefusingDatabase.
 * Where a test must prove that nothing stayed open, it closes the database and reads the rows
 * through a new connection.
 */
#include "DatabaseTestSupport.h"

#include <gmock/gmock.h>

using namespace KorvaneTest;
using ::testing::HasSubstr;

namespace {

class DBTransactionTest : public ::testing::Test {
protected:
  // Opened before SetUp() runs. Some tests reset and reopen it, which drops whatever was not
  // committed.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();

  void SetUp() override { db->execute(nullptr, "create table t (v);", true); }

  // The value goes into the SQL text as it is, so it must not contain a single quote.
  void insert(const char* value) { ASSERT_EQ(0, db->execute(nullptr, FX::FXString("insert into t values ('") + value + "');", true)); }
  // The inner select fixes the order to that of insertion. With no rows group_concat yields NULL,
  // which the tests see as "".
  std::string rows() { return text(db->query("select group_concat(v) from (select v from t order by rowid)", true)); }
};

TEST_F(DBTransactionTest, CommitKeepsAndRollbackDropsTheStatementsRunThroughIt) {
  std::unique_ptr<DBTransaction> kept(db->tx(""));
  insert("kept");
  EXPECT_TRUE(kept->commit());
  EXPECT_TRUE(kept->isCommitted());
  std::unique_ptr<DBTransaction> dropped(db->tx(""));
  insert("dropped");
  EXPECT_TRUE(dropped->rollback());
  EXPECT_TRUE(dropped->isRolledBack());
  EXPECT_EQ("kept", rows());
}

TEST_F(DBTransactionTest, AHandleDeletedWithoutBeingEndedWarnsOnceAndRollsBack) {
  DBTransaction* forgotten = db->tx("");
  insert("lost");
  ::testing::internal::CaptureStderr();
  delete forgotten;
  std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(warnings, HasSubstr("DBTransaction::~DBTransaction: Transaction was created, but not commited."));
  // The first and the last match are the same position, so the warning appears exactly once. The
  // check before it rules out that both are simply "not found".
  EXPECT_EQ(warnings.find("DBTransaction::~DBTransaction"), warnings.rfind("DBTransaction::~DBTransaction"));
  EXPECT_EQ("", rows());

  std::unique_ptr<DBTransaction> ended(db->tx(""));
  ended->commit();
  ::testing::internal::CaptureStderr();
  ended.reset();
  // A handle that was committed must be deleted silently.
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

// Savepoints, as a table of ways to end them.
struct SavepointCase {
  // Also steers the test: a first letter 'p' makes the inner transaction a plain one, otherwise it
  // is named "save1". It is the source of the test's name too, so it must stay unique.
  const char* what;
  std::function<void(DBTransaction* outer, DBTransaction* inner)> end;
  const char* expected;
};

class SavepointTest : public DBTransactionTest, public ::testing::WithParamInterface<SavepointCase> {};

TEST_P(SavepointTest, EndsAsTheTableSays) {
  std::unique_ptr<DBTransaction> outer(db->tx(""));
  insert("outer");
  std::unique_ptr<DBTransaction> inner(db->tx(GetParam().what[0] == 'p' ? "" : "save1"));
  insert("inner");
  // Runs while both handles are alive. The stderr capture that follows swallows the warning from a
  // handle the case left open, as "named left open" does.
  GetParam().end(outer.get(), inner.get());
  ::testing::internal::CaptureStderr();
  // The inner handle goes first, as it was opened inside the outer one.
  inner.reset();
  outer.reset();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetParam().expected, rows()) << GetParam().what;
}

// Releasing the inner unit only hands its rows to the outer one: commit then rollback leaves "",
// commit then commit leaves "outer,inner". Committing the outer one also keeps the rows of a
// savepoint that was never ended, because SQLite's COMMIT releases open savepoints.
INSTANTIATE_TEST_SUITE_P(
    Endings, SavepointTest,
    ::testing::Values(
        SavepointCase{"named release, outer commit", [](DBTransaction* o, DBTransaction* i) { i->commit(); o->commit(); }, "outer,inner"},
        SavepointCase{"named released twice", [](DBTransaction* o, DBTransaction* i) { i->commit(); EXPECT_FALSE(i->commit()); o->commit(); }, "outer,inner"},
        SavepointCase{"named rollback, outer commit", [](DBTransaction* o, DBTransaction* i) { i->rollback(); o->commit(); }, "outer"},
        SavepointCase{"named release, outer rollback", [](DBTransaction* o, DBTransaction* i) { i->commit(); o->rollback(); }, ""},
        SavepointCase{"named left open, outer commit", [](DBTransaction* o, DBTransaction*) { o->commit(); }, "outer,inner"},
        SavepointCase{"plain nested commit, outer rollback", [](DBTransaction* o, DBTransaction* i) { i->commit(); o->rollback(); }, ""},
        SavepointCase{"plain nested rollback, outer commit", [](DBTransaction* o, DBTransaction* i) { i->rollback(); o->commit(); }, "outer"},
        SavepointCase{"plain nested commit, outer commit", [](DBTransaction* o, DBTransaction* i) { i->commit(); o->commit(); }, "outer,inner"}),
    [](const ::testing::TestParamInfo<SavepointCase>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in these names: "named release,
      // outer commit" becomes "named_release__outer_commit". The cast is needed because isalnum is
      // undefined for negative values.
      for (const char* c = info.param.what; *c; c++) name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(DBTransactionTest, ANestedPlainTransactionDoesNotCommitTheOuterOneEarly) {
  std::unique_ptr<DBTransaction> document(db->tx(""));
  insert("document");
  std::unique_ptr<DBTransaction> plugin(db->tx(""));
  insert("plugin");
  // Must not send a real COMMIT. If it did, "document" and "plugin" would outlive the rollback
  // below, and "after" would be committed on its own.
  EXPECT_TRUE(plugin->commit());
  insert("after");
  document->rollback();
  EXPECT_EQ("", rows());
}

TEST_F(DBTransactionTest, ASavepointOpenedOutsideATransactionLeavesNoneOpenAfterItsRollback) {
  std::unique_ptr<DBTransaction> savepoint(db->tx("alone"));
  insert("dropped");
  // In SQLite a savepoint outside a transaction opens one, and ROLLBACK TO leaves it open. Unless
  // the rollback also ends it, the next insert would sit in that transaction and vanish when the
  // database is closed.
  savepoint->rollback();
  insert("autocommitted");
  db.reset();
  db = openDatabase();
  EXPECT_EQ("autocommitted", rows());
}

TEST_F(DBTransactionTest, ARefusedCommitRollsBackAndIsReported) {
  db->execute(nullptr,
              "PRAGMA foreign_keys=ON;"
              "create table parent (id INTEGER PRIMARY KEY);"
              "create table child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);",
              true);
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  insert("dropped");
  db->execute(nullptr, "insert into child values (42);", true);
  EXPECT_FALSE(transaction->commit());
  // SQLite keeps the transaction open after such a failed COMMIT, so it has to be rolled back
  // explicitly. The reopened database shows that the following insert was committed by itself.
  EXPECT_TRUE(transaction->isRolledBack());
  insert("autocommitted");
  db.reset();
  db = openDatabase();
  EXPECT_EQ("autocommitted", rows());
}

// A start the database refuses: the handle says so, ends nothing and leaves
// an enclosing transaction whole.
TEST(DBTransactionRefusal, ARefusedStartFailsTheHandleAndTouchesNothingElse) {
  const struct {
    const char* what;
    const char* refused;
    const char* name;
  } cases[] = {
    {"a plain transaction", "BEGIN", ""},
    {"a savepoint", "SAVEPOINT unit", "unit"},
    {"a plain transaction inside an open one", "SAVEPOINT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RefusingDatabase db(nullptr, databasePath());
    // The cases share one database file, so the table left by the previous case is dropped first.
    ASSERT_EQ(0, db.execute(nullptr, "drop table if exists t; create table t (v);", true));
    std::unique_ptr<DBTransaction> outer(db.tx("outer"));
    ASSERT_TRUE(outer->isStarted());
    ASSERT_EQ(0, db.execute(nullptr, "insert into t values ('outer');", true));
    // BEGIN is only used when nothing is open, so this case ends the outer unit first. The two
    // savepoint cases keep it open.
    if (std::string(c.refused) == "BEGIN") {
      ASSERT_TRUE(outer->commit());
    }
    // Set only now, so that the outer start and the insert above still go through.
    db.refused = c.refused;
    ::testing::internal::CaptureStderr();
    {
      std::unique_ptr<DBTransaction> refused(db.tx(c.name));
      EXPECT_FALSE(refused->isStarted());
      EXPECT_FALSE(refused->commit());
      EXPECT_FALSE(refused->rollback());
      EXPECT_FALSE(refused->isCommitted());
    }
    // A handle that never started has nothing to roll back, so deleting it must not give the "not
    // commited" warning.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    db.refused.clear();
    // Skipped for the BEGIN case, whose outer unit was committed before the refusal.
    if (!outer->isCommitted()) {
      EXPECT_TRUE(outer->commit());
    }
    EXPECT_EQ("outer", text(db.query("select group_concat(v) from t", true)));
  }
}

TEST_F(DBTransactionTest, AFailingStatementInsideATransactionIsReportedSoTheCallerCanRollBack) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  insert("first");
  int rc = db->execute(nullptr, "insert into missing values (1);", false);
  EXPECT_NE(0, rc);
  // The failed statement doesn't end the transaction by itself; the caller has to act on the
  // return code, and then "first" goes too.
  if (rc != 0) transaction->rollback();
  EXPECT_EQ("", rows());
}

}
