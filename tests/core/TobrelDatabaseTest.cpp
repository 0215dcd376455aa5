/*
 * Exercises a SQLite-backed database class on real files, from opening and plain queries to
 * transactions, id counters, remembered look-ups and damaged files. SQL reaches it as whole
 * scripts through execute and query, or as single Statements whose %name places are filled first.
 * tx() hands out a transaction that the test owns and ends by commit or rollback; inside it
 * answers may come from memory, so tests change data by one route and read it by another. A second
 * connection to the same file plays the other program.
 */
#include "DatabaseTestSupport.h"

#include "DataBaseValueLoader.h"
#include "Statement.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <thread>

using namespace KorvaneTest;
using ::testing::HasSubstr;

namespace {

// Keeps every cell it is given, and skips the rest of a row after `stopAt`.
class CellRecorder : public DataBaseValueLoader {
public:
  std::vector<std::string> cells;
  // Columns count from 0, so -1 matches none of them and every row is kept whole.
  int stopAt = -1;

  int processValue(int column, const char* name, const char* value) override {
    // The base class does the row counting behind getNumRows, so it has to see the cell as well.
    DataBaseValueLoader::processValue(column, name, value);
    cells.push_back(std::to_string(column) + ":" + name + "=" + (value ? value : "<null>"));
    // The cell is stored before the negative answer goes back, so the column named by stopAt is
    // still kept.
    return column == stopAt ? -1 : 0;
  }
};

class TobrelDatabaseTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
};

TEST_F(TobrelDatabaseTest, FreshFileOpensWithoutSessionTableAndWritesItsLock) {
  // The default of -1 tells a failed query apart from a schema that holds no entries.
  EXPECT_EQ(0, db->queryInt("select count(*) from sqlite_master", true, -1));
  EXPECT_TRUE(fileExists(databasePath() + ".lck"));
  EXPECT_FALSE(db->getLockInfo()->isLockedByOther());
  // Closing the database is what removes the lock file, so the check for its absence has to follow
  // the reset.
  db.reset();
  EXPECT_FALSE(fileExists(databasePath() + ".lck"));
}

