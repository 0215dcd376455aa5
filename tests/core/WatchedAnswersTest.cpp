/*
 * Tests a store of look-up results that holds an answer only while the table it depends on is
 * unchanged. The fixture counts in `lookups` how often the look-up function really ran, so each
 * test can tell a kept answer from a fresh one that happens to be equal. Answers are kept inside a
 * transaction, and a write to the table, a rolled-back savepoint, or a change of transaction or
 * connection drops them.
 */
#include "DatabaseTestSupport.h"

#include "WatchedAnswers.h"
#include "Statement.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

class WatchedAnswersTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  Korvane::WatchedAnswers<std::string, std::string> names{"t"};
  // How often a look-up ran.
  int lookups = 0;

  void SetUp() override {
    // Table t is the watched one. A write to u reaches t through the trigger alone, and w has no
    // link to t, so the two show an indirect write and an unrelated one.
    ASSERT_EQ(0, db->execute(nullptr, "create table t (id INTEGER PRIMARY KEY, name TEXT); create table u (id);"
                                      "create table w (id);"
                                      "create trigger copy after insert on u begin insert into t values (new.id, 'copy'); end;"
                                      "insert into t values (1, 'a');",
                             true));
  }

  // The name of row `id`, through the kept answers.
  std::string name(int id, bool* failed = nullptr) {
    // The id as text is the key. The function passed in runs when no answer is kept for that key,
    // and "-" stands for a missing row.
    return names.of(db.get(), std::to_string(id), failed, [&](bool* lookupFailed) {
      lookups++;
      Statement select(db.get(), "select name from t where id=%id");
      select.setInt("id", id);
      return text(select.queryString("-", true, lookupFailed));
    });
  }

  // Runs a statement as the program's records run theirs.
  void statement(const char* sql) { ASSERT_EQ(0, Statement(db.get(), sql).execute(nullptr, true)) << sql; }
  // Runs a script, of which nothing is known.
  void script(const char* sql) { ASSERT_EQ(0, db->execute(nullptr, sql, true)) << sql; }
};

TEST_F(WatchedAnswersTest, AnAnswerIsKeptUntilItsTableIsWrittenAnyWay) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  EXPECT_EQ("a", name(1));
  // After each step the name is read twice: the first read may look it up again, the second must
  // use the kept answer, so the count grows by one at most. An update of w run as a statement
  // keeps the answer, but the same kind of update run as a script drops it, since the tables a
  // script writes are not known.
  struct Step {
    const char* sql;
    bool isScript;
    const char* answer;
    bool asksAgain;
  } steps[] = {
    {"select count(*) from t", false, "a", false},
    {"insert into w values (1)", false, "a", false},
    {"update t set name='b' where id=1", false, "b", true},
    {"insert into u values (7)", false, "b", true},
    {"update w set id=2", false, "b", false},
    {"update w set id=3;", true, "b", true},
    {"delete from t where id=1", false, "-", true},
  };
  for (const Step& step : steps) {
    const int before = lookups;
    if (step.isScript) script(step.sql);
    else statement(step.sql);
    EXPECT_EQ(step.answer, name(1)) << step.sql;
    EXPECT_EQ(step.answer, name(1)) << step.sql;
    EXPECT_EQ(step.asksAgain ? before + 1 : before, lookups) << step.sql;
  }
  // Row 7 was written by the trigger on u, which proves that the step above really changed t.
  EXPECT_EQ("copy", name(7));
  ASSERT_TRUE(transaction->rollback());
}

TEST_F(WatchedAnswersTest, WhatARolledBackSavepointWroteIsForgotten) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  {
    std::unique_ptr<DBTransaction> inner(db->tx("inner"));
    statement("update t set name='inside' where id=1");
    EXPECT_EQ("inside", name(1));
    ASSERT_TRUE(inner->rollback());
  }
  // The answer "inside" was read in the savepoint and is no longer true after its rollback, so the
  // row has to be read again.
  EXPECT_EQ("a", name(1));
  {
    // What was read inside a savepoint that is released stays kept.
    std::unique_ptr<DBTransaction> inner(db->tx("inner"));
    EXPECT_EQ("a", name(1));
    ASSERT_TRUE(inner->commit());
  }
  EXPECT_EQ("a", name(1));
  // The first look-up gave "inside" and the second "a" after the rollback. The two reads in and
  // after the released savepoint used the second one.
  EXPECT_EQ(2, lookups);
  ASSERT_TRUE(transaction->rollback());
}

