// Cost of the item data on documents: load and save of documents of 100 and
// 1,000 lines, each line with a per-line and a per-unit variable in three
// rows, against the same documents without the plug-in's hooks. The ratio
// of each pair is the item data's cost.

#include "BenchmarkSupport.h"
#include "EntityPluginProxy.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ItemDataContainer.h"
#include "ItemDataList.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using namespace KorvaneBenchmark;
using Korvane::Plugin::ItemData::ItemDataList;

const int MOST_LINES = 1000;

// A started program with the item-data plug-in's hooks and MOST_LINES
// products, each asking for "Szín" once per line and "Sorszám" per unit.
class ItemDataProgram : public CompanyProgram {
public:
  Korvane::Plugin::EntityPluginProxy* hooks = nullptr;
  // Stored documents by line count, with item data (1) and without (0).
  std::map<std::pair<int, int>, int> stored;

  ItemDataProgram() {
    Korvane::Plugin::PluginContainer* itemData = new Korvane::Plugin::ItemData::ItemDataContainer(&app);
    app.plugins.append(itemData);
    itemData->init();
    hooks = new Korvane::Plugin::EntityPluginProxy(&app);
    std::string catalogue = "insert into t_partner (t_partner_id, active, vendor, name) values (1, 1, 1, 'Saját Kft.');"
                            "insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory) values "
                            "(1, 'Szín', 1, 0, 1), (2, 'Sorszám', 1, 1, 1);";
    for (int i = 1; i <= MOST_LINES; i++) {
      const std::string id = std::to_string(i);
      catalogue += "insert into t_product (t_product_id, name) values (" + id + ", 'Termék " + id + "');"
                   "insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (" + id +
                   ", 1, 1, 100), (" + id + ", 2, 2, 100);";
    }
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, catalogue.c_str(), true);
    transaction->commit();
    for (int lines : {100, MOST_LINES})
      for (int withData : {0, 1}) {
        app.entityHooks = withData ? hooks : nullptr;
        std::unique_ptr<Korvane::Invoice> document = filled(lines);
        document->store(db);
        stored[{lines, withData}] = document->getId();
      }
    app.entityHooks = nullptr;
  }
  ~ItemDataProgram() {
    app.entityHooks = nullptr;
    delete hooks;
  }

  // A new draft of `lines` lines of 3 pieces; with the hooks on, each line's
  // item data is filled in: its colour and three rows of one piece.
  std::unique_ptr<Korvane::Invoice> filled(int lines) {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(0));
    document->isNew = true;
    document->currency = "HUF";
    document->created = document->deadline = document->compilance = "2024.03.15";
    document->vatRates.replace("27%", FXExt::FXDecimal("0.27", 4));
    for (int i = 1; i <= lines; i++) {
      Korvane::InvoiceItem* line = new Korvane::InvoiceItem(document.get());
      line->itemType = Korvane::InvoiceItem::ITEM_PRODUCT;
      line->catalogueId = i;
      line->setItemPrice(FXExt::FXDecimal("100", 4));
      line->setQuantity(FXExt::FXDecimal("3", 4));
      line->setVATName("27%");
      document->addInvoiceItem(line);
      if (!app.entityHooks) continue;
      app.entityHooks->afterLoad(line);
      ItemDataList* list = dynamic_cast<ItemDataList*>(line->getMiscData("ItemData"));
      if (!list) continue;
      list->addRows(3);
      (*list)[0]->value = "piros";
      for (FX::FXint e = 1; e < list->no(); e++) (*list)[e]->value = e % 2 ? "1" : FX::FXStringVal(e);
    }
    document->calculate();
    return document;
  }
};

ItemDataProgram& program() {
  static ItemDataProgram shared;
  return shared;
}

// Second argument: 0 without the item-data hooks, 1 with them.
void BM_StoreLines(benchmark::State& state) {
  ItemDataProgram& shared = program();
  shared.app.entityHooks = state.range(1) ? shared.hooks : nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Korvane::Invoice> document = shared.filled(int(state.range(0)));
    state.ResumeTiming();
    if (!document->store(shared.db)) {
      state.SkipWithError("the document was not saved");
      break;
    }
  }
  shared.app.entityHooks = nullptr;
  state.SetComplexityN(state.range(0));
}

void BM_LoadLines(benchmark::State& state) {
  ItemDataProgram& shared = program();
  shared.app.entityHooks = state.range(1) ? shared.hooks : nullptr;
  const int id = shared.stored[{int(state.range(0)), int(state.range(1))}];
  for (auto _ : state) {
    Korvane::Invoice document(id);
    document.init(shared.db);
    document.loadInvoice(shared.db);
    document.loadInvoiceItems(shared.db);
    if (document.items.no() != state.range(0)) {
      state.SkipWithError("the lines did not load");
      break;
    }
  }
  shared.app.entityHooks = nullptr;
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_StoreLines)->ArgsProduct({{100, MOST_LINES}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->ArgsProduct({{100, MOST_LINES}, {0, 1}})->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