TEST_F(TobrelDatabaseTest, QueryAnswersTheFirstNonNullCellOfTheLastRowThatHasOne) {
  // A later row replaces the answer only if it has a non-NULL cell. Rows (1, 2) and (NULL, 3) give
  // first 1, then 3; rows (1) and (NULL) leave 1 standing. The same goes on across the statements
  // of a script, and a failing statement answers empty text.
  struct Case {
    const char* sql;
    const char* expected;
  } cases[] = {
    {"select 1, 2 union all select NULL, 3", "3"},
    {"select 1 union all select NULL", "1"},
    {"select NULL", ""},
    {"select 1 where 0", ""},
    {"select 'x'; select 'y'", "y"},
    {"select no_such_column", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, text(db->query(c.sql, false))) << c.sql;
}

TEST_F(TobrelDatabaseTest, NumbersAreReadFromTheTextOrFallBackToTheDefault) {
  EXPECT_EQ(12, db->queryInt("select '12abc'", true, -1));
  // Text without leading digits reads as 0; the default is kept for NULL.
  EXPECT_EQ(0, db->queryInt("select 'abc'", true, -1));
  EXPECT_EQ(-5, db->queryInt("select -5", true, 7));
  EXPECT_EQ(7, db->queryInt("select NULL", true, 7));
  EXPECT_DOUBLE_EQ(2.5, db->queryDouble("select 2.5", true, 0));
  EXPECT_DOUBLE_EQ(-1.5, db->queryDouble("select NULL", true, -1.5));
}

TEST_F(TobrelDatabaseTest, ExecuteDeliversEveryCellAndSkipsTheRestOfARowOnANegativeAnswer) {
  CellRecorder all;
  EXPECT_EQ(0, db->execute(&all, "select 1 a, NULL b union all select 2, 'x'", true));
  EXPECT_EQ(std::vector<std::string>({"0:a=1", "1:b=<null>", "0:a=2", "1:b=x"}), all.cells);
  EXPECT_EQ(2, all.getNumRows());

  CellRecorder skipping;
  skipping.stopAt = 0;
  // A negative answer ends the row, not the statement: b is skipped in both rows, yet the second
  // row still delivers a=3.
  db->execute(&skipping, "select 1 a, 2 b union all select 3, 4", true);
  EXPECT_EQ(std::vector<std::string>({"0:a=1", "0:a=3"}), skipping.cells);
}

TEST_F(TobrelDatabaseTest, AFailingStatementEndsTheScriptWithOneWarningNamingTheWholeScript) {
  const char* script = "create table a (x); insert into nowhere values (1); create table b (x);";
  ::testing::internal::CaptureStderr();
  // No transaction surrounds the script, so table a stays although the second statement fails, and
  // the third never runs to make table b.
  int rc = db->execute(nullptr, script, true);
  std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(0, rc);
  EXPECT_THAT(warnings, HasSubstr(std::string("SQL error: no such table: nowhere in statement: ") + script));
  // One line break in the captured text means one warning for the whole script.
  EXPECT_EQ(1u, std::count(warnings.begin(), warnings.end(), '\n'));
  EXPECT_EQ(1, db->queryInt("select count(*) from sqlite_master where name='a'", true, -1));
  EXPECT_EQ(0, db->queryInt("select count(*) from sqlite_master where name='b'", true, -1));

  ::testing::internal::CaptureStderr();
  // With warnings off the failure shows in the return code alone.
  EXPECT_NE(0, db->execute(nullptr, "select * from nowhere", false));
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

TEST_F(TobrelDatabaseTest, SequenceValuesAreReservedOnePerCall) {
  // SQLite creates sqlite_sequence along with the first AUTOINCREMENT table. The counter t_x needs
  // that table to exist, but no table of its own name.
  db->execute(nullptr, "create table t_other (id INTEGER PRIMARY KEY AUTOINCREMENT);", true);
  // A counter without a row reads as -1, and its first step hands out 1.
  EXPECT_EQ(-1, db->getSeqValue("t_x"));
  EXPECT_EQ(1, db->getNextSeqValue("t_x"));
  EXPECT_EQ(1, db->getSeqValue("t_x"));
  EXPECT_EQ(2, db->getNextSeqValue("t_x"));
  // Inside a transaction the counter's row moved and another counter took
  // its place: each counter goes on from its own value.
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  EXPECT_EQ(3, db->getNextSeqValue("t_x"));
  // Statements, not scripts: a script makes the connection forget what it looked up.
  const int row = Statement(db.get(), "select rowid from sqlite_sequence where name='t_x'").queryInt(-1);
  // The three moves delete the row of t_x, give its rowid to t_z with the value 50, and put t_x
  // back in a new row with the value 7. A step that trusted the old rowid would move t_z instead,
  // so t_x has to answer 8 and t_z 51.
  for (const std::string& move : {std::string("delete from sqlite_sequence where name='t_x'"),
                                   "insert into sqlite_sequence (rowid, name, seq) values (" + std::to_string(row) +
                                       ", 't_z', 50)",
                                   std::string("insert into sqlite_sequence (name, seq) values ('t_x', 7)")})
    ASSERT_EQ(0, Statement(db.get(), move.c_str()).execute(nullptr, 1)) << move;
  EXPECT_EQ(8, db->getNextSeqValue("t_x"));
  EXPECT_EQ(51, db->getNextSeqValue("t_z"));
  EXPECT_EQ(9, db->getNextSeqValue("t_x"));
  EXPECT_EQ(51, db->getSeqValue("t_z"));
  // The engine numbers a row of the counter's table in between.
  ASSERT_EQ(0, Statement(db.get(), "insert into t_other default values").execute(nullptr, 1));
  // The first insert took id 1, so the step reserves 2. The second insert then takes 3, and the
  // next step has to notice that and answer 4.
  EXPECT_EQ(2, db->getNextSeqValue("t_other"));
  ASSERT_EQ(0, Statement(db.get(), "insert into t_other default values").execute(nullptr, 1));
  EXPECT_EQ(4, db->getNextSeqValue("t_other"));
  EXPECT_TRUE(unit->commit());
  // The engine's own numbering shares the row.
  db->execute(nullptr, "create table t_y (id INTEGER PRIMARY KEY AUTOINCREMENT, v); insert into t_y (v) values (1);", true);
  // The script's insert used id 1, so 2 is reserved here. The insert after it passes over the
  // reserved id and gets 3.
  EXPECT_EQ(2, db->getNextSeqValue("t_y"));
  db->execute(nullptr, "insert into t_y (v) values (2);", true);
  EXPECT_EQ(3, db->queryInt("select max(id) from t_y", true, -1));
}

// Another program holding the file's write lock refuses the step.
TEST_F(TobrelDatabaseTest, ARefusedSequenceStepHandsOutNoIdAndLeavesTheCounter) {
  db->execute(nullptr, "create table t_other (id INTEGER PRIMARY KEY AUTOINCREMENT);", true);
  EXPECT_EQ(1, db->getNextSeqValue("t_x"));
  std::unique_ptr<TobrelDatabaseSQLLite> other = openDatabase();
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so the steps on the
  // first connection are refused while it lasts.
  ASSERT_EQ(0, other->execute(nullptr, "BEGIN IMMEDIATE;", true));
  ::testing::internal::CaptureStderr();
  // -1 stands for a refused step here; a caller must not use it as an id.
  EXPECT_EQ(-1, db->getNextSeqValue("t_x"));
  EXPECT_EQ(-1, db->getNextSeqValue("t_new"));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("database is locked"));
  ASSERT_EQ(0, other->execute(nullptr, "ROLLBACK;", true));
  EXPECT_EQ(1, db->getSeqValue("t_x"));
  // A refused first step leaves no row behind for the new counter.
  EXPECT_EQ(-1, db->getSeqValue("t_new"));
  // The refused attempt used up no number: the counter stood at 1 and goes on with 2.
  EXPECT_EQ(2, db->getNextSeqValue("t_x"));
}

TEST_F(TobrelDatabaseTest, SequenceNamesCannotChangeTheStatement) {
  db->execute(nullptr, "create table t_other (id INTEGER PRIMARY KEY AUTOINCREMENT);", true);
  // Pasted into the SQL as it stands, this name would close the quotes and add a condition that is
  // true for each row. Taken as plain data it names a new counter, which starts at 1.
  EXPECT_EQ(1, db->getNextSeqValue("t_x' or '1'='1"));
  // Doubled quotes are how SQL writes a quote inside a text, so this looks for exactly the name
  // given above.
  EXPECT_EQ(1, db->queryInt("select count(*) from sqlite_sequence where name='t_x'' or ''1''=''1'", true, -1));
}

TEST_F(TobrelDatabaseTest, ReadOnlyProbeLeavesNothingBehindOnAWritableDatabase) {
  // The answer has to come without a trace in the schema; the next query looks for a leftover
  // table named ping.
  EXPECT_FALSE(db->isReadOnly());
  EXPECT_EQ(0, db->queryInt("select count(*) from sqlite_master where name='ping'", true, -1));
}

TEST_F(TobrelDatabaseTest, SessionStatementsRunAtOpenAndAFailingOneDoesNotStopTheOthers) {
  // The rows are not stored in the order of their runlevel. The row of runlevel 0 is expected not
  // to run, the one of runlevel 1 fails on a missing table, and those of 2 and 3 still have to
  // take effect.
  db->execute(nullptr,
              "create table _session (id INTEGER primary key autoincrement, sql TEXT, runlevel INTEGER, fatal INTEGER);"
              "create table marks (m);"
              "insert into _session (sql, runlevel, fatal) values ('insert into marks values (2)', 2, 1);"
              "insert into _session (sql, runlevel, fatal) values ('insert into missing values (1)', 1, 1);"
              "insert into _session (sql, runlevel, fatal) values ('insert into marks values (0)', 0, 1);"
              "insert into _session (sql, runlevel, fatal) values ('select icu_load_collation(''hu_HU'', ''hu'')', 3, 1);",
              true);
  // The session rows are read at opening, so the database has to be closed and opened again for
  // them to run.
  db.reset();
  ::testing::internal::CaptureStderr();
  db = openDatabase();
  std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(warnings, HasSubstr("no such table: missing"));
  // Only the 2 arrives: the failure at runlevel 1 did not stop it, and the row of runlevel 0 added
  // no 0.
  EXPECT_EQ("2", text(db->query("select group_concat(m) from marks", true)));
  // This test never loads the collation itself, so sorting by hu works only if the session row did
  // it at opening.
  EXPECT_EQ("a,á,b", text(db->query("select group_concat(x) from (select column1 x from (values ('b'),('á'),('a')) order by x collate hu)", true)));
}

// Notes when a thread other than the one that opened it asks to run a script.
class WatchedDatabase : public TobrelDatabaseSQLLite {
public:
  // The initializer runs in the constructing thread, which makes that thread the opener.
  const std::thread::id opener = std::this_thread::get_id();
  // Atomic because the worker sets it while the test's thread polls it, and mutable because
  // execute is const.
  mutable std::atomic<bool> otherThreadAsked{false};

  WatchedDatabase() : TobrelDatabaseSQLLite(nullptr, databasePath().c_str()) {}

  int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const override {
    // The flag is raised before the call goes on to the base class, so it shows even while that
    // call is waiting.
    if (std::this_thread::get_id() != opener) otherThreadAsked = true;
    return TobrelDatabaseSQLLite::execute(loader, sql, warn);
  }
};

TEST(TobrelDatabaseThreads, OneThreadsStatementNeverJoinsAnotherThreadsTransaction) {
  WatchedDatabase db;
  db.execute(nullptr, "create table t (who);", true);
  std::unique_ptr<DBTransaction> transaction(db.tx(""));
  db.execute(nullptr, "insert into t values ('gui');", true);
  std::atomic<bool> finished(false);
  std::thread worker([&] {
    db.execute(nullptr, "insert into t values ('worker');", true);
    finished = true;
  });
  // From the moment the worker asks, its statement waits for the transaction's end.
  while (!db.otherThreadAsked) std::this_thread::yield();
  // Had the statement run inside the open transaction, the rollback below would take the worker's
  // row away too.
  EXPECT_FALSE(finished) << "the worker's statement ran inside the open transaction";
  // The rollback has to come before the join: the worker waits for the transaction to end, and
  // joining first would leave both threads waiting for each other.
  transaction->rollback();
  worker.join();
  // The row 'gui' went with the rollback, while the worker's row was written after it and stays.
  EXPECT_EQ("worker", text(db.query("select group_concat(who) from t", true)));
}

TEST_F(TobrelDatabaseTest, TwoThreadsTakingIdsAtOnceNeverGetTheSameOne) {
  db->execute(nullptr, "create table t_other (id INTEGER PRIMARY KEY AUTOINCREMENT);", true);
  std::vector<int> first, second;
  auto take = [&](std::vector<int>& into) {
    // Each thread fills a vector of its own, so the database is the one thing the two threads
    // share.
    for (int i = 0; i < 200; i++) into.push_back(db->getNextSeqValue("t_invoice"));
  };
  std::thread a(take, std::ref(first)), b(take, std::ref(second));
  a.join();
  b.join();
  std::vector<int> all(first);
  all.insert(all.end(), second.begin(), second.end());
  // Sorting brings equal ids side by side, where adjacent_find sees them. Two refused steps would
  // show up as well, as a pair of -1.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
  // Two threads with 200 steps each, from a counter that starts at 1, end at 400 when no step is
  // lost or skipped.
  EXPECT_EQ(400, db->getSeqValue("t_invoice"));
}

// Inside a transaction look-ups are answered from memory; every way of
// changing what they read shows at the next look-up.
TEST_F(TobrelDatabaseTest, RememberedLookupsFollowEveryChangeOfWhatTheyRead) {
  // The trigger on u writes t, so a statement that names only u can still change what a look-up of
  // t answers.
  ASSERT_EQ(0, db->execute(nullptr, "create table t (id INTEGER PRIMARY KEY, name TEXT); create table u (id);"
                                    "create table s (id INTEGER PRIMARY KEY AUTOINCREMENT);"
                                    "create trigger copy after insert on u begin insert into t values (new.id, 'trigger'); end;",
                           true));
  // Builds a new Statement on each call, so whatever is remembered has to live outside the
  // statement object. A dash means that no row was found.
  auto lookup = [&](int id) {
    Statement select(db.get(), "select name from t where id=%id");
    select.setInt("id", id);
    return text(select.queryString("-", true));
  };
  auto run = [&](const char* sql, int id) {
    Statement statement(db.get(), sql);
    statement.setInt("id", id);
    return statement.execute(nullptr, true);
  };
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  // A look-up that finds nothing can be remembered as well, and the insert that follows has to
  // undo it.
  EXPECT_EQ("-", lookup(1));
  ASSERT_EQ(0, run("insert into t values (%id, 'a')", 1));
  EXPECT_EQ("a", lookup(1));
  // Asked again with nothing changed in between, the answer has to stay the same.
  EXPECT_EQ("a", lookup(1));
  // UpdateStatement is another route for a write: here id picks the row in the condition and name
  // is the column that changes.
  UpdateStatement rename(db.get(), "t", "id=%id");
  rename.setInt("id", 1);
  rename.setString("name", "b");
  ASSERT_EQ(0, rename.execute(nullptr, true));
  EXPECT_EQ("b", lookup(1));
  EXPECT_EQ("-", lookup(2));
  // Neither the text nor the bound value of this insert mentions t; the row reaches it through the
  // trigger.
  ASSERT_EQ(0, run("insert into u values (%id)", 2));
  EXPECT_EQ("trigger", lookup(2));
  // A script is a third route for a change, with no bound values.
  ASSERT_EQ(0, db->execute(nullptr, "update t set name='c' where id=1;", true));
  EXPECT_EQ("c", lookup(1));
  {
    // The value d is visible until the savepoint is rolled back. After that the look-up must
    // answer c again, not the d it last read.
    std::unique_ptr<DBTransaction> savepoint(db->tx("inner"));
    ASSERT_EQ(0, run("update t set name='d' where id=%id", 1));
    EXPECT_EQ("d", lookup(1));
    ASSERT_TRUE(savepoint->rollback());
  }
  EXPECT_EQ("c", lookup(1));
  // The engine's own counters and functions are read each time.
  EXPECT_EQ(-1, db->getSeqValue("s"));
  // Inserting an explicit id of 7 lifts the engine's counter to 7, although no step was asked for.
  ASSERT_EQ(0, run("insert into s values (%id)", 7));
  EXPECT_EQ(7, db->getSeqValue("s"));
  ASSERT_EQ(0, run("update t set name=name where id>=%id", 1));
  // The same text is asked twice with different answers: the first update touches rows 1 and 2,
  // the second row 1 alone. A remembered 2 would be wrong the second time.
  EXPECT_EQ(2, Statement(db.get(), "select changes()").queryInt(-1));
  ASSERT_EQ(0, run("update t set name=name where id=%id", 1));
  EXPECT_EQ(1, Statement(db.get(), "select changes()").queryInt(-1));
  // A trigger made later changes what a statement kept from before writes.
  auto copies = [&] { return Statement(db.get(), "select count(*) from w").queryInt(-1); };
  ASSERT_EQ(0, db->execute(nullptr, "create table w (id);", true));
  EXPECT_EQ(0, copies());
  ASSERT_EQ(0, db->execute(nullptr, "create trigger further after insert on u begin insert into w values (new.id); end;", true));
  EXPECT_EQ(0, copies());
  // This is the same text that ran for id 2 before the new trigger existed. What was known then
  // about the tables it writes does not include w, so it has to be worked out anew for the count
  // to become 1.
  ASSERT_EQ(0, run("insert into u values (%id)", 3));
  EXPECT_EQ(1, copies());
  ASSERT_TRUE(transaction->commit());

  // Outside a transaction another program's change is seen at once.
  EXPECT_EQ("c", lookup(1));
  // The change comes through a different connection, so the first one is not told of it and has to
  // read the file.
  std::unique_ptr<TobrelDatabaseSQLLite> other = openDatabase();
  ASSERT_EQ(0, other->execute(nullptr, "update t set name='other' where id=1;", true));
  EXPECT_EQ("other", lookup(1));
}

// A watch that holds promises that the watched tables read the same; any
// write to them, or any forgetting, must break that promise.
TEST_F(TobrelDatabaseTest, AWriteWatchHoldsOnlyWhileNothingWritesItsTables) {
  // An insert into u reaches t through the trigger, while v has no tie to t; the cases below use
  // both.
  ASSERT_EQ(0, db->execute(nullptr, "create table t (id INTEGER PRIMARY KEY, name TEXT); create table u (id);"
                                    "create table v (id);"
                                    "create trigger copy after insert on u begin insert into t values (new.id, 'trigger'); end;"
                                    "insert into t values (1, 'a');",
                           true));
  auto run = [&](const char* sql) {
    Statement statement(db.get(), sql);
    // Table t starts each case with row 1 alone, so id 5 is free for an insert and matches nothing
    // in an update.
    statement.setInt("id", 5);
    ASSERT_EQ(0, statement.execute(nullptr, true)) << sql;
  };
  // The function in between runs after the watch is set and before it is asked again; same is the
  // answer expected then.
  const struct {
    const char* name;
    std::function<void()> between;
    bool same;
  } cases[] = {
    {"nothing", [] {}, true},
    {"a look-up of the table", [&] { EXPECT_EQ("a", text(Statement(db.get(), "select name from t").queryString("", true))); },
     true},
    {"a write to another table", [&] { run("insert into v values (%id)"); }, true},
    {"a savepoint released", [&] { std::unique_ptr<DBTransaction>(db->tx("inner"))->commit(); }, true},
    {"an insert", [&] { run("insert into t values (%id, 'b')"); }, false},
    {"an update that changes no row", [&] { run("update t set name='c' where id=%id"); }, false},
    {"an update statement", [&] {
       UpdateStatement rename(db.get(), "t", "id=%id");
       rename.setInt("id", 1);
       rename.setString("name", "b");
       ASSERT_EQ(0, rename.execute(nullptr, true));
     }, false},
    {"a trigger's write", [&] { run("insert into u values (%id)"); }, false},
    {"a script", [&] { ASSERT_EQ(0, db->execute(nullptr, "select 1;", true)); }, false},
    {"a write rolled back to its savepoint", [&] {
       // After this rollback the table reads as it did before, yet the watch is expected to stay
       // broken: a write counts even when it is undone.
       std::unique_ptr<DBTransaction> savepoint(db->tx("inner"));
       run("update t set name='d' where id=%id");
       ASSERT_TRUE(savepoint->rollback());
     }, false},
    {"another transaction", [&] {
       // The promise does not carry over into a new transaction, even though nothing was written
       // in the old one.
       ASSERT_EQ(0, db->execute(nullptr, "COMMIT TRANSACTION; BEGIN TRANSACTION;", true));
     }, false},
  };
  const std::vector<std::string> tables{"t"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    Korvane::WriteWatch watch;
    db->watchWrites(tables, watch);
    // The watch has to hold at first, so that a broken one afterwards comes from the step in
    // between.
    ASSERT_TRUE(db->unwritten(watch));
    c.between();
    EXPECT_EQ(c.same, db->unwritten(watch));
    // Undoes what the case wrote, so that the next one starts again from the single row.
    transaction->rollback();
  }
  // Outside a transaction the database cannot tell.
  Korvane::WriteWatch outside;
  db->watchWrites(tables, outside);
  // Nothing was written here either; without a transaction the answer is no all the same.
  EXPECT_FALSE(db->unwritten(outside));
  // Another database's watch never holds.
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  Korvane::WriteWatch watch;
  db->watchWrites(tables, watch);
  std::unique_ptr<TobrelDatabaseSQLLite> other = openDatabase();
  std::unique_ptr<DBTransaction> otherTransaction(other->tx(""));
  // Both connections have the same file open, but a watch counts only with the database that set
  // it.
  EXPECT_FALSE(other->unwritten(watch));
  otherTransaction->rollback();
  // Asking the other database did not disturb the watch for its own.
  EXPECT_TRUE(db->unwritten(watch));
  transaction->rollback();
}

// A remembered answer belongs to its statement's text and to what is bound,
// however the values were bound and whatever ends up in the text itself:
// inside a transaction every look-up answers as it does outside one.
TEST_F(TobrelDatabaseTest, RememberedAnswersKeepApartWhatIsBoundAndHow) {
  ASSERT_EQ(0, db->execute(nullptr, "create table t (id INTEGER PRIMARY KEY, name TEXT, kind INTEGER);"
                                    "insert into t values (1, '10a', 10), (2, '20b', 20), (3, '13c', 10);",
                           true));
  struct Bound {
    const char* name;
    int value;
  };
  // The values are bound by name in the order listed. The list fills %ids and is left unset when
  // empty.
  struct Case {
    const char* sql;
    std::vector<Bound> values;
    std::vector<int> list;
  };
  // The cases bind low and high in either order, so the answer has to follow the names: high=3
  // before low=2 still means rows 2 to 3.
  const char* const between = "select name from t where id>=%low and id<=%high order by id";
  // The name kind is the beginning of kind2. With kind=10 and kind2=20, filling %kind inside
  // %kind2 would leave 102 in the text instead of 20 and find no row.
  const char* const kinds = "select name from t where kind=%kind2 order by id";
  // The value in quotes stays in the text.
  const char* const starting = "select name from t where name like '%digit%' order by id";
  // The list and the single value both narrow the result: ids 2 and 3 with kind 20 leave only 20b,
  // as 13c has kind 10.
  const char* const listed = "select name from t where id in %ids and kind>=%kind order by id";
  const Case cases[] = {
    {between, {{"low", 1}, {"high", 2}}, {}},
    {between, {{"high", 3}, {"low", 2}}, {}},
    {between, {{"low", 1}, {"high", 3}}, {}},
    {kinds, {{"kind", 10}, {"kind2", 20}}, {}},
    {kinds, {{"kind2", 10}, {"kind", 20}}, {}},
    {kinds, {{"kind", 10}}, {}},
    {starting, {{"digit", 1}}, {}},
    {starting, {{"digit", 2}}, {}},
    {listed, {{"kind", 10}}, {1, 2}},
    {listed, {{"kind", 10}}, {2, 3}},
    {listed, {{"kind", 20}}, {2, 3}},
  };
  auto answer = [&](const Case& c) {
    Statement select(db.get(), c.sql);
    for (const Bound& bound : c.values) select.setInt(bound.name, bound.value);
    if (!c.list.empty()) {
      FX::FXArray<FX::FXint> ids;
      for (int id : c.list) ids.append(id);
      select.setIn("ids", ids);
    }
    CellRecorder rows;
    EXPECT_EQ(0, select.execute(&rows, true)) << c.sql;
    std::string names;
    // Cuts each cell after its equals sign, so "0:name=10a" adds "10a;" to the answer.
    for (const std::string& cell : rows.cells) names += cell.substr(cell.find('=') + 1) + ";";
    return names;
  };
  std::vector<std::string> outside;
  // These answers are taken before the transaction opens and serve as the measure for those given
  // inside it.
  for (const Case& c : cases) outside.push_back(answer(c));
  // A few answers are also checked against fixed text, since agreement alone would not notice two
  // equally wrong ones.
  EXPECT_EQ("10a;20b;", outside[0]);
  EXPECT_EQ("20b;13c;", outside[1]);
  EXPECT_EQ("20b;", outside[3]);
  EXPECT_EQ("10a;13c;", outside[6]);
  EXPECT_EQ("20b;", outside[10]);
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  // The first pass may read the tables and the second may answer from memory. Cases that share a
  // text come one after another, so an answer kept for the wrong values shows up.
  for (int pass = 0; pass < 2; pass++) {
    for (size_t i = 0; i < outside.size(); i++) EXPECT_EQ(outside[i], answer(cases[i])) << pass << ": " << i;
  }
  ASSERT_TRUE(transaction->commit());
}

// Damaged and unusable files.

TEST(TobrelDatabaseBadInput, AFileThatIsNotADatabaseIsReportedAndLeftUntouched) {
  const std::string content = "This is a plain text file, not a database.\n" + std::string(2000, 'x');
  ASSERT_TRUE(writeFile(databasePath(), content));
  ::testing::internal::CaptureStderr();
  // SQLite reads a file's header when it first needs it, so the trouble may show at a later
  // statement rather than at opening.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  db->init();
  bool readOnly = db->isReadOnly();
  std::string warnings = ::testing::internal::GetCapturedStderr();
  // A file that cannot be used as a database counts as read-only.
  EXPECT_TRUE(readOnly);
  EXPECT_THAT(warnings, HasSubstr("file is not a database"));
  EXPECT_EQ("", text(db->query("select value from t_settings where name='DBVersion'", false)));
  // The database is closed before the comparison, so that anything written at closing would be
  // noticed too.
  db.reset();
  EXPECT_EQ(content, readFile(databasePath()));
}

// A file that cannot be opened leaves the database closed, its every
// statement failing with the engine's reason; nothing on disk changes.
TEST(TobrelDatabaseBadInput, AFileThatCannotBeOpenedAnswersWhyAndEveryStatementFails) {
  const std::string work = TempEnvironment::work();
  // A plain file where the path needs a folder gives ENOTDIR; the folder named Korvane.db gives
  // EISDIR, and the file of mode 000 gives EACCES.
  ASSERT_TRUE(writeFile(work + "/plainfile", "x"));
  ASSERT_TRUE(makeFolders(work + "/folder/Korvane.db"));
  ASSERT_TRUE(writeFile(work + "/closed.db", ""));
  ASSERT_EQ(0, chmod((work + "/closed.db").c_str(), 0));
  // The child has to be able to pass through these folders, or each path would fail with EACCES
  // before its own reason came up.
  for (const std::string& folder : {TempEnvironment::root(), work, work + "/folder"}) chmod(folder.c_str(), 0755);
  const std::string opening = "unable to open database file: ";
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
    {work + "/plainfile/sub/Korvane.db", opening + strerror(ENOTDIR)},
    {work + "/folder/Korvane.db", opening + strerror(EISDIR)},
    {work + "/closed.db", opening + strerror(EACCES)},
  };
  for (const Case& c : cases) {
    // Root opens a file of mode 000: a child without that right tries it.
    const int result = runUnprivileged([&c] {
      // Each return value names the step that went wrong, and 0 means that all of them held.
      std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(c.path);
      if (text(db->openingFailure()) != c.reason) return 1;
      FX::FXString error;
      // A later script has to fail with the same reason that opening gave, not with a new one.
      if (db->runScript("select 1;", false, error) == 0 || text(error) != c.reason) return 2;
      if (db->queryInt("select 1", false, -1) != -1) return 3;
      return 0;
    });
    EXPECT_EQ(0, result) << c.path;
  }
  EXPECT_EQ("x", readFile(work + "/plainfile"));
  EXPECT_EQ("", readFile(work + "/closed.db"));
  EXPECT_TRUE(openDatabase(databasePath())->openingFailure().empty());
}

