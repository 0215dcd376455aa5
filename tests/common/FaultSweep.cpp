/*
 * Makes a save fail at one SQL statement after another and checks that each failure leaves the
 * tables and the caller's state as they were, and that a second try then ends like a run without a
 * fault. A first, faultless pass numbers the statements through SQLite's trace hook and keeps the
 * final rows as the yardstick; points() picks the numbers to fail. For each one the database
 * returns to the in-memory copy taken at construction and is prepared again, the trace hook arms
 * the fault when that number comes up, and the progress or commit hook delivers it. The save must
 * therefore issue the same statements in the same order every time.
 */
#include "FaultSweep.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace KorvaneTest {

namespace {

// Copies all pages in one step (-1). The backup is finished before its result is asserted, so a
// failed copy doesn't leave it open. A failed ASSERT ends only this function; the caller goes on.
void copyDatabase(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  ASSERT_NE(nullptr, backup) << sqlite3_errmsg(to);
  const int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  ASSERT_EQ(SQLITE_DONE, rc) << sqlite3_errmsg(to);
}

// Puts a type letter before the value, so integer 1 ("i1") and text 1 ("t1") differ. Seventeen
// digits tell two unequal doubles apart, and the byte count keeps zero bytes inside a text or
// blob.
std::string cell(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return "∅";
    case SQLITE_INTEGER:
      return "i" + std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
      char text[40];
      snprintf(text, sizeof text, "f%.17g", sqlite3_column_double(statement, column));
      return text;
    }
    default:
      return "t" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                               size_t(sqlite3_column_bytes(statement, column)));
  }
}

}

// The cast throws for a database of another class. The handle is borrowed, while the copy is owned
// and closed by the destructor.
FaultSweep::FaultSweep(TobrelDatabase* db, size_t limit)
    : connection(dynamic_cast<TobrelDatabaseSQLLite&>(*db).handle()), limit(limit) {
  EXPECT_EQ(SQLITE_OK, sqlite3_open(":memory:", &copy));
  copyDatabase(connection, copy);
}

FaultSweep::~FaultSweep() {
  // The hooks hold this object's address and the connection stays open, so they must come off
  // first.
  watch(false);
  sqlite3_close(copy);
}

int FaultSweep::onTrace(unsigned, void* self, void*, void* text) {
  FaultSweep* sweep = static_cast<FaultSweep*>(self);
  const char* sql = text ? static_cast<const char*>(text) : "";
  // With unitsOnly, statements outside a transaction get no number. The engine still reports
  // autocommit when a BEGIN starts, so the opening statement is recognised by its text.
  if (sweep->unitsOnly && sqlite3_get_autocommit(sweep->connection) && strncasecmp(sql, "BEGIN", 5) != 0 &&
      strncasecmp(sql, "SAVEPOINT", 9) != 0) {
    sweep->armed = false;
    return 0;
  }
  sweep->seen++;
  if (sweep->counting) sweep->counted.push_back(sql);
  // Numbers start at 1, so a target of 0, as in the counting pass, arms nothing. The next numbered
  // statement disarms the fault again.
  sweep->armed = sweep->seen == sweep->target;
  return 0;
}

int FaultSweep::onProgress(void* self) {
  FaultSweep* sweep = static_cast<FaultSweep*>(self);
  // One fault a run: after it, the save's rollback and clean-up statements go through.
  if (!sweep->armed || sweep->fired) return 0;
  sweep->fired = true;
  return 1;
}

// The engine asks for progress only after a COMMIT has done its work: the
// commit itself is refused here, and rolled back as a failed write would be.
int FaultSweep::onCommit(void* self) { return onProgress(self); }

// Set target before switching on, since the two fault hooks are installed only for a non-zero one.
// Both directions clear fired, so it has to be read before switching off.
void FaultSweep::watch(bool on) {
  seen = 0;
  armed = false;
  fired = false;
  sqlite3_trace_v2(connection, on ? SQLITE_TRACE_STMT : 0, on ? onTrace : nullptr, on ? this : nullptr);
  sqlite3_progress_handler(connection, on && target ? 1 : 0, on && target ? onProgress : nullptr, this);
  sqlite3_commit_hook(connection, on && target ? onCommit : nullptr, this);
}

// Returns to the state at construction, not to the one after prepare(). An open transaction has to
// end first, because a backup can't start onto a connection that has one.
void FaultSweep::restore() {
  // A save that left its transaction open is reported by the caller; the copy goes back all the same.
  if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  copyDatabase(copy, connection);
}

FaultSweep::Rows FaultSweep::rows() const {
  Rows all;
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(connection, "select name from sqlite_master where type='table' order by name", -1, &list, nullptr);
  while (list && sqlite3_step(list) == SQLITE_ROW) tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  for (const std::string& table : tables) {
    sqlite3_stmt* select = nullptr;
    const std::string from = "select * from \"" + table + "\"";
    // A WITHOUT ROWID table refuses this ordering and is read by the plain select instead.
    if (sqlite3_prepare_v2(connection, (from + " order by rowid").c_str(), -1, &select, nullptr) != SQLITE_OK)
      sqlite3_prepare_v2(connection, from.c_str(), -1, &select, nullptr);
    // Creates the entry even for an empty table, so difference() can tell an emptied table from a
    // dropped one.
    std::vector<std::string>& kept = all[table];
    while (select && sqlite3_step(select) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(select); column++) row += (column ? "|" : "") + cell(select, column);
      kept.push_back(row);
    }
    sqlite3_finalize(select);
  }
  return all;
}

