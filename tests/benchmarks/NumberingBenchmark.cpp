// Cost of numbering issued documents through the database triggers, at the
// start and at the end of a year of 20,000 documents, against the same rows
// written without numbering.

#include "BenchmarkSupport.h"
#include "DBTransaction.h"
#include "TobrelDatabaseSQLLite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace KorvaneBenchmark;

// Must stay a multiple of batch, or write() would go past it and the check on distinct references
// would fail. 20,000 in batches of 1,000 gives 20 timings.
const int documents = 20000;
const int batch = 1000;

// Seconds spent on each batch of documents, written in one transaction per batch.
std::vector<double> write(TobrelDatabase* db, bool numbered) {
  std::vector<double> seconds;
  for (int first = 1; first <= documents; first += batch) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    // Ids run on across batches: the second batch writes 1001 to 2000.
    for (int id = first; id < first + batch; id++) {
      std::string row = std::to_string(id);
      // Numbered rows leave out serialnumber and reference for the triggers to fill. Plain rows
      // bring both along, such as 42 and '2015/000042', and have a different status.
      std::string sql = numbered
        ? "insert into t_invoice (t_invoice_id, year, t_invoicestatus_1, sum) values (" + row + ", 2015, 151, 1000);"
        : "insert into t_invoice (t_invoice_id, year, t_invoicestatus_1, sum, serialnumber, reference) values (" + row + ", 2015, 101, 1000, " + row +
            ", '2015/' || lpad(" + row + ", 6, '0'));";
      db->execute(nullptr, sql.c_str(), true);
    }
    // The commit is inside the measured time, so each batch carries the cost of its own
    // transaction.
    transaction->commit();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return seconds;
}

void NumberingAYearOfDocuments(benchmark::State& state) {
  ScratchFolder folder;
  if (folder.path.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<TobrelDatabaseSQLLite> numbered = openPreparedDatabase(folder.path + "/numbered.db");
    std::unique_ptr<TobrelDatabaseSQLLite> plain = openPreparedDatabase(folder.path + "/plain.db");
    std::vector<double> withTriggers = write(numbered.get(), true);
    std::vector<double> withoutTriggers = write(plain.get(), false);
    // A reference given twice lowers the distinct count, and a null one is not counted, so either
    // stops the run before figures are reported.
    if (numbered->queryInt("select count(distinct reference) from t_invoice", true, 0) != documents) {
      state.SkipWithError("the documents were not numbered one by one");
      return;
    }
    double plainTotal = 0;
    for (double s : withoutTriggers) plainTotal += s;
    // Turns the seconds of a batch into microseconds per document: 0.05 s for 1,000 documents is
    // 50.
    const double perDocument = 1e6 / batch;
    state.counters["first1000_us_per_doc"] = withTriggers.front() * perDocument;
    state.counters["last1000_us_per_doc"] = withTriggers.back() * perDocument;
    // Near 1 when numbering costs the same however many documents the year already holds.
    state.counters["last_over_first"] = withTriggers.back() / withTriggers.front();
    state.counters["plain_us_per_doc"] = plainTotal * 1e6 / documents;
    // Sets the last numbered batch against the plain average over all 20 batches.
    state.counters["last1000_over_plain"] = withTriggers.back() * perDocument / (plainTotal * 1e6 / documents);
  }
}

}

// One iteration already writes 40,000 documents, and the counters describe that single pass.
BENCHMARK(NumberingAYearOfDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
