/*
 * Tests when tasks tied to a transaction run: those given to add() after the outermost commit,
 * those given to onRollback() when a unit holding them rolls back. The fixture writes through one
 * connection and reads through another, and a task from its add() notes its label with the rows
 * the reader sees, which shows both the order of the tasks and whether the data was committed by
 * then. Two tables of scenarios end units in different ways and compare the notes with an expected
 * list; separate tests cover a second thread and a task that opens a unit itself.
 */
#include "AfterCommit.h"
#include "DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace KorvaneTest;
using Korvane::AfterCommit;

namespace {

// The members are public because the scenarios are lambdas outside the class that reach them
// through a reference.
class AfterCommitTest : public ::testing::Test {
public:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  std::unique_ptr<TobrelDatabaseSQLLite> reader;
  // Each task as it ran: its label and the rows another connection saw then.
  std::vector<std::string> ran;
  // The owner of the memory the undo tasks put back.
  std::unique_ptr<Korvane::LifeToken> owner = std::make_unique<Korvane::LifeToken>();

  void SetUp() override {
    // The primary key makes a repeated value a conflict, which the cases where the engine ends the
    // transaction need.
    db->execute(nullptr, "create table t (v primary key);", true);
    reader = openDatabase();
  }

  // The value is put into the statement as it is, so it must not contain a quote.
  void insert(const char* value) { db->execute(nullptr, FX::FXString("insert into t values ('") + value + "');", true); }
  void add(const std::string& label) {
    AfterCommit::add(db.get(), [this, label]() {
      // Sorting by rowid lists the rows in the order of insertion: with a and b committed, the
      // task "b" notes "b:a,b".
      ran.push_back(label + ":" + text(reader->query("select group_concat(v) from (select v from t order by rowid)", true)));
    });
  }
  // A unit with an undo task "u" + label.
  DBTransaction* undoable(const char* name, const char* label) {
    DBTransaction* opened = db->tx(name);
    const std::string undo = std::string("u") + label;
    // Registered after the unit is opened, so that the task belongs to this unit and not to the
    // one around it.
    AfterCommit::onRollback(db.get(), *owner, [this, undo]() { ran.push_back(undo); });
    return opened;
  }
  // A unit with one row and one task of the same label.
  DBTransaction* unit(const char* name, const char* label) {
    // The unit has to be open before the row and the task are added, or they would belong to the
    // surrounding one. The caller owns the returned transaction.
    DBTransaction* opened = db->tx(name);
    insert(label);
    add(label);
    return opened;
  }
};

// One way to end units: the text names the case and supplies the test's name, the function plays
// it on the fixture, and the list holds the notes expected afterwards, in order.
struct Ending {
  const char* what;
  std::function<void(AfterCommitTest&)> run;
  std::vector<std::string> ran;
};

class AfterCommitEndings : public AfterCommitTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AfterCommitEndings, RunAfterTheOutermostCommitOnly) {
  ::testing::internal::CaptureStderr();
  GetParam().run(*this);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetParam().ran, ran) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Units, AfterCommitEndings,
    ::testing::Values(
        Ending{"no transaction",
               [](AfterCommitTest& t) {
                 // Nothing is pending here, so the task runs as soon as it is added.
                 t.insert("a");
                 t.add("a");
               },
               {"a:a"}},
        Ending{"commit",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 // The task has to wait while a rollback could still take its row away.
                 EXPECT_TRUE(t.ran.empty());
                 EXPECT_TRUE(outer->commit());
               },
               {"a:a"}},
        Ending{"rollback",
               [](AfterCommitTest& t) { std::unique_ptr<DBTransaction>(t.unit("", "a"))->rollback(); },
               {}},
        Ending{"deleted without an end",
               [](AfterCommitTest& t) { delete t.unit("", "a"); },
               {}},
        Ending{"a savepoint outside any transaction, released",
               [](AfterCommitTest& t) { std::unique_ptr<DBTransaction>(t.unit("alone", "a"))->commit(); },
               {"a:a"}},
        Ending{"savepoint released, then the outer commit",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 // Releasing the savepoint passes its task on to the outer unit. Both tasks then
                 // run after the outer commit in the order they were added, and both see both
                 // rows.
                 std::unique_ptr<DBTransaction>(t.unit("inner", "b"))->commit();
                 EXPECT_TRUE(t.ran.empty());
                 outer->commit();
               },
               {"a:a,b", "b:a,b"}},
        Ending{"nested plain unit committed, the outer rolled back",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 // This commit is not final: the outer rollback takes back the inner row as well,
                 // so the inner task must be dropped too.
                 std::unique_ptr<DBTransaction>(t.unit("", "b"))->commit();
                 outer->rollback();
               },
               {}},
        Ending{"savepoint rolled back, the outer committed",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 std::unique_ptr<DBTransaction>(t.unit("inner", "b"))->rollback();
                 // The rollback removed the row b and its task. This task comes without a row of
                 // its own, so it notes "c:a".
                 t.add("c");
                 outer->commit();
               },
               {"a:a", "c:a"}},
        Ending{"savepoint left open, the outer committed",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 std::unique_ptr<DBTransaction> inner(t.unit("inner", "b"));
                 // The outer commit takes the open savepoint along with its row and task, which
                 // leaves the inner unit nothing to roll back.
                 outer->commit();
                 EXPECT_FALSE(inner->rollback());
               },
               {"a:a,b", "b:a,b"}},
        Ending{"the engine ended the transaction on its own",
               [](AfterCommitTest& t) {
                 std::unique_ptr<DBTransaction> outer(t.unit("", "a"));
                 std::unique_ptr<DBTransaction> inner(t.unit("inner", "b"));
                 // A conflict under this clause rolls the whole transaction back.
                 t.db->execute(nullptr, "insert or rollback into t values ('a');", false);
                 // The transaction is gone by now and the rows with it, so the outer commit must
                 // report failure and neither task may run.
                 inner->commit();
                 EXPECT_FALSE(outer->commit());
               },
               {}}),
    [](const ::testing::TestParamInfo<Ending>& info) {
      // GoogleTest allows no spaces or punctuation in a test name: "no transaction" becomes
      // "notransaction".
      std::string name;
      for (const char* c = info.param.what; *c; c++)
        if (isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(AfterCommitTest, AnotherThreadsTaskDoesNotWaitForThisThreadsTransaction) {
  std::unique_ptr<DBTransaction> outer(unit("", "a"));
  bool ranThere = false;
  // Both threads use the same connection, but the open transaction counts only for the thread that
  // opened it, so this task runs before join() returns.
  std::thread other([&]() { AfterCommit::add(db.get(), [&]() { ranThere = true; }); });
  other.join();
  EXPECT_TRUE(ranThere);
  EXPECT_TRUE(ran.empty());
  outer->commit();
  EXPECT_EQ(std::vector<std::string>{"a:a"}, ran);
}

TEST_F(AfterCommitTest, ATaskMayOpenItsOwnUnitAndAddTasksToIt) {
  std::unique_ptr<DBTransaction> outer(db->tx(""));
  AfterCommit::add(db.get(), [this]() {
    // The outer unit is over when its task runs, so this is a new outermost unit whose task waits
    // for its own commit.
    std::unique_ptr<DBTransaction> next(unit("", "second"));
    EXPECT_TRUE(ran.empty());
    next->commit();
  });
  outer->commit();
  EXPECT_EQ(std::vector<std::string>{"second:second"}, ran);
}

// Undo tasks: each unit registers "u" + its label; they run when a unit
// holding them rolls back, last added first.
struct Undoing {
  const char* what;
  std::function<void(AfterCommitTest&)> run;
  std::vector<std::string> undone;
};

class AfterCommitUndoings : public AfterCommitTest, public ::testing::WithParamInterface<Undoing> {};

TEST_P(AfterCommitUndoings, RunWhenAUnitHoldingThemRollsBack) {
  ::testing::internal::CaptureStderr();
  GetParam().run(*this);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetParam().undone, ran) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Units, AfterCommitUndoings,
    ::testing::Values(
        Undoing{"no transaction: nothing to undo",
                [](AfterCommitTest& t) { AfterCommit::onRollback(t.db.get(), *t.owner, [&t]() { t.ran.push_back("u"); }); },
                {}},
        Undoing{"committed", [](AfterCommitTest& t) { std::unique_ptr<DBTransaction>(t.undoable("", "a"))->commit(); },
                {}},
        Undoing{"rolled back",
                [](AfterCommitTest& t) { std::unique_ptr<DBTransaction>(t.undoable("", "a"))->rollback(); },
                {"ua"}},
        Undoing{"savepoint released, the outer rolled back",
                [](AfterCommitTest& t) {
                  std::unique_ptr<DBTransaction> outer(t.undoable("", "a"));
                  // The undo task of the released savepoint moves to the outer unit. It was added
                  // last, so it runs first: "ub", then "ua".
                  std::unique_ptr<DBTransaction>(t.undoable("inner", "b"))->commit();
                  EXPECT_TRUE(t.ran.empty());
                  outer->rollback();
                },
                {"ub", "ua"}},
        Undoing{"savepoint rolled back, the outer committed",
                [](AfterCommitTest& t) {
                  std::unique_ptr<DBTransaction> outer(t.undoable("", "a"));
                  std::unique_ptr<DBTransaction>(t.undoable("inner", "b"))->rollback();
                  // The inner unit's undo task has already run; this commit drops the outer one's.
                  outer->commit();
                },
                {"ub"}},
        Undoing{"the owner gone before the rollback",
                [](AfterCommitTest& t) {
                  std::unique_ptr<DBTransaction> outer(t.undoable("", "a"));
                  // With its owner gone the undo task is skipped, since the memory it would
                  // restore may no longer exist.
                  t.owner.reset();
                  outer->rollback();
                },
                {}},
        Undoing{"the engine ended the transaction on its own",
                [](AfterCommitTest& t) {
                  std::unique_ptr<DBTransaction> outer(t.undoable("", "a"));
                  std::unique_ptr<DBTransaction> inner(t.undoable("inner", "b"));
                  // undoable() inserts no row, so this one is needed for the next statement to
                  // conflict with.
                  t.insert("a");
                  t.db->execute(nullptr, "insert or rollback into t values ('a');", false);
                  // No unit was rolled back by a call, yet both undo tasks must have run, because
                  // the engine discarded the work of both.
                  inner->commit();
                  EXPECT_FALSE(outer->commit());
                },
                {"ub", "ua"}}),
    [](const ::testing::TestParamInfo<Undoing>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; c++)
        if (isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}