// Rows are matched by presence, not by count or place: a table that differs only in order or
// repeats is listed by name alone.
std::string FaultSweep::difference(const Rows& expected, const Rows& actual) {
  std::string text;
  for (const auto& table : actual) {
    auto other = expected.find(table.first);
    const std::vector<std::string> none;
    const std::vector<std::string>& was = other == expected.end() ? none : other->second;
    if (was == table.second) continue;
    text += table.first + ":";
    for (const std::string& row : was) {
      if (std::find(table.second.begin(), table.second.end(), row) == table.second.end()) text += "\n  - " + row;
    }
    for (const std::string& row : table.second) {
      if (std::find(was.begin(), was.end(), row) == was.end()) text += "\n  + " + row;
    }
    text += "\n";
  }
  for (const auto& table : expected) {
    if (!actual.count(table.first)) text += table.first + ": gone\n";
  }
  return text;
}

std::vector<size_t> FaultSweep::points() const {
  // The layer's check of the schema changes no row: a failure only makes it forget what it knew.
  std::vector<size_t> candidates;
  for (size_t point = 1; point <= counted.size(); point++) {
    if (counted[point - 1] != "PRAGMA schema_version") candidates.push_back(point);
  }
  const char* all = getenv("KORVANE_SWEEP_ALL");
  if (candidates.size() <= limit || (all && strcmp(all, "1") == 0)) return candidates;
  // The opening and the ending of the unit, and an even spread between.
  const size_t edge = 4, total = candidates.size(), middle = limit - 2 * edge;
  std::vector<size_t> chosen;
  for (size_t k = 0; k < edge; k++) chosen.push_back(candidates[k]);
  // With 100 candidates and a limit of 20, middle is 12 and the step 93/13: indexes 10, 17 and so
  // on up to 88, between the edges 0-3 and 96-99.
  for (size_t k = 1; k <= middle; k++) chosen.push_back(candidates[edge - 1 + (k * (total - 2 * edge + 1)) / (middle + 1)]);
  for (size_t k = total - edge; k < total; k++) chosen.push_back(candidates[k]);
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

FaultSweep::Result FaultSweep::run(const Steps& steps) {
  Result result;
  unitsOnly = steps.unitsOnly;
  const auto stateOf = [&steps]() { return steps.state ? steps.state() : std::string(); };

  steps.prepare();
  target = 0;
  counting = true;
  counted.clear();
  watch(true);
  // Runs after prepare(), whose statements thus get no number.
  const bool cleanSaved = steps.save();
  watch(false);
  counting = false;
  EXPECT_TRUE(cleanSaved) << "the save without a fault failed";
  if (!cleanSaved) return result;
  const Rows clean = rows();
  result.clean = clean;
  const std::string cleanState = stateOf();
  result.statements = counted.size();

  for (size_t point : points()) {
    restore();
    steps.prepare();
    const Rows before = rows();
    const std::string stateBefore = stateOf();
    target = point;
    watch(true);
    const bool saved = steps.save();
    const bool hit = fired;
    target = 0;
    watch(false);
    result.points++;
    if (!hit) {
      // The statement ended before the engine asked for progress: nothing failed.
      EXPECT_TRUE(saved) << "point " << point << " (" << counted[point - 1] << "): nothing failed, yet the save failed";
      continue;
    }
    result.fired++;
    const std::string where = "failing point " + std::to_string(point) + " of " + std::to_string(counted.size()) + " (" +
                              counted[point - 1] + ")";
    EXPECT_FALSE(saved) << where << ": the save answered success";
    EXPECT_TRUE(sqlite3_get_autocommit(connection)) << where << ": a transaction is left open";
    const Rows after = rows();
    EXPECT_TRUE(after == before) << where << " left a trace:\n" << difference(before, after);
    EXPECT_EQ(stateBefore, stateOf()) << where << ": the object changed";
    // A retry means something only from an untouched start, so it is skipped after a false success
    // or a trace.
    if (saved || after != before) continue;

    // Neither restored nor prepared again: the same object must save after its failure. The rows
    // are compared exactly, so the steps have to write the same values in every run.
    const bool retried = steps.save();
    EXPECT_TRUE(retried) << where << ": the retry failed";
    const Rows again = rows();
    EXPECT_TRUE(again == clean) << where << ": the retry differs from the clean run:\n" << difference(clean, again);
    EXPECT_EQ(cleanState, stateOf()) << where << ": the retried object differs from the clean run's";
  }
  // Checks the database as the last point left it, before restore() overwrites it.
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr);
  EXPECT_TRUE(check && sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok");
  sqlite3_finalize(check);
  restore();
  printf("fault sweep: %zu statements, %zu points failed, %zu of them ended a statement\n", result.statements,
         result.points, result.fired);
  return result;
}

}
