// Cost of calculating a document of 1,000 lines over 5 VAT rates, against
// the same sums done on plain 64-bit integers (fixed decimals), and the
// growth of the calculation with the number of lines; then saving such a
// document to a company database and loading it back.

#include "BenchmarkSupport.h"
#include "Invoice.h"
#include "TobrelDatabaseSQLLite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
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

// These three arrays are read by the same index and must stay in step. The last two rates are both
// zero but have different keys.
const char* const vatKeys[5] = {"27%", "18%", "5%", "0%", "Mentes"};
const char* const vatFractions[5] = {"0.27", "0.18", "0.05", "0", "0"};
// The fractions above times 10,000, so 0.27 is 2700.
const int64_t vatRatesE4[5] = {2700, 1800, 500, 0, 0};

// Line i: unit price 10.00 + i * 0.37, quantity 1 + (i % 7) * 0.25, both in hundredths.
int64_t priceE2(int i) { return 1000 + int64_t(i) * 37; }
int64_t quantityE2(int i) { return 100 + int64_t(i % 7) * 25; }

// Adding 100 and dropping the first digit keeps a leading zero: 1105 gives "11", then 105 gives
// "05", so "11.05". Needs an amount that is not negative.
std::string fixed2(int64_t hundredths) { return std::to_string(hundredths / 100) + "." + std::to_string(100 + hundredths % 100).substr(1); }

void fill(Korvane::Invoice& document, int lines) {
  // The rates are in the document before the lines name them.
  for (int k = 0; k < 5; k++) document.vatRates.replace(vatKeys[k], FXExt::FXDecimal(vatFractions[k], 4));
  document.setRoundType(Korvane::Invoice::ROUND_INT);
  for (int i = 0; i < lines; i++) {
    // Each line is handed to the document by addInvoiceItem and is not deleted here.
    Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&document);
    line->setItemPrice(FXExt::FXDecimal(fixed2(priceE2(i)).c_str(), 4));
    line->setQuantity(FXExt::FXDecimal(fixed2(quantityE2(i)).c_str(), 4));
    line->setVATName(vatKeys[i % 5]);
    if (i % 10 == 0) line->groupName = "Csoport";
    document.addInvoiceItem(line);
  }
}

void BM_CalculateDocument(benchmark::State& state) {
  Korvane::Invoice document(0);
  fill(document, int(state.range(0)));
  for (auto _ : state) {
    // The same document is calculated again in each pass; filling it stays outside the measured
    // time.
    document.calculate();
    benchmark::DoNotOptimize(document.payable);
  }
  state.SetComplexityN(state.range(0));
  state.counters["vatRows"] = document.vatItems.no();
}
BENCHMARK(BM_CalculateDocument)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN);

// The same per-line products and per-rate sums on scaled integers: amounts
// in 10^-4, VAT in 10^-8.
void BM_PlainInt64Sums(benchmark::State& state) {
  const int lines = int(state.range(0));
  std::vector<int64_t> prices, quantities;
  std::vector<int> keys;
  for (int i = 0; i < lines; i++) {
    prices.push_back(priceE2(i));
    quantities.push_back(quantityE2(i));
    keys.push_back(i % 5);
  }
  for (auto _ : state) {
    int64_t netByRate[5] = {0, 0, 0, 0, 0};
    int64_t net = 0, vat = 0;
    for (int i = 0; i < lines; i++) {
      const int64_t value = prices[size_t(i)] * quantities[size_t(i)];
      const int64_t lineVat = value * vatRatesE4[keys[size_t(i)]];
      net += value;
      vat += lineVat;
      netByRate[keys[size_t(i)]] += value;
    }
    // The net is raised from 10^-4 to 10^-8 before the VAT is added. At 16,000 lines the gross
    // stays below 4 * 10^16, well inside 64 bits.
    const int64_t grossE8 = net * 10000 + vat;
    // Adding half a unit rounds to a whole amount: 1529575000 (15.29575) becomes 1579575000 and
    // gives 15. This works for amounts that are not negative.
    const int64_t payable = (grossE8 + 50000000) / 100000000;
    // The sums per rate are not read elsewhere, so without this the compiler could leave them out.
    benchmark::DoNotOptimize(netByRate);
    benchmark::DoNotOptimize(payable);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainInt64Sums)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN);

// A company database with the schema and upgrades in a folder of its own.
class ScratchDatabase {
public:
  // Must stay before db, whose file lies in this folder.
  ScratchFolder folder;
  std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase(folder.path + "/Korvane.db");
};

std::unique_ptr<Korvane::Invoice> newDocument(int lines) {
  std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(0));
  document->isNew = true;
  document->currency = "HUF";
  document->created = document->deadline = document->compilance = "2024.03.15";
  fill(*document, lines);
  // Calculated here, so the totals are ready before a caller stores the document.
  document->calculate();
  return document;
}

void BM_SaveDocument(benchmark::State& state) {
  ScratchDatabase scratch;
  if (!scratch.db) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    // Each pass stores a document of its own, built with the clock stopped. Its destruction at the
    // end of the pass is measured, and the database grows by one document each time.
    state.PauseTiming();
    std::unique_ptr<Korvane::Invoice> document = newDocument(int(state.range(0)));
    state.ResumeTiming();
    if (!document->store(scratch.db.get())) {
      state.SkipWithError("the document was not saved");
      return;
    }
  }
}
BENCHMARK(BM_SaveDocument)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReloadDocument(benchmark::State& state) {
  ScratchDatabase scratch;
  std::unique_ptr<Korvane::Invoice> saved = newDocument(int(state.range(0)));
  // The test of db comes first, so store() is not reached with a null database.
  if (!scratch.db || !saved->store(scratch.db.get())) {
    state.SkipWithError("no saved document");
    return;
  }
  for (auto _ : state) {
    // The id is read from the stored document, so saving has to come before this loop.
    Korvane::Invoice loaded(saved->getId());
    loaded.loadVatRates(scratch.db.get());
    loaded.loadInvoice(scratch.db.get());
    loaded.loadInvoiceItems(scratch.db.get());
    loaded.calculate();
    // Guards the measurement: a load that lost lines or changed the amount to pay ends the
    // benchmark with an error. The comparison itself is part of the measured time.
    if (loaded.items.no() != state.range(0) || loaded.payable != saved->payable) {
      state.SkipWithError("the document did not load back whole");
      return;
    }
  }
}
BENCHMARK(BM_ReloadDocument)->Arg(1000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
