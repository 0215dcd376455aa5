/*
 * Shows products with their prices and turns one typed number into new prices for the selected
 * rows. A popup command ends in change(), which asks for the number and passes it to
 * changeSelected(); that computes through Model::changePrice and writes into the cells, not the
 * database. fill() keeps the loaded text with each price cell and the purchase prices in a vector
 * parallel to the rows, so the row numbers must stay as filled. changes() later compares cell and
 * loaded text to find what has to be saved.
 */
#include "PricingTable.h"

#include "DBTableItem.h"
#include "FXPrompt.h"
#include "PriceTableTexts.h"

#include <cfloat>

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace UI {

// FOX searches this map before the base class's, so mapping DBTable's row ids here keeps its own
// row commands from running. A row added or deleted that way would no longer match its index in
// `purchases`.
FXDEFMAP(PricingTable) PricingTableMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PricingTable::ID_CHANGE_WITH_PCT, PricingTable::onCmdChangeWithPct),
  FXMAPFUNC(FX::SEL_COMMAND, PricingTable::ID_CHANGE_WITH_VALUE, PricingTable::onCmdChangeWithValue),
  FXMAPFUNC(FX::SEL_COMMAND, PricingTable::ID_CHANGE_TO_VALUE, PricingTable::onCmdChangeToValue),
  FXMAPFUNC(FX::SEL_COMMAND, PricingTable::ID_CHANGE_WITH_PCT_IN, PricingTable::onCmdChangeWithPctIn),
  FXMAPFUNC(FX::SEL_COMMAND, PricingTable::ID_CHANGE_WITH_VALUE_IN, PricingTable::onCmdChangeWithValueIn),
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_NEWROW, PricingTable::onCmdKeepRows),
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, PricingTable::onCmdKeepRows),
};

FXIMPLEMENT(PricingTable, DBTable, PricingTableMap, ARRAYNUMBER(PricingTableMap))

static_assert(int(PricingTable::ID_CHANGE_WITH_PCT) >= int(DBTable::ID_LAST), "the popup's ids follow the editable table's");

namespace {

struct Prompt {
  Model::Operation operation;
  const char* caption;
  const char* label;
};

// change() looks up its texts here by operation and uses the entry it finds unconditionally, so a
// new Operation needs its entry before a command may pass it.
const Prompt PROMPTS[] = {
  {Model::Operation::PERCENT, N_("Árak beállítása százalékosan"),
   N_("Kérem, adja meg a változás mértékét!\n   10=10%-kal növelni az árat, -10=10%-kal csökkenteni az árat.")},
  {Model::Operation::AMOUNT, N_("Árak változtatása értékkel"),
   N_("Kérem, adja meg a változás mértékét!\n   10=10-zel növelni az árat, -10=10-zel csökkenteni az árat.")},
  {Model::Operation::TO_VALUE, N_("Árak változtatása értékre"), N_("Kérem, adja meg az új árat!")},
  {Model::Operation::PURCHASE_PERCENT, N_("Árak beállítása százalékosan"),
   N_("Kérem, adja meg a változás mértékét!\n   10=10%-kal növelni az árat, -10=10%-kal csökkenteni az árat a "
      "beszerzési árhoz képest.")},
  {Model::Operation::PURCHASE_AMOUNT, N_("Árak változtatása a beszerzési árhozképest adott értékkel"),
   N_("Kérem, adja meg a változás mértékét!\n   10=10-zel növelni az árat, -10=10-zel csökkenteni az árat a "
      "beszerzési árhoz képest")},
};

// The result is a reference, so a cell without a record gets a static empty string, not a
// temporary. Such a cell counts as changed once it holds text.
const FX::FXString& loadedText(FX::FXTableItem* cell) {
  static const FX::FXString none;
  const DBTableDataItem* record = tableRecord(cell);
  return record ? record->loaded : none;
}

}

PricingTable::PricingTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options)
    : DBTable(parent, target, selector, options) {
  FX::FXMenuPane* menu = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(menu, translate("&Százalékosan"), nullptr, this, ID_CHANGE_WITH_PCT);
  new FX::FXMenuCommand(menu, translate("Érték&kel"), nullptr, this, ID_CHANGE_WITH_VALUE);
  new FX::FXMenuCommand(menu, translate("Érték&re"), nullptr, this, ID_CHANGE_TO_VALUE);
  new FX::FXMenuCommand(menu, translate("Százalékosan a &beszerzési árhoz"), nullptr, this, ID_CHANGE_WITH_PCT_IN);
  new FX::FXMenuCommand(menu, translate("Értékkel a b&eszerzési árhoz"), nullptr, this, ID_CHANGE_WITH_VALUE_IN);
  replacePopupMenu(menu);
}

