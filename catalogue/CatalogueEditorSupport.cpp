/*
 * Provides what editors of priced catalogue items share: building the price rows, reading and
 * setting them, checking the input and reporting what is wrong. EditorLayout::priceRows() creates
 * the widgets and stores them in a PriceWidgets, whose accessors tolerate rows that were not
 * built. checkCatalogueItem() collects faults under the key of an EditorMessages, and show()
 * replaces the messages sent before with the new ones. The key has to be set before checking,
 * because later removal goes by it.
 */
#include "CatalogueEditorSupport.h"

#include "CheckRoutines.h"
#include "Currency.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "FXPrompt.h"
#include "LookupTables.h"
#include "PairLoader.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

// Null when that row was not built, as the cost row is optional. The callers below test for it.
DBInput* PriceWidgets::input(Amount which) const {
  switch (which) {
    case NET: return net;
    case GROSS: return gross;
    case COST: return cost;
  }
  return nullptr;
}

DBComboBox* PriceWidgets::chooser(Chooser which) const {
  switch (which) {
    case NET_CURRENCY: return netCurrency;
    case GROSS_CURRENCY: return grossCurrency;
    case COST_CURRENCY: return costCurrency;
  }
  return nullptr;
}

// An absent field reads as empty text, the same as an empty one.
FX::FXString PriceWidgets::getAmount(Amount which) const {
  DBInput* field = input(which);
  return field ? field->getText() : FX::FXString();
}

void PriceWidgets::setAmount(Amount which, const FX::FXString& value) {
  if (DBInput* field = input(which)) field->setDataValue(value);
}

FX::FXString PriceWidgets::getVATName() const {
  return CatalogueChoosers::currentText(vat);
}

// FOX uses -1 for no selection.
bool PriceWidgets::hasCurrency(Chooser which) const {
  DBComboBox* combo = chooser(which);
  return combo && combo->getCurrentItem() >= 0;
}

FX::FXString PriceWidgets::getCurrency(Chooser which) const {
  return CatalogueChoosers::currentText(chooser(which));
}

// Copies the position, not the name, so both choosers must hold the same list in the same order;
// priceRows() fills them from one query. FALSE suppresses the notification, so following does not
// trigger the target's handler again.
void PriceWidgets::followCurrency(Chooser which, Chooser from) {
  DBComboBox* combo = chooser(which);
  DBComboBox* source = chooser(from);
  if (combo && source) combo->setCurrentItem(source->getCurrentItem(), FALSE);
}

void PriceWidgets::selectCurrency(Chooser which, const FX::FXString& name) {
  if (DBComboBox* combo = chooser(which)) combo->setCurrentItem(combo->getItemIndexByDataText(name), FALSE);
}

EditorMessages::EditorMessages(TobrelWindow* mainWindow, FX::FXObject* window) : mainWindow(mainWindow), window(window) {}

EditorMessages::~EditorMessages() {}

// Tag "ITEM" and number 12 give "ITEM-12-". The closing dash keeps the key of number 1 from being
// a prefix of that of number 12.
void EditorMessages::setKey(const FX::FXString& tag, int number) {
  key = FX::FXStringFormat("%s-%d-", tag.text(), number);
}

// Removes the earlier messages first, so corrected faults disappear. All messages are sent, even
// after an error; true means at least one was an error.
bool EditorMessages::show(ListOfMessage& found) {
  clear();
  bool error = false;
  for (FX::FXint i = 0; i < found.no(); i++) {
    if (found[i]->level == Message::LEVEL_ERROR) error = true;
    send(found[i]);
  }
  return error;
}

void EditorMessages::send(Message* message) {
  if (mainWindow) mainWindow->sendMessage(window, message);
}

void EditorMessages::clear() {
  // Before setKey() there is nothing to remove by.
  if (mainWindow && hasKey()) mainWindow->removeMessages(window, key);
}

void CatalogueChoosers::fill(DBComboBox* combo, TobrelDatabase* db, void (*query)(TobrelDatabase*, DataBaseValueLoader*)) {
  PairLoader pairs;
  query(db, &pairs);
  combo->setItems(pairs.pairs);
}

void CatalogueChoosers::fillVATRates(DBComboBox* combo, TobrelDatabase* db) {
  PairLoader pairs;
  VATRate::getMap(db, &pairs);
  IdTextPairs offered;
  for (auto& pair : *pairs.pairs) {
    // These two rates are left out by their exact names, so positions in the chooser can differ
    // from those in the query.
    if (pair.second == "KBMÉ" || pair.second == "THK") continue;
    offered.push_back(pair);
  }
  // The list is local, so setItems() must be done with it when it returns.
  combo->setItems(&offered);
}

// Accepts a missing chooser, and never asks FOX for the text of item -1.
FX::FXString CatalogueChoosers::currentText(const FX::FXComboBox* combo) {
  if (!combo || combo->getCurrentItem() < 0) return FX::FXString();
  return combo->getItemText(combo->getCurrentItem());
}

