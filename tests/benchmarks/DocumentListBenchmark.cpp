// The document lists' costs: filling the open-invoices list (701) and the
// unsettled list (151) over 100,000 documents with settlements, against the
// same statement run bare through SQLite, each cell read as text.

#include "BenchmarkSupport.h"
#include "DBIconList.h"
#include "InvoiceListQueries.h"
#include "Statement.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

namespace {

using KorvaneBenchmark::noDisplay;
using KorvaneBenchmark::Screen;

// With this count there are 40,000 drafts in states 101 to 104, 60,000 issued invoices and 30,000
// settlements; the 10,000 stornos come on top of the 100,000.
const int DOCUMENTS = 100000;
const char* const TODAY = "2024.03.15";

// Four in ten documents are drafts of the open-invoices list, the others
// issued invoices; every second issued invoice is partly settled and every
// tenth has a storno.
struct Books {
  // The order of these members matters: path is built from folder and db is opened on path.
  KorvaneBenchmark::ScratchFolder folder;
  std::string path = folder.path + "/Korvane.db";
  std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneBenchmark::openPreparedDatabase(path);
  sqlite3* bare = nullptr;

  Books() {
    // snprintf cuts whatever does not fit, so a longer statement needs a larger buffer. A percent
    // sign meant for SQL is doubled, since the text is a format string.
    char sql[2048];
    // The rows bring their numbers: the numbering trigger would only slow the fixture down.
    snprintf(sql, sizeof sql,
             "drop trigger TR_INV_REF_INS; with recursive n(i) as (select 1 union all select i + 1 from n where i < %d) "
             "insert into t_invoice (t_invoice_id, year, serialnumber, reference, t_invoicestatus_1, toname, tozip, "
             "tocity, toplacename, t_placetype_2, tohousenumber, fromname, created, deadline, sumnetto, sum, "
             "t_currency_1) select i, 2024, i, printf('2024/%%06d', i), case when i %% 10 < 4 then 101 + i %% 4 "
             "else 151 end, 'Vevő ' || (i %% 500), '9000', 'Győr', 'Kossuth', 1, i %% 90, 'Saját Kft.', "
             "date('2024-01-01', '+' || (i %% 70) || ' days'), date('2024-01-09', '+' || (i %% 70) || ' days'), "
             "100 + i %% 50, 127 + i %% 50, 1 + i %% 2 from n;"
             "insert into t_settlement (date, amount, t_invoice_1) select '2024-02-01', 50, t_invoice_id from t_invoice "
             "where t_invoicestatus_1 = 151 and t_invoice_id %% 2 = 0;"
             "insert into t_invoice (year, reference, t_invoicestatus_1, toname, sum, t_currency_1, t_invoice_1) "
             "select 2024, 'S' || t_invoice_id, 152, toname, -sum, t_currency_1, t_invoice_id from t_invoice "
             "where t_invoicestatus_1 = 151 and t_invoice_id %% 10 = 5;",
             DOCUMENTS);
    // The inserts share one transaction, and its commit makes the rows visible to the second
    // connection opened below.
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, sql, true);
    transaction->commit();
    sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr);
  }
  // The body runs before the members are destroyed, so the second connection is closed before db
  // and folder go.
  ~Books() { sqlite3_close(bare); }

  // The statement's own text run on a connection of its own.
  void runBare(Statement* statement) const {
    const FX::FXString sql = statement->getStatementSQL();
    sqlite3_stmt* prepared = nullptr;
    // Preparing is part of the measured run, since runBare is called from inside the timing loops.
    sqlite3_prepare_v2(bare, sql.text(), -1, &prepared, nullptr);
    const int columns = sqlite3_column_count(prepared);
    size_t bytes = 0;
    while (sqlite3_step(prepared) == SQLITE_ROW) {
      for (int c = 0; c < columns; c++) {
        // The text is asked for before its length, because the conversion to text settles the byte
        // count. A NULL cell gives a null pointer and adds nothing.
        const unsigned char* text = sqlite3_column_text(prepared, c);
        if (text) bytes += size_t(sqlite3_column_bytes(prepared, c));
      }
    }
    sqlite3_finalize(prepared);
    // Without a use of the sum the compiler could drop the additions.
    benchmark::DoNotOptimize(bytes);
  }
};

// Built on the first call and kept until the program ends, so the benchmarks here share one filled
// database.
Books& books() {
  static Books shared;
  return shared;
}

// Headers are named "0", "1" and so on up to columns - 1. The caller deletes the list, and must do
// so while its Screen still exists.
DBIconList* makeList(Screen& screen, int columns) {
  DBIconList* list = new DBIconList("BenchList", screen.window, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL_X,
                                    0, 0, 0, 0, 0, 0, 0, 0, zapDBIconListDataItem);
  for (int c = 0; c < columns; c++) list->addHeader(FX::FXStringFormat("%d", c), nullptr, 50, DBIconList::TEXT);
  list->create();
  return list;
}

void BM_FillOpenInvoiceList(benchmark::State& state) {
  if (noDisplay(state)) return;
  // Builds the fixture before the loop, so that filling 100,000 documents does not count in the
  // first iteration.
  books();
  Screen screen;
  DBIconList* list = makeList(screen, 7);
  for (auto _ : state) {
    // A loader serves one fill; getting it and deleting it are both inside the measured time.
    DataBaseValueLoader* loader = list->getLoader();
    Korvane::InvoiceLists::loadDocuments(books().db.get(), loader, 701, Korvane::InvoiceLists::BUYER, "");
    delete loader;
  }
  // Read after the loop, so it is the number of rows the list holds after the last fill.
  state.counters["rows"] = list->getNumItems();
  delete list;
}
BENCHMARK(BM_FillOpenInvoiceList)->Unit(benchmark::kMillisecond);

void BM_BareOpenInvoiceQuery(benchmark::State& state) {
  // The statement is built once outside the loop; what repeats is the preparing and stepping in
  // runBare.
  std::unique_ptr<Statement> statement(
      Korvane::InvoiceLists::documentsStatement(books().db.get(), 701, Korvane::InvoiceLists::BUYER, ""));
  for (auto _ : state) books().runBare(statement.get());
}
BENCHMARK(BM_BareOpenInvoiceQuery)->Unit(benchmark::kMillisecond);

void BM_FillUnsettledList(benchmark::State& state) {
  if (noDisplay(state)) return;
  books();
  Screen screen;
  DBIconList* list = makeList(screen, 7);
  for (auto _ : state) {
    // The same steps as for the open-invoices list, with the fixed TODAY passed in so that the
    // result does not depend on the day of the run.
    DataBaseValueLoader* loader = list->getLoader();
    Korvane::InvoiceLists::loadUnsettled(books().db.get(), loader, 151, false, "", TODAY);
    delete loader;
  }
  state.counters["rows"] = list->getNumItems();
  delete list;
}
BENCHMARK(BM_FillUnsettledList)->Unit(benchmark::kMillisecond);

void BM_BareUnsettledQuery(benchmark::State& state) {
  std::unique_ptr<Statement> statement(
      Korvane::InvoiceLists::unsettledStatement(books().db.get(), 151, false, "", TODAY));
  // books() returns the existing object here, as building the statement has already created it.
  for (auto _ : state) books().runBare(statement.get());
}
BENCHMARK(BM_BareUnsettledQuery)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
