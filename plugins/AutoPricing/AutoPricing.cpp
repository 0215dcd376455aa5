/*
 * Derives catalogue sale prices from the lines of an incoming invoice once it is saved.
 * get_plugin() gives the program a container, whose init() reads the margin and registers the
 * module; the module's save() hands invoices to reprice(). For each line that has a catalogue row,
 * reprice() works out the price in every candidate currency and lets a single SQL update pick the
 * one matching the row. The margin lives in the container and is read at each save, so a changed
 * setting applies from the next invoice on.
 */
#include "AutoPricing.h"

#include "DecimalDict.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "PluginSettingsDialogBox.h"
#include "Statement.h"
#include "Tobrel.h"

#include <libintl.h>
#include <sqlite3.h>

#include <vector>

namespace Korvane {
namespace Plugin {
namespace AutoPricing {

namespace {

constexpr const char* CODE_NAME = "AutoPricingModule";
// init() reads and onSettings() writes under this key; changing it would lose the margins already
// stored.
constexpr const char* RATE_SETTING = "PriceRate";

// Table and column names cannot be bound as parameters and are joined into the SQL text, so they
// must come from constants.
struct Catalogue {
  const char* table;
  const char* key;
};

// The catalogue table of a line's item type, or none.
const Catalogue* catalogueOf(InvoiceItem::ITEM_TYPE type) {
  // Static, because the caller keeps a pointer to the entry after the return.
  static const Catalogue products = {"t_product", "t_product_id"};
  static const Catalogue services = {"t_service", "t_service_id"};
  static const Catalogue suites = {"t_suite", "t_suite_id"};
  switch (type) {
    case InvoiceItem::ITEM_PRODUCT: return &products;
    case InvoiceItem::ITEM_SERVICE: return &services;
    case InvoiceItem::ITEM_SUITE: return &suites;
    default: return nullptr;
  }
}

// The document's rate of currency `name`: its own rate for its own currency.
FXExt::FXDecimal rateOf(const Invoice* document, const FX::FXString& name) {
  // The document's own rate counts only when it is above zero; otherwise its rate list is asked,
  // as for any other currency.
  if (name == document->currency && document->currencyRate > FXExt::FXDecimal(0, 0, 4)) return document->currencyRate;
  return document->getCurrencyRate(name);
}

}

// For example, a price of 10 at rate 400, sold in a currency of rate 1 with a margin of 20, gives
// 10 * 400 / 1 = 4000, then 4000 * 1.20 = 4800. With equal currencies the rates are not used at
// all.
FXExt::FXDecimal salePrice(FXExt::FXDecimal price, const FX::FXString& from, FXExt::FXDecimal fromRate,
                           const FX::FXString& to, FXExt::FXDecimal toRate, int margin) {
  if (from != to) price = price * fromRate / toRate;
  return price * FXExt::FXDecimal(100 + margin, -2, 4);
}

// Lines are handled in list order, so when an item appears twice the later line sets the final
// price.
int reprice(TobrelDatabase* db, const Invoice* document, int margin) {
  if (document->status != Invoice::INCOMING) return 0;
  // The currencies the document has rates for; a catalogue row priced in
  // another, or in none, is priced in the home currency.
  std::vector<FX::FXString> currencies;
  const DecimalDict& rates = document->currencyRates;
  // The dictionary is walked by slot; next() passes over the unused ones.
  for (FX::FXint slot = rates.first(); slot < rates.size(); slot = rates.next(slot)) currencies.push_back(rates.key(slot));
  int failures = 0;
  const FX::FXObjectListOf<InvoiceItem> lines(document->items);
  for (FX::FXint i = 0; i < lines.no(); i++) {
    const InvoiceItem* line = lines[i];
    const Catalogue* catalogue = catalogueOf(line->itemType);
    // Lines of other types have no catalogue row to price.
    if (!catalogue) continue;
    const FX::FXString table(catalogue->table);
    // A line priced without a currency of its own is in the document's.
    const FX::FXString from = line->basePriceCurrency.empty() ? document->currency : line->basePriceCurrency;
    const auto priceIn = [&](const FX::FXString& to) {
      return salePrice(line->basePrice, from, rateOf(document, from), to, rateOf(document, to), margin).toString();
    };
    // One statement per line, the row's own currency choosing the price: a
    // failure of it is that line's alone unless the database ends the unit.
    FX::FXString sql = "update " + table + " set price=case (select name from t_currency where t_currency_id=" + table +
                       ".t_currency_1)";
    // Two currencies give "when %c0 then %p0 when %c1 then %p1"; the doubled percent signs leave
    // one for the placeholder.
    for (size_t n = 0; n < currencies.size(); n++) sql += FX::FXStringFormat(" when %%c%zu then %%p%zu", n, n);
    sql += " else %home end where " + FX::FXString(catalogue->key) + "=%id";
    Statement update(db, sql);
    for (size_t n = 0; n < currencies.size(); n++) {
      // These names must match the placeholders built above, with the same number for a currency
      // and its price.
      update.setString(FX::FXStringFormat("c%zu", n), currencies[n]);
      update.setDouble(FX::FXStringFormat("p%zu", n), priceIn(currencies[n]));
    }
    update.setDouble("home", priceIn(document->homeCurrency));
    update.setInt("id", line->catalogueId);
    if (update.execute(nullptr, true) != SQLITE_OK) failures++;
  }
  return failures;
}

FXIMPLEMENT_ABSTRACT(AutoPricingContainer, PluginContainer, nullptr, 0)

AutoPricingContainer::AutoPricingContainer(Tobrel* app)
    : PluginContainer(app, CODE_NAME, "Automatikus árazás kiegészítő", "2012.10.04",
                      "Bejövő számlák alapján határozza meg a termék eladási árát (százalékos értékkel).") {}

int AutoPricingContainer::init() {
  // Without a stored setting the margin is 0, and the sale price equals the converted purchase
  // price.
  getPluginSetting(priceRate, RATE_SETTING, 0);
  modules.append(new AutoPricingModule(this));
  return 0;
}

long AutoPricingContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long AutoPricingContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  // The dialog edits this copy, so cancelling leaves the margin in use untouched.
  int margin = priceRate;
  UI::PluginSettingsDialogBox dialog(this, app);
  FX::FXMatrix* grid = new FX::FXMatrix(dialog.contentFrame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
  new FX::FXLabel(grid, gettext("Beszerzési árhoz képest:"));
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXDataTarget target(margin);
  FX::FXSpinner* spinner =
      new FX::FXSpinner(row, 3, &target, FX::FXDataTarget::ID_VALUE, FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK);
  // The range keeps the margin from lowering a price or more than doubling it.
  spinner->setRange(0, 100);
  spinner->setIncrement(1);
  new FX::FXLabel(row, "%");
  if (dialog.execute(FX::PLACEMENT_OWNER)) {
    priceRate = margin;
    setPluginSetting(priceRate, RATE_SETTING);
    savePluginSettings();
  }
  return 1;
}

FXIMPLEMENT_ABSTRACT(AutoPricingModule, EntityPlugin, nullptr, 0)

AutoPricingModule::AutoPricingModule(AutoPricingContainer* container) : EntityPlugin(container), owner(container) {
  saveWeight = 199;
}

bool AutoPricingModule::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Invoice));
}

bool AutoPricingModule::save(Entity* entity) const {
  // The count of failures is dropped here, and an entity that is no Invoice is passed over.
  if (const Invoice* document = dynamic_cast<const Invoice*>(entity)) reprice(owner->app->getDB(), document, owner->priceRate);
  return true;
}

}
}
}

// C linkage keeps the name unmangled, so it can be looked up in the loaded library.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::AutoPricing::AutoPricingContainer(app);
}
