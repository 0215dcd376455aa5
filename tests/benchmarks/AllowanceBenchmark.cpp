// Repricing documents of 100 and 1,000 lines through the editor's
// enumerator with the discount provider (products five group levels deep,
// 200 rules of every kind, a buyer in a partner group) against the same
// repricing with a provider that answers the catalogue price. The ratio of
// each pair is the discount provider's cost; ten times the lines should
// cost about ten times as much.

#include "AllowanceContainer.h"
#include "AllowanceItemPriceProviderPlugin.h"
#include "AllowanceRules.h"
#include "BenchmarkSupport.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "Partner.h"
#include "PricingEnumerator.h"
#include "ProductGroupTables.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using namespace KorvaneBenchmark;

const int MOST_LINES = 1000;
const int CHAINS = 40;
const int LEVELS = 5;
const int RULES = 200;

// The catalogue price, as the editor starts from it.
class CataloguePrice : public Korvane::Plugin::InvoiceItemPriceProviderPlugin {
public:
  CataloguePrice() : InvoiceItemPriceProviderPlugin(nullptr) {}
  FXExt::FXDecimal getItemPriceForRow(const Korvane::Invoice* invoice, int row) override {
    return invoice->items[row]->getOrigPriceInCurrency();
  }
};

// A started program with the discount tables: 40 chains of five groups,
// product i in the deepest group of chain i % 40, 200 rules spread over the
// groups, both partner groups and all five kinds, a third of them dated.
class DiscountProgram : public CompanyProgram {
public:
  std::unique_ptr<Korvane::Plugin::Allowance::AllowanceContainer> container;
  std::unique_ptr<Korvane::Plugin::Allowance::AllowanceItemPriceProviderPlugin> discounts;
  CataloguePrice plain;

  DiscountProgram() {
    Korvane::Plugin::ProductGroup::Model::initDB(db);
    Korvane::Plugin::Allowance::Model::initDB(db);
    container.reset(new Korvane::Plugin::Allowance::AllowanceContainer(&app));
    discounts.reset(new Korvane::Plugin::Allowance::AllowanceItemPriceProviderPlugin(container.get()));
    std::string fill =
        "create table t_partnergroup (  t_partnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);"
        "create table t_partnerpartnergroup (  t_partnerpartnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "t_partnergroup_1 integer, t_partner_1 integer);"
        "insert into t_partnergroup values (1, 'Nagyker'), (2, 'Kisker');"
        "insert into t_partnerpartnergroup (t_partnergroup_1, t_partner_1) values (1, 2);"
        "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, currencyrate) values (1, 251, 2024, 1, 1);";
    // Group (chain c, level l) has the id c * LEVELS + l + 1, its parent the level above.
    for (int c = 0; c < CHAINS; c++)
      for (int l = 0; l < LEVELS; l++) {
        const int id = c * LEVELS + l + 1;
        fill += "insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (" + std::to_string(id) +
                ", 'Csoport " + std::to_string(id) + "', " + (l == 0 ? std::string("NULL") : std::to_string(id - 1)) + ");";
      }
    for (int i = 1; i <= MOST_LINES; i++) {
      const std::string id = std::to_string(i);
      fill += "insert into t_product (t_product_id, name, price, t_currency_1) values (" + id + ", 'Termék " + id + "', " +
              std::to_string(1000 + i) + ", 1);"
              "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (" +
              std::to_string((i % CHAINS) * LEVELS + LEVELS) + ", " + id + ");"
              "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, t_product_1, itemprice) values (" + id + ", 1, " +
              id + ", " + std::to_string(600 + i) + ");"
              "insert into t_inventory (t_product_1, count, t_invoiceitem_1) values (" + id + ", 10, " + id + ");";
    }
    for (int r = 0; r < RULES; r++) {
      const int group = r % (CHAINS * LEVELS) + 1;
      const int kind = r % 5 + 1;
      const char* partner = r % 3 == 0 ? "NULL" : r % 3 == 1 ? "1" : "2";
      const char* from = r % 3 == 2 ? "'2024-01-01'" : "NULL";
      const char* to = r % 3 == 2 ? "'2024-12-31'" : "NULL";
      const int value = kind == 1 || kind == 4 ? 5 + r % 20 : 50 + r;
      fill += "insert into t_allowance (t_productgroup_1, t_partnergroup_1, value, aw_from, aw_to, t_allowancetype_1) "
              "values (" + std::to_string(group) + ", " + partner + ", " + std::to_string(value) + ", " + from + ", " +
              to + ", " + std::to_string(kind) + ");";
    }
    std::unique_ptr<DBTransaction> transaction(db->tx(""));
    db->execute(nullptr, fill.c_str(), true);
    transaction->commit();
  }
  // A document for partner 2 of `lines` distinct products at their catalogue prices.
  std::unique_ptr<Korvane::Invoice> document(int lines) {
    std::unique_ptr<Korvane::Invoice> made(new Korvane::Invoice(0));
    made->currency = made->baseCurrency = "HUF";
    made->created = "2024.03.15";
    made->currencyRates.replace("HUF", FXExt::FXDecimal(1, 0, 4));
    made->buyer->setId(2);
    for (int i = 1; i <= lines; i++) {
      Korvane::InvoiceItem* line = new Korvane::InvoiceItem(made.get());
      line->itemType = Korvane::InvoiceItem::ITEM_PRODUCT;
      line->catalogueId = i;
      line->origPrice = FXExt::FXDecimal(1000 + i, 0, 4);
      line->origCurrency = "HUF";
      line->setQuantity(FXExt::FXDecimal(1, 0, 4));
      made->addInvoiceItem(line);
    }
    return made;
  }
};

DiscountProgram& program() {
  static DiscountProgram shared;
  return shared;
}

void reprice(benchmark::State& state, bool withDiscounts) {
  DiscountProgram& p = program();
  std::unique_ptr<Korvane::Invoice> made = p.document(int(state.range(0)));
  Korvane::PricingEnumerator pricing(made.get());
  pricing.enumerate(withDiscounts ? static_cast<Korvane::Plugin::PluginModule*>(p.discounts.get()) : &p.plain);
  for (auto _ : state) {
    if (!pricing.reprice()) state.SkipWithError("no provider answered");
    benchmark::DoNotOptimize(made->items[0]->itemPrice);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RepriceWithDiscounts(benchmark::State& state) { reprice(state, true); }
void BM_RepriceAtCataloguePrice(benchmark::State& state) { reprice(state, false); }

BENCHMARK(BM_RepriceWithDiscounts)->Arg(100)->Arg(MOST_LINES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepriceAtCataloguePrice)->Arg(100)->Arg(MOST_LINES)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
