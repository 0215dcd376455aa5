// The database list view against its query: the bare query of the partner
// rows into a loader that keeps nothing, the list's fill (its closing sort
// timed apart), re-sorts by a text and by a numeric column, and the
// statistics over the list. KORVANE_BENCH_LIST_ROWS sets the larger row
// count (default 100,000); each runs with half of it too, so that the sort's
// growth shows. A list of 5,000 and one of 10,000 rows print to PDF (on the
// display that DISPLAY names).

#include "BenchmarkSupport.h"
#include "DBIconList.h"
#include "DataBaseValueLoader.h"
#include "Document.h"
#include "ListPrinting.h"
#include "ListStatistics.h"
#include "Tobrel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// Ends open so that query() can append the highest id, which equals the row count as ids run from
// 1. The id comes first; the other six columns follow the order of the headers in newList().
const char* const QUERY =
    "select t_partner_id, name, city, zip, taxnr, comment, t_partner_id * 1.5 from t_partner where t_partner_id <= ";

// A setting that is missing, not a number or below 2 gives 100,000. The floor of 2 keeps the
// halved count in rowCounts() at 1 or more.
int largest() {
  const char* rows = getenv("KORVANE_BENCH_LIST_ROWS");
  return rows && atoi(rows) > 1 ? atoi(rows) : 100000;
}

// A steady clock does not jump when the system time is set, so differences between two readings
// cannot turn negative.
typedef std::chrono::steady_clock Clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class NullLoader : public DataBaseValueLoader {
public:
  int processValue(int, const char*, const char*) override { return 0; }
};

// One application, one database of the largest row count and one list per row count.
struct Bench {
  std::string folder;
  Korvane::Tobrel app;
  std::unique_ptr<TobrelDatabaseSQLLite> db;
  FX::FXMainWindow* window = nullptr;
  std::map<int, DBIconList*> lists;

  Bench() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer;
    // pattern then holds the real path.
    folder = mkdtemp(&pattern[0]) ? pattern : "";
    db.reset(new TobrelDatabaseSQLLite(&app, (folder + "/Korvane.db").c_str()));
    db->init();
    for (const std::string& script : KorvaneBenchmark::upgradeScripts()) {
      db->execute(nullptr, KorvaneBenchmark::readAll(script).c_str(), true);
    }
    const std::string rows = std::to_string(largest());
    // The recursive query counts from 1 to the row count. Multiplying by 7919, a prime, scatters
    // the name numbers so that id order is not name order, and they stay distinct unless the row
    // count is a multiple of 7919. With 100,000 rows, row 1 becomes "lÖ Partner 7919", "Város 1",
    // zip 1037, "00000001-1-41" and EUR. The two-letter prefix starts at 1 to 13 of 14 letters, so
    // it is never cut short.
    db->execute(nullptr,
                ("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + rows +
                 ") insert into t_partner (t_partner_id, name, city, zip, taxnr, comment) select i, "
                 "substr('CsCuÁrAlÖzZsEg', 1 + (i * 7) % 13, 2) || ' Partner ' || ((i * 7919) % " + rows +
                 "), 'Város ' || (i % 300), 1000 + (i * 37) % 9000, printf('%08d-1-41', i), "
                 "case i % 3 when 0 then 'HUF' when 1 then 'EUR' else 'USD' end from n;")
                    .c_str(),
                true);
    window = new FX::FXMainWindow(&app, "bench");
  }

  // The window goes first, taking the cached lists with it as its child widgets, while app, a
  // member, still exists. The database is closed before its folder is removed.
  ~Bench() {
    delete window;
    db.reset();
    std::filesystem::remove_all(folder);
  }

  // Header positions count from 0 and other code relies on them: the re-sorts use 1 and 5, the
  // statistics 4 and 5. Moving a header means changing those numbers and QUERY too.
  DBIconList* newList() {
    DBIconList* list = new DBIconList("Bench", window, nullptr, 0, FX::ICONLIST_DETAILED, 0, 0, 0, 0, 2, 2, 2, 2,
                                      zapDBIconListDataItem);
    list->addHeader("Név", nullptr, 200, DBIconList::TEXT);
    list->addHeader("Város", nullptr, 100, DBIconList::TEXT);
    list->addHeader("Irányítószám", nullptr, 60, DBIconList::NUMERIC);
    list->addHeader("Adószám", nullptr, 100, DBIconList::TEXT);
    list->addHeader("Pénznem", nullptr, 40, DBIconList::TEXT);
    list->addHeader("Összeg", nullptr, 80, DBIconList::NUMERIC);
    return list;
  }

  std::string query(int rows) const { return QUERY + std::to_string(rows); }

  // Connects to the display once; fonts need it.
  bool display() {
    // The static runs the attempt once and keeps its result, so a failed connection is not retried
    // either.
    static const bool connected = [this]() {
      if (!getenv("DISPLAY")) return false;
      // The arguments are static because FOX holds on to them after init returns.
      static int argc = 1;
      static char name[] = "bench";
      static char* argv[] = {name, nullptr};
      // The qualified name calls FOX's own init even if Tobrel overrides it.
      app.FX::FXApp::init(argc, argv);
      app.create();
      return true;
    }();
    return connected;
  }

  // A list of that many rows, filled once.
  DBIconList* filled(int rows) {
    // A reference into the map: an unknown row count first inserts a null pointer, and the
    // assignment below then fills that cache entry.
    DBIconList*& list = lists[rows];
    if (!list) {
      list = newList();
      // The loader's deletion at the end of this block does the closing sort, so the list is
      // returned already sorted.
      std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
      db->execute(loader.get(), query(rows).c_str(), true);
    }
    return list;
  }
};

