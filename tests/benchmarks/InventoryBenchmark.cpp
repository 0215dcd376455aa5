// Cost of the stock hook on issuing a document: documents of 100 and 1,000
// lines of distinct stock-kept products (and a variant of suites of two such
// products each) saved through the document's save with and without the
// stock plug-in's hooks. The ratio of each pair is the hook's cost.

#include "BenchmarkSupport.h"
#include "EntityPluginProxy.h"
#include "InventoryContainer.h"
#include "InventoryTables.h"
#include "Invoice.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using namespace KorvaneBenchmark;

const int MOST_LINES = 1000;

// A started program on a company database with the stock plug-in's hooks,
// MOST_LINES stock-kept products with stock and as many suites of two of them.
class StockProgram : public CompanyProgram {
public:
  Korvane::Plugin::EntityPluginProxy* hooks = nullptr;

  StockProgram() {
    Korvane::Plugin::PluginContainer* stock = new Korvane::Plugin::Inventory::InventoryContainer(&app);
    app.plugins.append(stock);
    stock->init();
    Korvane::Plugin::Inventory::Model::initDB(db);
    hooks = new Korvane::Plugin::EntityPluginProxy(&app);
    std::string catalogue = "insert into t_partner (t_partner_id, active, vendor, name) values (1, 1, 1, 'Saját Kft.');";
    for (int i = 1; i <= MOST_LINES; i++) {
      const std::string id = std::to_string(i);
      catalogue += "insert into t_product (t_product_id, name, inventory) values (" + id + ", 'Termék " + id + "', 1);"
                   "insert into t_inventory (t_product_1, count) values (" + id + ", 1000000);"
                   "insert into t_suite (t_suite_id, name) values (" + id + ", 'Szett " + id + "');"
                   "insert into t_suiteitem (t_product_1, quantity, t_suite_2) values (" + id + ", 2, " + id + "), (" +
                   std::to_string(i % MOST_LINES + 1) + ", 1, " + id + ");";
    }
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, catalogue.c_str(), true);
    transaction->commit();
  }
  ~StockProgram() {
    app.entityHooks = nullptr;
    delete hooks;
  }

  std::unique_ptr<Korvane::Invoice> issued(int lines, Korvane::InvoiceItem::ITEM_TYPE type) {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(0));
    document->isNew = true;
    document->currency = "HUF";
    document->created = document->deadline = document->compilance = "2024.03.15";
    document->vatRates.replace("27%", FXExt::FXDecimal("0.27", 4));
    for (int i = 1; i <= lines; i++) {
      Korvane::InvoiceItem* line = new Korvane::InvoiceItem(document.get());
      line->itemType = type;
      line->catalogueId = i;
      line->setItemPrice(FXExt::FXDecimal("100", 4));
      line->setQuantity(FXExt::FXDecimal("1", 4));
      line->setVATName("27%");
      document->addInvoiceItem(line);
    }
    document->setStatus(Korvane::Invoice::INVOICE);
    document->calculate();
    return document;
  }
};

StockProgram& program() {
  static StockProgram shared;
  return shared;
}

void issue(benchmark::State& state, Korvane::InvoiceItem::ITEM_TYPE type) {
  StockProgram& stock = program();
  stock.app.entityHooks = state.range(1) ? stock.hooks : nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Korvane::Invoice> document = stock.issued(int(state.range(0)), type);
    state.ResumeTiming();
    if (!document->store(stock.db)) {
      state.SkipWithError("the document was not saved");
      break;
    }
  }
  stock.app.entityHooks = nullptr;
  state.SetComplexityN(state.range(0));
}

void BM_IssueProducts(benchmark::State& state) { issue(state, Korvane::InvoiceItem::ITEM_PRODUCT); }
void BM_IssueSuites(benchmark::State& state) { issue(state, Korvane::InvoiceItem::ITEM_SUITE); }

// Second argument: 0 without the stock hook, 1 with it.
BENCHMARK(BM_IssueProducts)->ArgsProduct({{100, MOST_LINES}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueSuites)->ArgsProduct({{100, MOST_LINES}, {0, 1}})->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