TEST_F(WatchedAnswersTest, NothingIsKeptOutsideATransactionNorFromAFailedLookUp) {
  EXPECT_EQ("a", name(1));
  EXPECT_EQ("a", name(1));
  EXPECT_EQ(2, lookups);
  // Another program may write between two statements outside a transaction.
  std::unique_ptr<TobrelDatabaseSQLLite> other = openDatabase();
  ASSERT_EQ(0, other->execute(nullptr, "update t set name='other' where id=1;", true));
  EXPECT_EQ("other", name(1));

  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  Korvane::WatchedAnswers<int, int> counts{"t"};
  bool refuse = true;
  // In the refused form the inner sum is the smallest 64-bit integer. Its absolute value does not
  // fit into 64 bits, so SQLite's abs() raises an error.
  auto count = [&](bool* failed) {
    lookups++;
    // The engine refuses the overflowing sum.
    return Statement(db.get(), refuse ? "select abs(-9223372036854775807 - 1) from t" : "select count(*) from t")
        .queryInt(-1, failed);
  };
  bool failed = false;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(-1, counts.of(db.get(), 1, &failed, count));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(failed);
  refuse = false;
  const int before = lookups;
  // The same key as in the failed call. It is looked up once more, because the -1 was not kept,
  // and the second call then uses the kept 1.
  EXPECT_EQ(1, counts.of(db.get(), 1, nullptr, count));
  EXPECT_EQ(1, counts.of(db.get(), 1, nullptr, count));
  EXPECT_EQ(before + 1, lookups);
  ASSERT_TRUE(transaction->rollback());
}

TEST_F(WatchedAnswersTest, ALookUpThatWritesItsTableKeepsNothing) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  // The look-up adds a row to the table it counts. From one row the first call gives 2; had that
  // been kept, the second call would give 2 again instead of 3.
  auto insertOne = [&](bool*) {
    lookups++;
    Statement(db.get(), "insert into t (name) values ('new')").execute(nullptr, true);
    return text(Statement(db.get(), "select count(*) from t").queryString("", true));
  };
  EXPECT_EQ("2", names.of(db.get(), "rows", nullptr, insertOne));
  EXPECT_EQ("3", names.of(db.get(), "rows", nullptr, insertOne));
  EXPECT_EQ(2, lookups);
  ASSERT_TRUE(transaction->rollback());
}

// Answers belong to the transaction and the connection they were read in.
TEST_F(WatchedAnswersTest, AnswersAreNotCarriedIntoAnotherTransactionOrConnection) {
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  EXPECT_EQ("a", name(1));
  ASSERT_TRUE(transaction->commit());
  std::unique_ptr<DBTransaction> next(db->tx(""));
  EXPECT_EQ("a", name(1));
  EXPECT_EQ(2, lookups);
  ASSERT_TRUE(next->commit());

  // A second connection to the same database, whose change to row 1 is visible to the first one.
  std::unique_ptr<TobrelDatabaseSQLLite> other = openDatabase();
  ASSERT_EQ(0, other->execute(nullptr, "update t set name='other' where id=1;", true));
  auto otherName = [&](bool* failed) {
    lookups++;
    return text(Statement(other.get(), "select name from t where id=1").queryString("-", true, failed));
  };
  std::unique_ptr<DBTransaction> mine(db->tx(""));
  std::unique_ptr<DBTransaction> theirs(other->tx(""));
  EXPECT_EQ("other", name(1));
  EXPECT_EQ("other", names.of(other.get(), std::string("1"), nullptr, otherName));
  EXPECT_EQ("other", name(1));
  // Two look-ups came from the transactions above. The other three are one for db, one for the
  // other connection under the same key, and one more for db, whose answer was dropped when the
  // connection changed.
  EXPECT_EQ(5, lookups);
  ASSERT_TRUE(mine->commit());
  ASSERT_TRUE(theirs->commit());
}

}
