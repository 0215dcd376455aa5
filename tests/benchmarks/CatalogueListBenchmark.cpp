// The product list's refill over 100,000 products with stock rows, purchase
// lines and two currencies, for a typed filter matching a tenth of them and
// for the empty filter, up to the sorted list with its statistics line;
// against the same query and bindings into a loader that keeps nothing.

#include "BenchmarkSupport.h"
#include "CatalogueListStore.h"
#include "CatalogueListWindows.h"
#include "DBIconList.h"
#include "IconListFilter.h"
#include "TobrelWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using KorvaneBenchmark::KeepsNothing;
using KorvaneBenchmark::noDisplay;

const int PRODUCTS = 100000;

// The program's main window over a database of PRODUCTS products, every
// tenth named "Alma", half of them in EUR, each with a stock row whose last
// intake is a purchase line; the product list open in its tabbed area.
struct Catalogue {
  KorvaneBenchmark::Screen screen{1200, 800};
  Korvane::TobrelWindow* main = nullptr;
  Korvane::ProductListWindow* list = nullptr;

  Catalogue() {
    TobrelDatabase* db = screen.app->getDB();
    KorvaneBenchmark::prepare(db);
    char sql[2048];
    snprintf(sql, sizeof sql,
             "insert into t_invoice (t_invoice_id, t_currency_1) values (1, 1), (2, 2);"
             "with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_product (t_product_id, name, active, t_measure_1, t_vatrate_1, price, minstock, inventory, "
             "t_currency_1, description) select i, (case when i %% 10 = 0 then 'Alma ' else 'Körte ' end) || i, "
             "1, 9, 15, i %% 997 + 0.5, i %% 7, 1, 1 + i %% 2, 'leírás ' || i from n;"
             "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, itemprice) select t_product_id, "
             "1 + t_product_id %% 2, price * 0.8 from t_product;"
             "insert into t_inventory (t_product_1, count, refresh, t_invoiceitem_1) select t_product_id, "
             "t_product_id %% 13, '2024-03-05', t_product_id from t_product;",
             PRODUCTS);
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, sql, true);
    transaction->commit();
    screen.window->hide();
    main = new Korvane::TobrelWindow(screen.app);
    screen.app->mainWindow = main;
    // The window tree without the start-up's dialog: the database is ready.
    main->FX::FXMainWindow::create();
    main->resize(1200, 800);
    main->show();
    list = new Korvane::ProductListWindow(main);
    list->create();
  }
  ~Catalogue() {
    screen.app->mainWindow = nullptr;
    delete main;
  }

  void type(const char* filter) {
    Korvane::IconListFilter* field = list->getFilter();
    field->handle(field->getTextField(), FXSEL(FX::SEL_FOCUSIN, Korvane::IconListFilter::ID_TEXT), nullptr);
    field->getTextField()->setText(filter);
  }
};

Catalogue& catalogue() {
  static Catalogue shared;
  return shared;
}

const char* filterOf(const benchmark::State& state) {
  return state.range(0) ? "Alma" : "";
}

void BM_ProductListRefill(benchmark::State& state) {
  if (noDisplay(state)) return;
  Catalogue& shared = catalogue();
  shared.type(filterOf(state));
  for (auto _ : state) shared.list->reload();
  state.counters["rows"] = shared.list->getList()->getNumItems();
}
BENCHMARK(BM_ProductListRefill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ProductQueryIntoNothing(benchmark::State& state) {
  if (noDisplay(state)) return;
  Catalogue& shared = catalogue();
  KeepsNothing nothing;
  for (auto _ : state)
    Korvane::CatalogueListStore::loadProducts(shared.screen.app->getDB(), filterOf(state), false, false, &nothing);
}
BENCHMARK(BM_ProductQueryIntoNothing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
