/*
 * Runs units of work against a small SQLite schema and checks that a failure inside one leaves no
 * partial result. The fixture builds its tables for each test, with a trigger that copies every
 * inserted line into a log, so writes made by the engine itself are checked too. One test puts a
 * nested unit through a fault sweep, the next has a trigger roll back the whole transaction
 * midway, and the last separates a failed lookup from one that finds no row.
 */
#include "DatabaseTestSupport.h"
#include "FaultSweep.h"
#include "Statement.h"

#include <sqlite3.h>

using namespace KorvaneTest;

namespace {

// Units of work on a small schema, each statement failed in turn.
class UnitFaultTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();

  void SetUp() override {
    // 'old' is the first row of an autoincrement table, so it gets t_head_id 1, which the tests'
    // line inserts and the name update rely on.
    ASSERT_EQ(0, db->execute(nullptr,
                             "create table t_head (t_head_id integer primary key autoincrement, name text);"
                             "create table t_line (t_line_id integer primary key autoincrement, t_head_1 integer, v text);"
                             "create table t_log (what text);"
                             "create trigger logged after insert on t_line begin insert into t_log values (new.v); end;"
                             "insert into t_head (name) values ('old');",
                             true));
  }

  bool run(const char* sql, const char* value) {
    Statement statement(db.get(), sql);
    statement.setString("v", value);
    return statement.execute(nullptr, true) == SQLITE_OK;
  }
};

// A writer that stops at its first failure, inside a savepoint within a transaction.
TEST_F(UnitFaultTest, AWriterThatStopsAtItsFirstFailureLeavesNoTrace) {
  int head = 0;
  FaultSweep sweep(db.get());
  // All three callables share head by reference: the first zeroes it, the second sets it only on
  // success, and the third reports it as text, so a failed pass yields "0" and not an earlier id.
  const FaultSweep::Result result = sweep.run({[&] { head = 0; },
                                               [&] {
                                                 std::unique_ptr<DBTransaction> outer(db->tx(""));
                                                 if (!outer->isStarted()) return false;
                                                 std::unique_ptr<DBTransaction> inner(db->tx("inner_unit"));
                                                 // An inner unit that did not start gives -1, which
                                                 // makes ok false, and the && chain then skips every
                                                 // later write and both commits.
                                                 const int id = inner->isStarted() ? db->getNextSeqValue("t_head") : -1;
                                                 bool ok = id > 0;
                                                 Statement insert(db.get(), "insert into t_head values (%id, %v)");
                                                 insert.setInt("id", id);
                                                 insert.setString("v", "new");
                                                 ok = ok && insert.execute(nullptr, true) == SQLITE_OK;
                                                 ok = ok && run("insert into t_line (t_head_1, v) values (1, %v)", "a");
                                                 ok = ok && run("insert into t_line (t_head_1, v) values (1, %v)", "b");
                                                 ok = ok && run("update t_head set name=%v where t_head_id=1", "changed");
                                                 ok = ok && inner->commit() && outer->commit();
                                                 if (!ok) {
                                                   // The inner savepoint is undone before the
                                                   // transaction around it. This also runs when the
                                                   // inner commit worked but the outer one failed.
                                                   inner->rollback();
                                                   outer->rollback();
                                                 }
                                                 if (ok) head = id;
                                                 return ok;
                                               },
                                               [&] { return std::to_string(head); }});
  // Guards against a sweep that passes because hardly any faults were triggered.
  EXPECT_GE(result.fired, 10u);
}

// A failed write may end the whole transaction (here a trigger's rollback,
// as an interrupted, full or I/O-failed write does); the statements after it
// would each commit on their own, so the layer refuses them until the unit ends.
TEST_F(UnitFaultTest, AUnitTheEngineEndedRefusesItsLaterStatementsAndAnswersFalse) {
  ASSERT_EQ(0, db->execute(nullptr,
                           "create trigger ends before insert on t_line when new.v='end' begin select raise(rollback, "
                           "'ended'); end;",
                           true));
  // The first pass uses the transaction alone, the second a savepoint inside it; raise(rollback)
  // discards both levels.
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    std::unique_ptr<DBTransaction> outer(db->tx(""));
    std::unique_ptr<DBTransaction> inner(nested ? db->tx("inner_unit") : nullptr);
    DBTransaction* unit = nested ? inner.get() : outer.get();
    EXPECT_TRUE(run("insert into t_line (t_head_1, v) values (1, %v)", "a"));
    EXPECT_FALSE(run("insert into t_line (t_head_1, v) values (1, %v)", "end"));
    // This insert is valid in itself, so only the ended unit can make it fail.
    EXPECT_FALSE(run("insert into t_line (t_head_1, v) values (1, %v)", "b"));
    EXPECT_EQ(SQLITE_ABORT, db->execute(nullptr, "delete from t_head;", false));
    std::unique_ptr<DBTransaction> later(db->tx("later_unit"));
    EXPECT_FALSE(later->isStarted());
    // Destroyed here so that it is gone before the enclosing units are asked to commit.
    later.reset();
    EXPECT_FALSE(unit->commit());
    if (nested) {
      EXPECT_FALSE(outer->commit());
    }
    // Non-zero means that SQLite has no transaction open.
    EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
    EXPECT_EQ("", text(db->query("select group_concat(what) from t_log", true)));
    EXPECT_EQ("old", text(db->query("select group_concat(name) from t_head", true)));
  }
  // The refusal must not outlast the ended units: a new transaction writes and commits, and
  // "later" is the only logged value.
  std::unique_ptr<DBTransaction> after(db->tx(""));
  EXPECT_TRUE(run("insert into t_line (t_head_1, v) values (1, %v)", "later"));
  EXPECT_TRUE(after->commit());
  EXPECT_EQ("later", text(db->query("select group_concat(what) from t_log", true)));
}

// Both outcomes return the caller's default, so only the failed flag tells them apart.
TEST_F(UnitFaultTest, ALookupThatFailsIsNoMissingRow) {
  Statement missing(db.get(), "select name from t_head where t_head_id=99");
  bool failed = false;
  EXPECT_EQ(-7, missing.queryInt(-7, &failed));
  EXPECT_FALSE(failed);
  Statement broken(db.get(), "select no_such_column from t_head");
  EXPECT_EQ(-7, broken.queryInt(-7, &failed));
  EXPECT_TRUE(failed);
  // Cleared so that a true left by queryInt cannot satisfy the check on queryString.
  failed = false;
  EXPECT_EQ("none", text(broken.queryString("none", false, &failed)));
  EXPECT_TRUE(failed);
}

}
