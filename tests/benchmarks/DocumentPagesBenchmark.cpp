// The "Bizonylatok" pages over 100,000 documents of one line each: a
// product on 10,000 (and another on 1,000) of them, a partner buying 10,000
// (and another 1,000); the page's fill with its status line against the
// same query into a loader that keeps nothing.

#include "BenchmarkSupport.h"
#include "DocumentsPage.h"
#include "PartnerInvoices.h"
#include "ProductInvoices.h"
#include "Statement.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using KorvaneBenchmark::KeepsNothing;
using KorvaneBenchmark::noDisplay;

const int DOCUMENTS = 100000;

// Product 1 and partner 5 on every tenth document, product 2 and partner 6
// on every hundredth; half of the documents in EUR.
struct Books {
  // Must stay a member that is ready before the constructor body, which takes its database from
  // screen.app. The pages are later built in its window.
  KorvaneBenchmark::Screen screen{1000, 600};

  Books() {
    TobrelDatabase* db = screen.app->getDB();
    KorvaneBenchmark::prepare(db);
    char sql[2048];
    // Partners 5 and 6 and products 1 and 2 are kept apart from the filler rows: the others get
    // partners 7 to 56 and products 3 to 502. Document 20 has partner 5 and product 1, document
    // 105 partner 6 and product 2, document 23 partner 30 and product 26.
    snprintf(sql, sizeof sql,
             "with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_invoice (t_invoice_id, reference, t_invoicestatus_1, year, t_currency_1, created, toname, "
             "sumnetto, sum, t_partner_1, t_partner_2) select i, 'SZ-' || i, 151, 2024, 1 + i %% 2, '2024-03-01', "
             "'Vevő ' || i, i, i * 1.27, 1, case when i %% 10 = 0 then 5 when i %% 100 = 5 then 6 else 7 + i %% 50 end "
             "from n;"
             "insert into t_invoiceitem (t_invoice_1, t_product_1, productname) select t_invoice_id, "
             "case when t_invoice_id %% 10 = 0 then 1 when t_invoice_id %% 100 = 5 then 2 else 3 + t_invoice_id %% 500 end, "
             "'Termék' from t_invoice;",
             DOCUMENTS);
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // The second insert selects from the invoices that the first has just stored, so the order of
    // the two statements matters.
    db->execute(nullptr, sql, true);
    transaction->commit();
  }
};

Books& books() {
  static Books shared;
  return shared;
}

// What differs between the two pages: the query, and the positions handed to fill and showStatus.
// On the partner page each position is one lower than on the product page.
struct Page {
  FX::FXString sql;
  int statusColumn;
  int currencyCell;
  int grossCell;
};

Page pageOf(const benchmark::State& state) {
  // Any non-zero first argument selects the partner page.
  if (state.range(0)) return {Korvane::Plugin::PartnerInvoices::documentsQuery(), 6, 4, 3};
  return {Korvane::Plugin::ProductInvoices::documentsQuery("product"), 7, 5, 4};
}

// Argument 0: the product page, 1 the partner page; argument 1: the record.
void BM_DocumentsPage(benchmark::State& state) {
  if (noDisplay(state)) return;
  Books& shared = books();
  const Page page = pageOf(state);
  const Korvane::Plugin::DocumentsPage::Column columns[] = {{"Sorszám", 55}, {"Vevő", 50}, {"Kiállítás dátuma", 20},
                                                            {"Netto", 30},   {"Brutto", 30}, {"Pénznem", 35}};
  const int columnCount = state.range(0) ? 5 : 6;
  int rows = 0;
  for (auto _ : state) {
    // The whole page is made anew in each iteration, and both building and deleting it are
    // measured.
    FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(shared.screen.window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    Korvane::Plugin::DocumentsPage::Widgets widgets = Korvane::Plugin::DocumentsPage::build(
        frame, nullptr, 1, "BenchmarkInvoiceList", columns, columnCount, "korvane");
    // The order is fixed: the widgets are built, then created, then filled, and the status line
    // comes last because it is given cell positions of the loaded rows.
    frame->create();
    Korvane::Plugin::DocumentsPage::fill(widgets, shared.screen.app, page.sql, int(state.range(1)), page.statusColumn);
    Korvane::Plugin::DocumentsPage::showStatus(widgets, page.currencyCell, page.grossCell, "korvane");
    // Read before the frame is deleted, because the list was built inside it.
    rows = widgets.list->getNumItems();
    delete frame;
  }
  state.counters["rows"] = rows;
}
// The records with 10,000 documents are product 1 and partner 5, those with 1,000 are product 2
// and partner 6.
BENCHMARK(BM_DocumentsPage)->Args({0, 1})->Args({0, 2})->Args({1, 5})->Args({1, 6})->Unit(benchmark::kMillisecond);

void BM_DocumentsQueryIntoNothing(benchmark::State& state) {
  if (noDisplay(state)) return;
  Books& shared = books();
  const Page page = pageOf(state);
  for (auto _ : state) {
    // The statement is constructed, bound and executed in each iteration with the same query and
    // record as the page, so the difference to BM_DocumentsPage is the cost of the widgets and
    // their rows.
    KeepsNothing nothing;
    Statement query(shared.screen.app->getDB(), page.sql);
    query.setInt("id", int(state.range(1)));
    query.execute(&nothing, true);
  }
}
BENCHMARK(BM_DocumentsQueryIntoNothing)->Args({0, 1})->Args({0, 2})->Args({1, 5})->Args({1, 6})->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