// Two columns, so children must be added in pairs: a caption, then its field or a cell() frame.
FX::FXMatrix* EditorLayout::grid(FX::FXComposite* parent) {
  return new FX::FXMatrix(parent, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

// The fixed width of 150 lines up the captions of separate grids.
FX::FXLabel* EditorLayout::caption(FX::FXComposite* grid, const char* text) {
  return new FX::FXLabel(grid, text, nullptr, FX::LABEL_NORMAL | FX::JUSTIFY_RIGHT | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_CENTER_Y,
                         0, 0, 150, 0);
}

// Lets several widgets share one grid position, such as an amount and its currency.
FX::FXHorizontalFrame* EditorLayout::cell(FX::FXComposite* grid) {
  return new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
}

DBInput* EditorLayout::input(FX::FXComposite* parent, const char* field, FX::FXObject* target, FX::FXSelector id) {
  return new DBInput(parent, field, 20, target, id,
                     FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_CENTER_Y);
}

// A wide chooser fills its column; a narrow one shows about 6 characters and leaves the space to
// the amount beside it.
DBComboBox* EditorLayout::chooser(FX::FXComposite* parent, const char* field, FX::FXObject* target, FX::FXSelector id,
                                  bool wide) {
  return new DBComboBox(parent, field, wide ? 20 : 6, target, id,
                        FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_CENTER_Y |
                            (wide ? FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN : 0));
}

void EditorLayout::priceRows(FX::FXComposite* grid, FX::FXObject* target, TobrelDatabase* db, PriceWidgets& widgets,
                             const PriceIds& ids) {
  // The reference parameters write the new widgets straight into PriceWidgets. An id of 0 creates
  // the amount field without a target, so it reports no edits.
  auto amountRow = [&](const char* caption, const char* field, FX::FXSelector id, FX::FXSelector currencyId,
                       DBInput*& amount, DBComboBox*& currency) {
    EditorLayout::caption(grid, gettext(caption));
    FX::FXHorizontalFrame* row = cell(grid);
    amount = input(row, field, id ? target : nullptr, id);
    currency = chooser(row, "t_currency_1", target, currencyId, false);
    CatalogueChoosers::fill(currency, db, Currency::viewCurrencypairs);
  };
  amountRow("Egységár (nettó):", "price", ids.price, ids.currency, widgets.net, widgets.netCurrency);
  // Either id is enough for the cost row. With both 0, the cost members are not assigned here.
  if (ids.cost || ids.costCurrency) amountRow("Költség:", "cost", ids.cost, ids.costCurrency, widgets.cost, widgets.costCurrency);
  caption(grid, gettext("ÁFA-kulcs:"));
  widgets.vat = chooser(grid, "t_vatrate_1", target, ids.vat);
  CatalogueChoosers::fillVATRates(widgets.vat, db);
  amountRow("Egységár (bruttó):", "pricewithtax", ids.priceWithTax, ids.currencyWithTax, widgets.gross,
            widgets.grossCurrency);
}

// Checks all four fields instead of stopping at the first fault, so the user sees everything at
// once. An empty list means the item passed. Each code is key, prefix and field joined, so
// "ITEM-12-" with prefix "X" gives "ITEM-12-XNAME".
ListOfMessage checkCatalogueItem(EditorMessages& messages, const ItemCheck& texts, const FX::FXString& title,
                                 DBInput* name, DBComboBox* measure, DBInput* price, DBComboBox* vat) {
  ListOfMessage found;
  auto add = [&](const char* code, const char* text, const char* location, FX::FXWindow* widget) {
    found.append(new Message(messages.getKey() + texts.codePrefix + code, Message::LEVEL_ERROR, gettext(text),
                             FX::FXStringFormat(gettext(location), title.text()), messages.focusOn(widget)));
  };
  if (name->getText().empty()) add("NAME", texts.nameText, "Név\n   %s", name);
  if (measure->getCurrentItem() < 0) add("MEASURE", texts.measureText, "Mennyiségi egység\n   %s", measure);
  if (!CheckRoutines::checkDouble(price->getText())) add("PRICE", texts.priceText, "Egységár\n   %s", price);
  if (vat->getCurrentItem() < 0) add("VATRATE", texts.vatText, "ÁFA-kulcs\n   %s", vat);
  return found;
}

// True only for the Quit button. The "%s" keeps percent signs in the text from being read as
// format directives.
bool quitWithoutSaving(FX::FXWindow* owner, const char* caption, const char* text) {
  return FXExt::FXPrompt::question(owner, FX::MBOX_QUIT_CANCEL, caption, "%s", text) == FX::MBOX_CLICKED_QUIT;
}

// The text promises that the window stays open, so callers must not close it afterwards.
void reportFailedSave(FX::FXWindow* owner) {
  FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext("Mentési hiba"), "%s",
                         gettext("Az adatok mentése nem sikerült; az ablak nyitva marad, a beírt adatok megmaradnak."));
}

}
