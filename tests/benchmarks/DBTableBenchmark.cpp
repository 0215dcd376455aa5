// The editable table's costs: filling it from a query of mixed rows against
// the same query into a loader that keeps nothing, and the change test with
// the save of 2,000 edited rows in one transaction against the same UPDATEs
// in plain SQL.

#include "BenchmarkSupport.h"
#include "ComboLoader.h"
#include "DBTable.h"
#include "Statement.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using KorvaneBenchmark::KeepsNothing;
using KorvaneBenchmark::noDisplay;
using KorvaneBenchmark::Screen;

// Every (MOST / EDITED)th row is edited, here every tenth, so EDITED has to divide MOST for
// exactly that many rows to change.
const int EDITED = 2000;
const int MOST = 20000;
// Used as a snprintf format with the row limit as its one argument, so a literal percent sign
// would have to be doubled. The five columns after id are the table's columns 0 to 4.
const char* QUERY = "select id, name, flag, t_currency_1, memo, amount from t_bench where id <= %d order by id";

// A company database holding MOST rows of every cell kind but the
// search-combo and date ones, and the currencies' choice list.
struct Rows {
  // Declared before db, which needs its path; members are destroyed in reverse, so the connection
  // goes before its folder is removed.
  KorvaneBenchmark::ScratchFolder folder;
  std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneBenchmark::openPreparedDatabase(folder.path + "/Korvane.db");
  FX::FXString currencies;

  Rows() {
    char sql[512];
    // Row 3, for example, gets flag 1, currency 1 + 3 % 3 = 1 and amount 4.5.
    snprintf(sql, sizeof sql,
             "create table t_bench (id integer primary key, name text, flag integer, t_currency_1 integer, memo text, "
             "amount double); with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_bench select i, 'Tétel ' || i, i %% 2, 1 + i %% 3, 'megjegyzés ' || i, i * 1.5 from n;",
             MOST);
    db->execute(nullptr, sql, true);
    Korvane::ComboLoader loader;
    db->execute(&loader, "select t_currency_id, name from t_currency", true);
    currencies = loader.choices;
  }
  std::string query(int rows) const {
    char sql[256];
    snprintf(sql, sizeof sql, QUERY, rows);
    return sql;
  }
};

// Built at the first call and shared by the benchmarks of this program, so names written by the
// saving benchmarks stay in the table for whatever runs later.
Rows& rows() {
  static Rows shared;
  return shared;
}

// An empty table set up to match QUERY without its id: column 1 is the flag, column 2 the currency
// with its choices, column 4 the amount, which is read-only.
Korvane::DBTable* makeTable(Screen& screen) {
  Korvane::DBTable* table = new Korvane::DBTable(screen.window, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  table->setTableSize(0, 5);
  table->setColumnType(1, Korvane::DBTable::CHECKBOX);
  table->setColumnValues(2, rows().currencies, true);
  table->setColumnReadOnly(4, 1);
  table->create();
  return table;
}

// The loader from getLoader belongs to the caller and is deleted once the query has run.
void fill(Korvane::DBTable* table, int count) {
  DataBaseValueLoader* loader = table->getLoader();
  rows().db->execute(loader, rows().query(count).c_str(), true);
  delete loader;
}

// Writes the four edited columns of t_bench.
class BenchPersister : public Korvane::DBTablePersister {
public:
  explicit BenchPersister(TobrelDatabase* db) : db(db) {}
  // The keys read here are the names that getColName gives. The id fills the %id of the condition,
  // and a result of 0 from execute counts as saved.
  bool updateItem(int id, Korvane::ValueMap values) override {
    UpdateStatement statement(db, "t_bench", "id=%id");
    statement.setString("name", values["name"]);
    statement.setInt("flag", values["flag"]);
    statement.setInt("t_currency_1", values["t_currency_1"]);
    statement.setString("memo", values["memo"]);
    statement.setInt("id", id);
    return statement.execute(nullptr, true) == 0;
  }
  // Counts columns as QUERY does, with id at 0, so name is 1 here but 0 in setItemText. The
  // amount, column 5, has an empty name, and updateItem does not write it.
  FX::FXString getColName(int column) override {
    static const char* names[] = {"", "name", "flag", "t_currency_1", "memo", ""};
    return column >= 1 && column <= 5 ? names[column] : "";
  }

private:
  TobrelDatabase* db;
};

void BM_TableFill(benchmark::State& state) {
  if (noDisplay(state)) return;
  Screen screen;
  for (auto _ : state) {
    // Each iteration fills a new, empty table; making and deleting it are kept out of the time.
    // The first makeTable may also build the shared rows, which the pause hides too.
    state.PauseTiming();
    Korvane::DBTable* table = makeTable(screen);
    state.ResumeTiming();
    fill(table, int(state.range(0)));
    state.PauseTiming();
    delete table;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableFill)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_QueryIntoNothing(benchmark::State& state) {
  const std::string sql = rows().query(int(state.range(0)));
  for (auto _ : state) {
    KeepsNothing loader;
    rows().db->execute(&loader, sql.c_str(), true);
  }
}
BENCHMARK(BM_QueryIntoNothing)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ChangedAndSaveOfEditedRows(benchmark::State& state) {
  if (noDisplay(state)) return;
  Screen screen;
  Korvane::DBTable* table = makeTable(screen);
  fill(table, MOST);
  // Rows 0, 10, 20 and so on hold the ids 1, 11, 21, as the query sorts by id; these are the same
  // records that the plain UPDATEs below change.
  for (int row = 0; row < MOST; row += MOST / EDITED) table->setItemText(row, 0, "Átírt tétel");
  BenchPersister persister(rows().db.get());
  for (auto _ : state) {
    // The change test is timed together with the save and its commit.
    bool changed = table->changed();
    std::unique_ptr<DBTransaction> transaction(rows().db->tx(""));
    bool saved = table->saveToDB(&persister);
    transaction->commit();
    benchmark::DoNotOptimize(changed && saved);
  }
}
BENCHMARK(BM_ChangedAndSaveOfEditedRows)->Unit(benchmark::kMillisecond);

void BM_PlainUpdatesOfEditedRows(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<DBTransaction> transaction(rows().db->tx(""));
    for (int id = 1; id <= MOST; id += MOST / EDITED) {
      char sql[256];
      // Flag, currency and memo get the values they were filled with, as in the table's save,
      // where only the name was edited: id 11 keeps flag 1 and currency 3.
      snprintf(sql, sizeof sql,
               "update t_bench set name='Átírt tétel', flag=%d, t_currency_1=%d, memo='megjegyzés %d' where id=%d;",
               id % 2, 1 + id % 3, id, id);
      rows().db->execute(nullptr, sql, true);
    }
    transaction->commit();
  }
}
BENCHMARK(BM_PlainUpdatesOfEditedRows)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