// The index in `products` becomes the row number, and the same index leads to the purchase price.
// The vector is emptied first, so a second call replaces the list.
void PricingTable::fill(const std::vector<Model::ProductPrice>& products) {
  setTableSize(FX::FXint(products.size()), COLUMNS);
  purchases.clear();
  for (size_t i = 0; i < products.size(); i++) {
    const Model::ProductPrice& product = products[i];
    const FX::FXint row = FX::FXint(i);
    // The id is kept in the row label alone; changes() parses it back from there.
    setRowText(row, FX::FXStringVal(product.id));
    DBTableItem* name = new DBTableItem(product.name, nullptr, new DBTableDataItem(product.name));
    name->setEdit(false);
    name->setJustify(FX::FXTableItem::LEFT);
    setItem(row, NAME, name, FALSE);
    // The price text goes in twice, as the cell's text and as its record; a later difference
    // between the two marks the row as changed.
    setItem(row, PRICE, new DBTableItem(product.price, nullptr, new DBTableDataItem(product.price)), FALSE);
    purchases.push_back(product.purchase);
  }
}

// Works in two passes: all new prices are computed first, and cells are written only after the
// last selected row has passed. If rows 2 to 4 are selected and row 4 is refused, rows 2 and 3
// keep their text as well.
bool PricingTable::changeSelected(Model::Operation operation, const FXExt::FXDecimal& x, FX::FXString& refused) {
  const FX::FXint first = getSelStartRow();
  const FX::FXint last = getSelEndRow();
  // An empty selection has negative row numbers; it counts as success with nothing to do.
  if (first < 0 || last < first) return true;
  std::vector<std::pair<FX::FXint, FXExt::FXDecimal>> results;
  for (FX::FXint row = first; row <= last && row < getNumRows(); row++) {
    FXExt::FXDecimal price, result;
    // Starts as the refusal, so a price text that readPrice rejects leaves by the same path as a
    // result that is too large.
    Model::Outcome outcome = Model::Outcome::TOO_LARGE;
    if (Model::readPrice(getItemText(row, PRICE), price))
      outcome = Model::changePrice(operation, price, getPurchasePrice(row), x, result);
    // A row without a purchase price keeps its price and does not stop the others.
    if (outcome == Model::Outcome::SKIPPED) continue;
    if (outcome == Model::Outcome::TOO_LARGE) {
      refused = getItemText(row, NAME);
      return false;
    }
    results.emplace_back(row, result);
  }
  for (const auto& changed : results) setItemText(changed.first, PRICE, changed.second.toString());
  return true;
}

// The comparison is on text, not on value: "100" retyped as "100.0" is a change, while a price
// typed back exactly as loaded is none.
bool PricingTable::changes(std::vector<Model::PriceChange>& found, FX::FXString& refused) const {
  found.clear();
  for (FX::FXint row = 0; row < getNumRows(); row++) {
    FX::FXTableItem* cell = getItem(row, PRICE);
    if (!cell || cell->getText() == loadedText(cell)) continue;
    Model::PriceChange change;
    change.id = FX::FXIntVal(getRowText(row));
    // After a refusal `found` still holds the rows before the refused one, so it may be used only
    // when the result is true.
    if (!Model::readPrice(cell->getText(), change.price)) {
      refused = getItemText(row, NAME);
      return false;
    }
    found.push_back(change);
  }
  return true;
}

long PricingTable::change(Model::Operation operation) {
  const Prompt* prompt = nullptr;
  for (const Prompt& each : PROMPTS)
    if (each.operation == operation) prompt = &each;
  FX::FXdouble typed = 0;
  // Cancelling leaves the table untouched. The limits span the whole double range, so the prompt
  // turns no number away for its size; that is decided in changePrice().
  if (!FX::FXInputDialog::getReal(typed, this, translate(prompt->caption), translate(prompt->label), nullptr, -DBL_MAX,
                                  DBL_MAX))
    return 1;
  FX::FXString refused;
  if (!changeSelected(operation, Model::typedNumber(typed), refused))
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate(prompt->caption), "%s",
                           FX::FXStringFormat(translate("A(z) „%s” ára nem szám, vagy az új ár túl nagy; egyik ár sem változott."),
                                              refused.text())
                               .text());
  return 1;
}

long PricingTable::onCmdChangeWithPct(FX::FXObject*, FX::FXSelector, void*) { return change(Model::Operation::PERCENT); }
long PricingTable::onCmdChangeWithValue(FX::FXObject*, FX::FXSelector, void*) { return change(Model::Operation::AMOUNT); }
long PricingTable::onCmdChangeToValue(FX::FXObject*, FX::FXSelector, void*) { return change(Model::Operation::TO_VALUE); }
long PricingTable::onCmdChangeWithPctIn(FX::FXObject*, FX::FXSelector, void*) {
  return change(Model::Operation::PURCHASE_PERCENT);
}
long PricingTable::onCmdChangeWithValueIn(FX::FXObject*, FX::FXSelector, void*) {
  return change(Model::Operation::PURCHASE_AMOUNT);
}
long PricingTable::onCmdKeepRows(FX::FXObject*, FX::FXSelector, void*) { return 1; }

}
}
}
}
