#ifndef KORVANE_TEST_FAULTSWEEP_H
#define KORVANE_TEST_FAULTSWEEP_H

#include "TobrelDatabaseSQLLite.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace KorvaneTest {

// Fails the statements of a save one at a time on the program's own
// connection and checks that each failure leaves no trace.
//
// How to join a save to the sweep:
//   1. Store the rows the save needs, then make a FaultSweep over the
//      program's database: it copies the database as it stands.
//   2. Describe the save as steps:
//        prepare  builds the object to save afresh; runs before every point
//                 (what it writes counts as there before the save);
//        save     runs the save and answers whether it kept its work;
//        state    (may be left empty) the object's fields that a failed save
//                 must leave as they were, as one text;
//        unitsOnly  set for a window's OK: only what runs in its units is failed.
//   3. run(steps) saves once to count the statements (trigger steps
//      included), then for each point N: puts the copy back, fails the N-th
//      statement with SQLITE_INTERRUPT (as a full disk or an I/O error ends
//      it; a commit is refused and rolled back) and expects that the save answers failure, every row of every
//      table (sqlite_sequence too) is as before, no transaction is left
//      open, the object is as before, and a retry without the fault ends in
//      exactly the clean run's rows and object.
//   A save of more statements than `limit` is sampled: the first and last
//   points always, the rest evenly spread. KORVANE_SWEEP_ALL=1 in the
//   environment runs every point.
class FaultSweep {
public:
  struct Steps {
    std::function<void()> prepare;
    std::function<bool()> save;
    std::function<std::string()> state;
    // Only the statements of its units are points: a window's save also
    // reads before and after them (checks, the list shown again).
    bool unitsOnly = false;
  };
  struct Result {
    // Statements and trigger steps of the clean run.
    size_t statements = 0;
    // Points failed, and of those where the engine did end a statement.
    size_t points = 0;
    size_t fired = 0;
    // What the save without a fault stored.
    std::map<std::string, std::vector<std::string>> clean;
  };
  // Every row of every table, by table.
  using Rows = std::map<std::string, std::vector<std::string>>;

  // `db` is the program's SQLite database.
  explicit FaultSweep(TobrelDatabase* db, size_t limit = 60);
  ~FaultSweep();
  FaultSweep(const FaultSweep&) = delete;
  FaultSweep& operator=(const FaultSweep&) = delete;

  Result run(const Steps& steps);

  // The statements of the last clean run, in the order they ran.
  const std::vector<std::string>& statements() const { return counted; }
  Rows rows() const;

private:
  sqlite3* connection;
  sqlite3* copy = nullptr;
  size_t limit;
  // The statement failed in this run; 0 when none is.
  size_t target = 0;
  size_t seen = 0;
  bool armed = false;
  bool fired = false;
  bool counting = false;
  bool unitsOnly = false;
  std::vector<std::string> counted;

  static int onTrace(unsigned kind, void* self, void* statement, void* text);
  static int onProgress(void* self);
  static int onCommit(void* self);
  void watch(bool on);
  void restore();
  std::vector<size_t> points() const;
  // Names what differs between two sets of rows, for the failure message.
  static std::string difference(const Rows& expected, const Rows& actual);
};

}

#endif