Bench& bench() {
  static Bench instance;
  return instance;
}

// With the default setting the runs have 50,000 and 100,000 rows.
void rowCounts(benchmark::internal::Benchmark* b) {
  b->Arg(largest() / 2)->Arg(largest())->Unit(benchmark::kMillisecond);
}

void BM_Query(benchmark::State& state) {
  Bench& b = bench();
  const std::string sql = b.query(int(state.range(0)));
  for (auto _ : state) {
    NullLoader loader;
    b.db->execute(&loader, sql.c_str(), true);
  }
}
BENCHMARK(BM_Query)->Apply(rowCounts);

// Timed: the fill without its closing sort; the sort and a bare query of the
// same rows are counters.
void BM_Fill(benchmark::State& state) {
  Bench& b = bench();
  const std::string sql = b.query(int(state.range(0)));
  double query = 0, sort = 0, fill = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    // The bare query runs in the same iteration as the fill, so both totals cover the same number
    // of runs over the same rows.
    NullLoader bare;
    b.db->execute(&bare, sql.c_str(), true);
    query += since(start);
    std::unique_ptr<DBIconList> list(b.newList());
    // The clock restarts here to leave the making of the list and its headers out of the fill.
    start = Clock::now();
    DBIconList::IconListLoader* loader = list->getLoader();
    b.db->execute(loader, sql.c_str(), true);
    const double filling = since(start);
    fill += filling;
    start = Clock::now();
    // Deleting the loader triggers the sort, which is why it is a plain pointer deleted under its
    // own clock.
    delete loader;
    sort += since(start);
    // UseManualTime() needs this in each iteration; only the fill counts as the benchmark's time.
    state.SetIterationTime(filling);
  }
  const double n = double(state.iterations());
  state.counters["query_s"] = query / n;
  state.counters["sort_s"] = sort / n;
  // A ratio of the two totals: 3 means that filling took three times as long as the bare query.
  // The sort is not in it.
  state.counters["fill_per_query"] = fill / query;
}
BENCHMARK(BM_Fill)->Apply(rowCounts)->UseManualTime();

void resort(benchmark::State& state, int column) {
  DBIconList* list = bench().filled(int(state.range(0)));
  for (auto _ : state) {
    // Sends the message of a changed header, with the column number packed into the pointer
    // argument. The list is shared, so the order left here is what later benchmarks of the same
    // row count start from.
    list->handle(list, FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE),
                 reinterpret_cast<void*>(FX::FXival(column)));
  }
}

// Column 1 has at most 300 different cities, so this sort meets many equal keys; the amounts in
// column 5 are all different.
void BM_ResortByText(benchmark::State& state) { resort(state, 1); }
BENCHMARK(BM_ResortByText)->Apply(rowCounts);

void BM_ResortByNumber(benchmark::State& state) { resort(state, 5); }
BENCHMARK(BM_ResortByNumber)->Apply(rowCounts);

void BM_Statistics(benchmark::State& state) {
  DBIconList* list = bench().filled(int(state.range(0)));
  // Selects rows 0, 3, 6 and so on before the timed loop, so that the totals of the selection
  // cover about a third of the list.
  for (FX::FXint i = 0; i < list->getNumItems(); i += 3) list->selectItem(i);
  for (auto _ : state) {
    int all = 0, selected = 0;
    FX::FXString allText, selectedText;
    // Columns 4 and 5 hold the currency and the amount. The results start afresh in each
    // iteration, so nothing adds up across runs.
    Korvane::Helper::getStatistics(list, Korvane::Helper::ColumnListStatisticsHelper(4, 5), &all, &allText,
                                   &selected, &selectedText, "HUF");
    benchmark::DoNotOptimize(all);
  }
}
BENCHMARK(BM_Statistics)->Apply(rowCounts);

void BM_PrintPDF(benchmark::State& state) {
  Bench& b = bench();
  if (!b.display()) {
    state.SkipWithError("no display");
    return;
  }
  DBIconList* list = b.filled(int(state.range(0)));
  FX::FXFont title(&b.app, "DejaVu Sans", 8, FX::FXFont::Bold);
  FX::FXFont content(&b.app, "DejaVu Sans", 8);
  title.create();
  content.create();
  const std::string file = b.folder + "/lista.pdf";
  for (auto _ : state) {
    // Layout and printing are both timed. Each iteration writes the same file, which goes away
    // with the folder.
    std::unique_ptr<Printing::Document> document(
        ListPrinting::layout(list, 0b111111, &title, &content, ListPrinting::PageSetUp()));
    FXExt::FXDCPrint::PrinterDevice device = ListPrinting::device(("file:" + file).c_str(), false);
    Printing::CopyData::release(document->print(device));
    state.counters["pages"] = document->getNumberOfPages();
  }
}
BENCHMARK(BM_PrintPDF)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