TEST(TobrelDatabaseBadInput, AReadOnlyFileOpensAndRefusesWrites) {
  {
    // The inner block closes the database before the permissions change.
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    db->execute(nullptr, "create table t (x); insert into t values (1);", true);
  }
  chmod(TempEnvironment::root().c_str(), 0755);
  // The folder stays writable, so the mode of the file alone makes the database read-only.
  chmod(TempEnvironment::work().c_str(), 0777);
  chmod(databasePath().c_str(), 0444);
  std::string before = readFile(databasePath());
  int result = runUnprivileged([] {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    if (db->queryInt("select x from t", false, -1) != 1) return 1;
    if (!db->isReadOnly()) return 2;
    // The insert has to be refused, although reading from the same connection worked.
    if (db->execute(nullptr, "insert into t values (2);", false) == 0) return 3;
    return 0;
  });
  EXPECT_EQ(0, result);
  EXPECT_EQ(before, readFile(databasePath()));
}

TEST(TobrelDatabaseBadInput, AReadOnlyFolderOpensAndRefusesWritesWithoutALockFile) {
  {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    db->execute(nullptr, "create table t (x); insert into t values (1);", true);
  }
  chmod(TempEnvironment::root().c_str(), 0755);
  // Here the file itself is writable and the folder is not. SQLite's rollback journal is a new
  // file in that folder, so a write cannot go through.
  chmod(databasePath().c_str(), 0666);
  chmod(TempEnvironment::work().c_str(), 0555);
  int result = runUnprivileged([] {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    if (db->queryInt("select x from t", false, -1) != 1) return 1;
    if (!db->isReadOnly()) return 2;
    // A lock file that could not be written must not be taken for another program's lock.
    if (db->getLockInfo()->isLockedByOther()) return 3;
    if (fileExists(databasePath() + ".lck")) return 4;
    return 0;
  });
  EXPECT_EQ(0, result);
  // Gives the folder its write permission back before the database is opened as usual.
  chmod(TempEnvironment::work().c_str(), 0700);
  EXPECT_EQ(1, openDatabase()->queryInt("select count(*) from t", true, -1));
}

