/*
 * Runs an editor window for one catalogue record, holding the inputs and behaviour that differ
 * between editors only in the texts and flags of a CatalogueItemKind. A derived editor builds its
 * page with head(), nameRows() and priceRows(), in that order for the first two, and create() then
 * loads the record and sets the message key. From there, edits go through the handlers: price, VAT
 * and currency changes first let `prices` update the other price widgets, and the handlers then
 * propose a delayed check. OK runs the check at once and either stores and closes, or asks whether
 * to quit without saving.
 */
#include "CatalogueItemWindow.h"

#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBFormPersister.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "LookupTables.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

namespace Korvane {

// Leaves mainWindow and the widget pointers null, which is why getName() tests `name`. Here and in
// the next constructor `kind` is kept by reference, so the object passed in must outlive the
// window.
CatalogueItemWindow::CatalogueItemWindow(const CatalogueItemKind& kind) : messages(nullptr, this), kind(kind) {}

// The caption starts empty because the title depends on the record's name; create() sets it after
// loading.
CatalogueItemWindow::CatalogueItemWindow(TobrelWindow* mainWindow, FX::FXIcon* icon, const CatalogueItemKind& kind)
    : PanelisedWindow(mainWindow->mdiClient, FX::FXString(), icon, mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50,
                      500, 400),
      mainWindow(mainWindow),
      messages(mainWindow, this),
      kind(kind) {}

TobrelDatabase* CatalogueItemWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

FX::FXString CatalogueItemWindow::homeCurrency() const {
  TobrelSettings* settings = static_cast<Tobrel*>(getApp())->settings;
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

// Sets `group`, which nameRows() uses as its parent, so this has to run first.
FX::FXHorizontalFrame* CatalogueItemWindow::head(FX::FXComposite* content, const char* copyLabel, FX::FXIcon* icon,
                                                 FX::FXSelector copyId) {
  group = new FX::FXGroupBox(content, FX::FXString(), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* top = new FX::FXHorizontalFrame(group, FX::LAYOUT_FILL_X);
  copyButton = new FX::FXButton(top, copyLabel, icon, this, copyId,
                                FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  return top;
}

FX::FXMatrix* CatalogueItemWindow::nameRows(FX::FXSelector nameId) {
  new FX::FXHorizontalSeparator(group, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* grid = EditorLayout::grid(group);
  EditorLayout::caption(grid, gettext("Név:"));
  name = EditorLayout::input(grid, "name", this, nameId);
  EditorLayout::caption(grid, gettext("Leírás:"));
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      grid, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_HEIGHT, 0, 0,
      0, 60, 0, 0, 0, 0);
  // No target is given here, nor for the barcode, so typing in either does not reach
  // onInputChanged() and restarts no check.
  description = new DBInputBox(box, "description", nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  return grid;
}

// `grid` is the one nameRows() returned. The rows follow in the order the widgets are made, so
// moving a caption without its input would shift the two columns.
void CatalogueItemWindow::priceRows(FX::FXMatrix* grid, FX::FXSelector measureId, const EditorLayout::PriceIds& ids) {
  TobrelDatabase* db = database();
  EditorLayout::caption(grid, gettext("Vonalkód:"));
  barcode = EditorLayout::input(grid, "barcode", nullptr, 0);
  EditorLayout::caption(grid, gettext("Mennyiségi egység:"));
  measure = EditorLayout::chooser(grid, "t_measure_1", this, measureId);
  CatalogueChoosers::fill(measure, db, Measure::getMap);
  EditorLayout::priceRows(grid, this, db, priceWidgets, ids);
}

// The order matters: the title and the check read the inputs, so both come after loadData(), and
// checkAll() does nothing until the key is set. With the default keyNumber(), a product with id 12
// gets the key "PRD-12-".
void CatalogueItemWindow::create() {
  PanelisedWindow::create();
  setPersister(newPersister());
  // Taken from the id the window was opened with, before loading; openCopy(), for one, sets -1.
  isNew = id < 0;
  std::unique_ptr<DataBaseValueLoader> loader(getLoader());
  loadData(loader.get());
  messages.setKey(kind.keyTag, keyNumber());
  setTitle(getName());
  checkAll();
}

// Reads the input and not the stored record, so an unsaved name counts too. An empty name, or no
// name input yet, gives the kind's plain title.
FX::FXString CatalogueItemWindow::getName() {
  const FX::FXString shown = name ? name->getText() : FX::FXString();
  return shown.empty() ? FX::FXString(gettext(kind.title)) : FX::FXStringFormat(gettext(kind.namedTitle), shown.text());
}

ListOfMessage CatalogueItemWindow::checkItem() {
  return checkCatalogueItem(messages, kind.checks, getName(), name, measure, priceWidgets.net, priceWidgets.vat);
}

// Without a key the messages could not be withdrawn again, so a check that comes before create()
// has set it reports no error and shows nothing.
int CatalogueItemWindow::checkAll() {
  if (!messages.hasKey()) return 0;
  ListOfMessage found = checkItem();
  return messages.show(found) ? 1 : 0;
}

// The messages point to widgets of this window, so they are withdrawn before it closes.
void CatalogueItemWindow::onClose() {
  messages.clear();
  close(TRUE);
}

// Checks afresh instead of relying on the delayed check, which may still be pending after the last
// edit. A failed save, or an answer other than Quit, returns 0 and leaves the window open with its
// input.
long CatalogueItemWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (checkAll() <= 0) {
    if (!storeWithPages([this]() { return saveChanges(); }, sender, selector, data)) {
      reportFailedSave(this);
      return 0;
    }
    onClose();
    return 1;
  }
  if (!quitWithoutSaving(this, gettext(kind.invalidCaption), gettext(kind.invalidText))) return 0;
  // This path closes the window as well, since onCancelButtonClicked() ends in onClose().
  if (kind.quitRunsCancel) return onCancelButtonClicked(sender, selector, data);
  onClose();
  return 1;
}

long CatalogueItemWindow::onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  PanelisedWindow::onCancelButtonClicked(sender, selector, data);
  onClose();
  return 1;
}

// The target must be of the same kind and already created: its cost widgets are used whenever this
// window has them. Choosers are copied by position, not by name, which relies on both windows
// listing the same rows in the same order. FALSE keeps the choosers from notifying, so no price is
// recalculated through them, and the check is run explicitly at the end.
int CatalogueItemWindow::copyShared(CatalogueItemWindow* target) {
  target->active->setDataValue(active->getDataValue());
  target->name->setDataValue(name->getText() + gettext(" *másolat*"));
  target->description->setDataValue(description->getDataValue());
  target->barcode->setDataValue(barcode->getText());
  target->priceWidgets.net->setDataValue(priceWidgets.net->getText());
  target->priceWidgets.gross->setDataValue(priceWidgets.gross->getText());
  if (priceWidgets.cost) target->priceWidgets.cost->setDataValue(priceWidgets.cost->getText());
  target->priceWidgets.vat->setCurrentItem(priceWidgets.vat->getCurrentItem(), FALSE);
  target->measure->setCurrentItem(measure->getCurrentItem(), FALSE);
  target->priceWidgets.netCurrency->setCurrentItem(priceWidgets.netCurrency->getCurrentItem(), FALSE);
  target->priceWidgets.grossCurrency->setCurrentItem(priceWidgets.grossCurrency->getCurrentItem(), FALSE);
  if (priceWidgets.costCurrency)
    target->priceWidgets.costCurrency->setCurrentItem(priceWidgets.costCurrency->getCurrentItem(), FALSE);
  return target->checkAll();
}

long CatalogueItemWindow::onInputChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

// Prices are updated before the check is proposed, so the check sees the amounts that belong
// together. The net and gross handlers below work the same way, each naming the amount the user
// edited.
long CatalogueItemWindow::onVATChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onVATChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long CatalogueItemWindow::onPriceChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onNetChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long CatalogueItemWindow::onPriceWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onGrossChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

// Passes the chooser that was changed, so `prices` can tell it from the ones that have to follow.
// The next two handlers differ only in that argument.
long CatalogueItemWindow::onCurrencyChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::NET_CURRENCY);
  proposeCheckAll();
  return 1;
}

long CatalogueItemWindow::onCurrencyWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::GROSS_CURRENCY);
  proposeCheckAll();
  return 1;
}

long CatalogueItemWindow::onCurrencyCostChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::COST_CURRENCY);
  proposeCheckAll();
  return 1;
}

}
