// A search combo over the catalogue loader on 100,000 products: loads that
// match 1,000 and 10,000 rows, against the same query into a loader that
// keeps nothing.

#include "BenchmarkSupport.h"
#include "DataBaseValueLoader.h"
#include "FXSmartCombo.h"
#include "PSSItemLoader.h"
#include "Statement.h"

#include <benchmark/benchmark.h>

namespace {

// 100,000 products: every tenth is "gyakori" (10,000), every hundredth also "ritka" (1,000).
struct Catalogue {
  // Declared before the database because its path is used to open it; destruction runs the other
  // way, so the database goes before its folder.
  KorvaneBenchmark::ScratchFolder folder;
  std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneBenchmark::openPreparedDatabase(folder.path + "/Korvane.db");

  Catalogue() {
    // The hundredth case is tested first, since a multiple of 100 is also one of 10: product 100
    // becomes "Cikk 100 ritka gyakori", product 110 "Cikk 110 gyakori", product 111 plain "Cikk
    // 111".
    db->execute(nullptr,
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                "insert into t_product (t_product_id, active, name, description, vtsz, barcode, t_measure_1, "
                "t_vatrate_1, price, t_currency_1) select i, 1, 'Cikk ' || i || "
                "(case when i % 100 = 0 then ' ritka gyakori' when i % 10 = 0 then ' gyakori' else '' end), "
                "'raktár ' || (i % 7), '7318', 'B' || i, 9, 15, i % 1000, 1 from n;",
                true);
  }
};

// Must agree with the words the catalogue puts in the names; a count other than 1,000 gets the
// 10,000-row word.
const char* filterFor(int64_t rows) { return rows == 1000 ? "ritka" : "gyakori"; }

class Discarding : public DataBaseValueLoader {
public:
  long cells = 0;
  // Counting the cells gives the benchmark a result to hand to DoNotOptimize.
  int processValue(int, const char*, const char*) override {
    cells++;
    return 0;
  }
};

void BM_SearchComboLoad(benchmark::State& state) {
  if (!getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  Catalogue catalogue;
  KorvaneBenchmark::Screen screen;
  Korvane::PSSItemLoader loader(catalogue.db.get(), -1);
  FXExt::FXSmartCombo* combo = new FXExt::FXSmartCombo(screen.window, &loader);
  combo->create();
  combo->setText(filterFor(state.range(0)));
  for (auto _ : state) {
    // A load of another size would make the timing incomparable, so a count that differs from the
    // argument is reported as an error.
    if (combo->loadItems(false) != state.range(0)) state.SkipWithError("unexpected row count");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchComboLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SameQueryKeepingNothing(benchmark::State& state) {
  Catalogue catalogue;
  for (auto _ : state) {
    Statement statement(catalogue.db.get(), Korvane::PSSItemLoader::query());
    statement.setLike("filter", filterFor(state.range(0)));
    // The word is bound for the barcode as well, but barcodes here are "B" and a number, so the
    // matches come from the names. The suite id of -1 is the value the combo's loader is built
    // with.
    statement.setString("barcode", filterFor(state.range(0)));
    statement.setInt("suiteId", -1);
    Discarding rows;
    statement.execute(&rows, true);
    benchmark::DoNotOptimize(rows.cells);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SameQueryKeepingNothing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