// What a crash leaves on disk: the file and the journal beside it (`suffix`)
// as they stand while a connection of its own has run `setup` and then
// `pending`, without closing.
struct CrashImage {
  std::string file;
  std::string journal;
};

// Works on a raw SQLite connection, so the journal is made by the engine alone, without the tested
// class.
CrashImage crashImage(const std::string& path, const char* setup, const char* pending, const char* suffix) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &raw));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(raw, setup, nullptr, nullptr, nullptr)) << sqlite3_errmsg(raw);
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(raw, pending, nullptr, nullptr, nullptr)) << sqlite3_errmsg(raw);
  // Both files have to be read while the connection is open: closing it rolls back a pending
  // transaction, or moves the log into the file, and removes the journal.
  CrashImage image{readFile(path), readFile(path + suffix)};
  sqlite3_close(raw);
  return image;
}

// Enough rows that the change spills into the file before its commit.
const char* const SPILLED = "PRAGMA cache_size=2; BEGIN; with recursive n(i) as (select 1 union all select i+1 from n "
                            "where i<300) insert into t_settings (name, value) select 'spill', randomblob(2000) from n; "
                            "update t_settings set value='changed' where name='DBVersion';";

struct JournalCase {
  const char* name;
  // The books' journal mode, and what is put beside them.
  const char* mode;
  // Gets both paths and decides which of the two databases crashes.
  std::function<CrashImage(const std::string& books, const std::string& other)> crash;
  // SQLite finds a journal by its name, which is the database's file name with this ending.
  const char* suffix;
  bool opens;
};

