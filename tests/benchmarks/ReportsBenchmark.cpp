// The base reports' costs over 20,000 documents with 100,000 lines in HUF
// and EUR: opening a report (statement, fill, totals) against the same
// statement run into a loader that keeps nothing, the list's closing sort
// alone, and one click's totals against a plain loop summing the same two
// columns' texts as decimals.

#include "BenchmarkSupport.h"
#include "DBIconList.h"
#include "FXDecimal.h"
#include "InvoiceReportContext.h"
#include "ItemReportContext.h"
#include "ReportContainer.h"
#include "ReportModule.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <benchmark/benchmark.h>

namespace {

using KorvaneBenchmark::noDisplay;
using KorvaneBenchmark::Screen;

const int DOCUMENTS = 20000;
const int LINES = 5;

// The program over a company database of the report's documents, with the
// base reports' container and one window for their widgets.
struct Books {
  Screen screen{1200, 700};
  std::unique_ptr<Korvane::Plugin::BaseReports::ReportContainer> container;

  Books() {
    TobrelDatabase* db = screen.app->getDB();
    KorvaneBenchmark::prepare(db);
    char sql[2048];
    snprintf(sql, sizeof sql,
             "drop trigger TR_INV_REF_INS; with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_invoice (t_invoice_id, year, serialnumber, reference, t_invoicestatus_1, fromname, toname, "
             "created, deadline, compilance, sumnetto, sum, t_currency_1, t_payment_1) select i, 2024, i, "
             "printf('2024/%%06d', i), case i %% 4 when 0 then 151 when 1 then 351 when 2 then 251 else 451 end, "
             "'Saját Kft.', 'Vevő ' || (i %% 500), date('2024-01-01', '+' || (i %% 300) || ' days'), "
             "date('2024-01-09', '+' || (i %% 300) || ' days'), date('2024-01-01', '+' || (i %% 300) || ' days'), "
             "500, 635, 1 + i %% 2, 2 + i %% 2 from n;"
             "with recursive k(j) as (select 0 union all select j + 1 from k where j < %d) "
             "insert into t_invoiceitem (t_invoice_1, productname, quantity, t_measurement_1, value, grossvalue) "
             "select t_invoice_id, 'Termék ' || ((t_invoice_id + j * 37) %% 400), 1 + j, 9, 100, 127 from t_invoice, k;",
             DOCUMENTS, LINES - 1);
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, sql, true);
    transaction->commit();
    container.reset(new Korvane::Plugin::BaseReports::ReportContainer(screen.app));
    container->init();
  }
};

Books& books() {
  static Books shared;
  return shared;
}

// One report's window parts: the filter area, the list area and its list.
struct OpenReport {
  FX::FXVerticalFrame* frame;
  DBIconList* list;
  std::unique_ptr<Korvane::Plugin::ReportContext> context;

  explicit OpenReport(int module) {
    Books& b = books();
    frame = new FX::FXVerticalFrame(b.screen.window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    FX::FXVerticalFrame* filters = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X);
    FX::FXVerticalFrame* content = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    list = new DBIconList("BenchReport", content, nullptr, 0, FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT |
                          FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, zapDBIconListDataItem);
    auto* report = static_cast<Korvane::Plugin::ReportPlugin*>(b.container->modules[module]);
    context.reset(report->getContext());
    context->createGUI(filters, content, list);
    frame->create();
    b.screen.window->layout();
  }
  ~OpenReport() {
    context.reset();
    delete frame;
  }
  void open() {
    std::unique_ptr<Statement> statement(context->getStatement());
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    statement->execute(loader.get(), true);
    loader.reset();
    context->refreshStat();
  }
};

void BM_OpenReport(benchmark::State& state) {
  if (noDisplay(state)) return;
  OpenReport report(int(state.range(0)));
  for (auto _ : state) report.open();
  state.counters["rows"] = report.list->getNumItems();
}
BENCHMARK(BM_OpenReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The closing sort alone: the list sorted the other way round, all rows moving.
void BM_ReportSort(benchmark::State& state) {
  if (noDisplay(state)) return;
  OpenReport report(int(state.range(0)));
  report.open();
  for (auto _ : state) {
    report.list->handle(report.list->getHeader(), FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE),
                        reinterpret_cast<void*>(FX::FXival(0)));
  }
  state.counters["rows"] = report.list->getNumItems();
}
BENCHMARK(BM_ReportSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareReportQuery(benchmark::State& state) {
  if (noDisplay(state)) return;
  OpenReport report(int(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<Statement> statement(report.context->getStatement());
    DataBaseValueLoader nothing;
    statement->execute(&nothing, true);
    benchmark::DoNotOptimize(nothing.getNumRows());
  }
}
BENCHMARK(BM_BareReportQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One click: every tenth row selected, the totals recounted.
void BM_ClickTotals(benchmark::State& state) {
  if (noDisplay(state)) return;
  OpenReport report(int(state.range(0)));
  report.open();
  for (FX::FXint i = 0; i < report.list->getNumItems(); i += 10) report.list->selectItem(i);
  for (auto _ : state) report.context->refreshStat();
}
BENCHMARK(BM_ClickTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same two columns (gross value and currency of the item report,
// gross total and currency of the header report) summed in a plain loop.
void BM_PlainColumnSum(benchmark::State& state) {
  if (noDisplay(state)) return;
  OpenReport report(int(state.range(0)));
  report.open();
  const int amount = state.range(0) == 0 ? 4 : 6;
  for (auto _ : state) {
    FXExt::FXDecimal huf(0, 0, 4), other(0, 0, 4);
    for (FX::FXint i = 0; i < report.list->getNumItems(); i++) {
      const FX::FXString row = report.list->getItemText(i);
      const FX::FXString value = row.section('\t', amount);
      if (row.section('\t', amount == 4 ? 5 : 9) == "HUF") huf = huf + FXExt::FXDecimal(value, 4);
      else other = other + FXExt::FXDecimal(value, 4);
    }
    benchmark::DoNotOptimize(huf);
    benchmark::DoNotOptimize(other);
  }
}
BENCHMARK(BM_PlainColumnSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