// A journal beside the books is taken only when it is theirs: a crash of the
// program's own connection is recovered as before; a journal of another
// database is refused, and the books and the journal stay byte for byte.
TEST(TobrelDatabaseBadInput, AJournalBesideTheBooksIsTakenOnlyWhenItIsTheirOwn) {
  const JournalCase cases[] = {
    {"TheirOwnHotJournal", "delete",
     [](const std::string& books, const std::string&) { return crashImage(books, "", SPILLED, "-journal"); },
     "-journal", true},
    {"AnotherDatabasesHotJournal", "delete",
     [](const std::string&, const std::string& other) {
       return crashImage(other, "create table t_notes (text); insert into t_notes values ('x');",
                         "PRAGMA cache_size=2; BEGIN; with recursive n(i) as (select 1 union all select i+1 from n "
                         "where i<300) insert into t_notes select randomblob(2000) from n;",
                         "-journal");
     },
     "-journal", false},
    {"TheirOwnWriteAheadLog", "wal",
     [](const std::string& books, const std::string&) {
       // The books are already in wal mode at this point, so the committed change stands in the
       // log and has not yet been moved into the file.
       return crashImage(books, "", "update t_settings set value='kept' where name='LIVEMODE';", "-wal");
     },
     "-wal", true},
    // The engine reads a log beside a file of either mode.
    {"AnotherDatabasesWriteAheadLogBesideBooksWithoutOne", "delete",
     [](const std::string&, const std::string& other) {
       return crashImage(other, "PRAGMA journal_mode=wal;", "create table t_notes (text); insert into t_notes values ('x');",
                         "-wal");
     },
     "-wal", false},
    {"AnotherDatabasesWriteAheadLog", "wal",
     [](const std::string&, const std::string& other) {
       return crashImage(other, "PRAGMA journal_mode=wal;", "create table t_notes (text); insert into t_notes values ('x');",
                         "-wal");
     },
     "-wal", false},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case lets the listing at the end show exactly what that case left behind.
    const std::string folder = TempEnvironment::work() + "/" + c.name;
    const std::string books = folder + "/Korvane.db";
    ASSERT_TRUE(makeFolders(folder + "/other"));
    {
      std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(books);
      db->init();
      // The wal mode is stored in the file, so the connections opened later find it there.
      ASSERT_EQ(0, db->execute(nullptr, std::string("PRAGMA journal_mode=" + std::string(c.mode)).c_str(), true));
    }
    const std::string clean = readFile(books);
    const CrashImage image = c.crash(books, folder + "/other/other.db");
    // An empty journal would leave nothing to recover or refuse, and the case would show nothing.
    ASSERT_FALSE(image.journal.empty());
    // A hot journal is there to put back what the file already holds.
    if (c.opens && c.suffix == std::string("-journal")) {
      ASSERT_TRUE(clean != image.file);
    }
    removeTree(folder + "/other");
    // Their own journal goes with the file as the crash left it; another database's journal is put
    // beside the clean books.
    ASSERT_TRUE(writeFile(books, c.opens ? image.file : clean));
    // The closing inside crashImage removed the journal and may have changed the file, so both are
    // written back.
    ASSERT_TRUE(writeFile(books + c.suffix, image.journal));

    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase(books);
    if (c.opens) {
      EXPECT_EQ("", text(db->openingFailure()));
      EXPECT_EQ("ok", text(db->query("PRAGMA integrity_check", true)));
      // The value "kept" existed in the log alone, so it shows that the log was read. The hot
      // journal cases leave LIVEMODE at its usual "0".
      EXPECT_EQ(c.suffix == std::string("-wal") ? "kept" : "0",
                text(db->query("select value from t_settings where name='LIVEMODE'", true)));
      // The spilled change had set this to 'changed', so the old number is back only if the
      // journal was played back.
      EXPECT_EQ("20090804", text(db->query("select value from t_settings where name='DBVersion'", true)));
      EXPECT_EQ(0, db->queryInt("select count(*) from t_settings where name='spill'", true, -1));
      db.reset();
      // After closing, neither the journal nor the lock file may remain beside the books.
      EXPECT_EQ((std::vector<std::string>{"Korvane.db"}), namesIn(folder));
    } else {
      // The message has to name the journal by its file name, so that the user can tell which file
      // is meant.
      EXPECT_THAT(text(db->openingFailure()), HasSubstr("a mellette lévő \"Korvane.db" + std::string(c.suffix) + "\" napló"));
      FX::FXString error;
      EXPECT_NE(0, db->runScript("select 1;", false, error));
      // Closing comes first, so that the comparisons also cover what closing might do to the
      // files.
      db.reset();
      EXPECT_TRUE(clean == readFile(books)) << "the books changed";
      EXPECT_TRUE(image.journal == readFile(books + c.suffix)) << "the journal changed";
      EXPECT_FALSE(fileExists(books + ".lck"));
    }
  }
}

}
