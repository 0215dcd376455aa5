/*
 * Edits a suite and the table of items it bundles. create() builds the widgets, loads the suite's
 * own record and then its item rows, and runs a first check. Later input reaches onChange() or one
 * of the price handlers, which end by proposing another check; checkAll() sums the items afresh,
 * compares the sum with the net price and replaces the messages. Its findings do not stop a save.
 * OK ends an open cell edit and calls saveSuite(), which writes the suite first, because the rows
 * need its id, and then the rows in the same transaction.
 */
#include "SuiteDataWindow.h"

#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBTable.h"
#include "DBTableFocusEvent.h"
#include "DBTableItem.h"
#include "DBTransaction.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "LookupTables.h"
#include "PSSItemLoader.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>
#include <vector>

// ID_CHANGE is bound to both SEL_CHANGED and SEL_COMMAND because text inputs, the measure chooser
// and the check box share it. Net and gross are recalculated only on SEL_COMMAND, while an edit of
// the cost merely proposes a check.
FXDEFMAP(Korvane::SuiteDataWindow) SuiteDataWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE, Korvane::SuiteDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_PRICE, Korvane::SuiteDataWindow::onSuitePriceChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_PRICE_WITH_TAX, Korvane::SuiteDataWindow::onSuitePriceWithTaxChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_VAT, Korvane::SuiteDataWindow::onSuiteVATChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_CURRENCY, Korvane::SuiteDataWindow::onSuiteCurrencyChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_CURRENCY_WITH_TAX,
            Korvane::SuiteDataWindow::onSuiteCurrencyWithTaxChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_CURRENCY_COST, Korvane::SuiteDataWindow::onSuiteCurrencyCostChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::SuiteDataWindow::ID_COST, Korvane::SuiteDataWindow::onChange),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::SuiteDataWindow::ID_CHANGE, Korvane::SuiteDataWindow::onChange),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::SuiteDataWindow::ID_CHANGE, Korvane::SuiteDataWindow::onChange),
  FXMAPFUNC(FX::SEL_REPLACED, Korvane::SuiteDataWindow::ID_TABLE, Korvane::SuiteDataWindow::onChange),
  FXMAPFUNC(FX::SEL_UPDATE, Korvane::DBTable::ID_DELETEROW, Korvane::SuiteDataWindow::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::DBTable::ID_DELETEROW, Korvane::SuiteDataWindow::onDeleteRow),
};

namespace Korvane {

FXIMPLEMENT(SuiteDataWindow, PanelisedWindow, SuiteDataWindowMap, ARRAYNUMBER(SuiteDataWindowMap))

namespace {

const char PRECISION = 4;

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

TobrelSettings* settingsOf(FX::FXApp* app) {
  return static_cast<Tobrel*>(app)->settings;
}

FX::FXString homeCurrency(FX::FXApp* app) {
  TobrelSettings* settings = settingsOf(app);
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

FXExt::FXDecimal decimalOf(const FX::FXString& text) {
  return CataloguePriceFields::parse(text);
}

bool isMenuCommand(FX::FXObject* sender) {
  return sender && sender->isMemberOf(FXMETACLASS(FX::FXMenuCommand));
}

// Sets the price to the lower end of the band the check allows.
class Corrector : public RepairEvent {
public:
  Corrector(const FXExt::FXDecimal& value, const FXExt::FXDecimal& ratio, DBInput* price, DBForm* window)
      : value(value), ratio(ratio), price(price), window(window) {}

  // With a value of 1000 and a ratio of 0.2 the price becomes (1 - 0.2) * 1000 = 800, also when it
  // was too high before. That sits exactly on the limit, which checkAll() accepts. The text is
  // selected and focused so the user can type over the proposal.
  void execute(Message*, int) override {
    price->setDataValue(((FXExt::FXDecimal(1, 0, PRECISION) - ratio) * value).toString());
    price->selectAll();
    price->setFocus();
    window->proposeCheckAll();
  }

private:
  // The value and the band as they stood at the check that created this repair; they are not read
  // again when it runs.
  FXExt::FXDecimal value;
  FXExt::FXDecimal ratio;
  DBInput* price;
  DBForm* window;
};

}

SuiteDataWindow::SuiteDataWindow() : messages(nullptr, this) {}

// The title starts empty because the name is not loaded yet; create() sets the real one after the
// record has been read.
SuiteDataWindow::SuiteDataWindow(TobrelWindow* mainWindow, SuiteListWindow* listWindow)
    : PanelisedWindow(mainWindow->mdiClient, FX::FXString(), application(mainWindow)->icon_suite,
                      mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listWindow(listWindow),
      messages(mainWindow, this) {}

TobrelDatabase* SuiteDataWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

void SuiteDataWindow::createGUI(FX::FXComposite* page) {
  TobrelDatabase* db = database();
  FX::FXGroupBox* group = new FX::FXGroupBox(page, FX::FXString(), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  active = new DBChkInput(group, "active", gettext("aktív"), this, ID_CHANGE);
  FX::FXMatrix* grid = EditorLayout::grid(group);
  FX::FXLabel* nameCaption = EditorLayout::caption(grid, gettext("Név:"));
  name = new DBInput(grid, mainWindow, nameCaption, "name", 20, this, ID_CHANGE,
                     FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_CENTER_Y);
  EditorLayout::caption(grid, gettext("Leírás:"));
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      grid, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_HEIGHT, 0, 0,
      0, 40, 0, 0, 0, 0);
  description = new DBInputBox(box, "description", this, ID_CHANGE, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  EditorLayout::caption(grid, gettext("SZJ:"));
  szj = EditorLayout::input(grid, "szj", this, ID_CHANGE);
  FX::FXLabel* barcodeCaption = EditorLayout::caption(grid, gettext("Vonalkód:"));
  barcode = new DBInput(grid, mainWindow, barcodeCaption, "barcode", 20, this, ID_CHANGE,
                        FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_CENTER_Y);
  EditorLayout::caption(grid, gettext("Mennyiségi egység:"));
  measure = EditorLayout::chooser(grid, "t_measure_1", this, ID_CHANGE);
  CatalogueChoosers::fill(measure, db, Measure::getMap);
  // The ids are matched by position: net, its currency, cost, its currency, VAT, gross, its
  // currency. Swapping two would send an input's events to the wrong handler.
  EditorLayout::priceRows(grid, this, db, priceWidgets,
                          {ID_PRICE, ID_CURRENCY, ID_COST, ID_CURRENCY_COST, ID_VAT, ID_PRICE_WITH_TAX, ID_CURRENCY_WITH_TAX});
  // The suite keeps the currency it has: the choosers only show it.
  priceWidgets.netCurrency->disable();
  priceWidgets.costCurrency->disable();
  priceWidgets.grossCurrency->disable();

  FX::FXGroupBox* items = new FX::FXGroupBox(page, gettext("A szett tartalma"),
                                             FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* strip = new FX::FXHorizontalFrame(items, FX::LAYOUT_FILL_X);
  new FX::FXLabel(strip, gettext("Összérték:"));
  valueLabel = new FX::FXLabel(strip, FX::FXString(), nullptr, FX::LABEL_NORMAL | FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X |
                                                                   FX::JUSTIFY_RIGHT);
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(items, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                                                       0, 0, 0, 0, 0, 0, 0);
  table = new DBTable(frame, this, ID_TABLE, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
}

void SuiteDataWindow::create() {
  PanelisedWindow::create();
  TobrelDatabase* db = database();
  setPersister(new SuitePersister(db));
  isNew = id < 0;
  // checkAll() returns at once while there is no key, so a check that runs before this line sends
  // no messages.
  messages.setKey("SUITE", id);
  std::unique_ptr<DataBaseValueLoader> loader(getLoader());
  loadData(loader.get());
  setTitle(getName());

  // The columns must exist before they can be configured below, and the size must be set before
  // the items are loaded, since FOX's setTableSize() discards the cells a table holds.
  table->setTableSize(0, COLUMNS);
  table->setColumnCellJustify(NAME, FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
  // Unit and price are read-only because onChange() fills them from the picked record.
  table->setColumnReadOnly(UNIT, 1);
  table->setColumnReadOnly(PRICE, 1);
  // A suite is never one of its own items.
  table->setColumnLoader(NAME, new PSSItemLoader(db, id));
  // The event adds the first row and edits its name: the id columns before it are hidden.
  emptyTableFocus = messages.keep(new DBTableFocusEvent(table, -1, NAME, true));
  std::unique_ptr<DataBaseValueLoader> items(table->getLoader());
  loadItemList(items.get());
  // Headers and widths follow the order of the column enum. Width 0 hides the three item id
  // columns and the owner column; their headers are raw names, so the loop below translates only
  // NAME to PRICE.
  const char* headers[COLUMNS] = {"t_product_1", "t_service_1", "t_suite_1", "Megnevezés",
                                  "Mennyiség",   "Egység",      "Egységár",  "t_suite_2"};
  const FX::FXint widths[COLUMNS] = {0, 0, 0, 200, 50, 50, 100, 0};
  for (int column = 0; column < COLUMNS; column++) {
    table->setColumnText(column, column >= NAME && column <= PRICE ? gettext(headers[column]) : headers[column]);
    table->setColumnWidth(column, widths[column]);
  }
  checkAll();
}

void SuiteDataWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  active->setCheck(TRUE);
  CatalogueRecordStore::loadSuite(db, id, loader);
  prices.load(priceWidgets, db, isNew, homeCurrency(getApp()), true);
}

void SuiteDataWindow::loadItemList(DataBaseValueLoader* loader) {
  CatalogueRecordStore::loadSuiteItems(database(), id, loader);
  calculateValueOfSuite();
}

// Two rows of 1000 * 2 and 250.5 * 1 give 2250.5, and an empty table gives 0. The label shows the
// home currency whatever the currency choosers hold. checkAll() calls this too, so each full check
// also refreshes the label.
FXExt::FXDecimal SuiteDataWindow::calculateValueOfSuite() {
  FXExt::FXDecimal sum(0, 0, PRECISION);
  for (FX::FXint row = table->getNumRows() - 1; row >= 0; row--)
    sum += decimalOf(table->getItemText(row, PRICE)) * decimalOf(table->getItemText(row, QUANTITY));
  valueLabel->setText(Invoice::formatNumber(sum.round(2).toString()) + " " + homeCurrency(getApp()));
  return sum;
}

// Copes with a name input that does not exist yet and then gives the general title, as it does for
// an empty name. The name Alap gives "Szett [Alap] adatai".
FX::FXString SuiteDataWindow::getName() {
  const FX::FXString shown = name ? name->getDataValue() : FX::FXString();
  return shown.empty() ? FX::FXString(gettext("Szett adatai")) : FX::FXStringFormat(gettext("Szett [%s] adatai"), shown.text());
}

int SuiteDataWindow::checkAll() {
  if (!messages.hasKey()) return 1;
  TobrelSettings* settings = settingsOf(getApp());
  const int percent = settings ? settings->PriceRatio->getValue() : 20;
  const FXExt::FXDecimal value = calculateValueOfSuite() + decimalOf(priceWidgets.cost->getText());
  const FXExt::FXDecimal price = decimalOf(priceWidgets.net->getText());
  // A value of 0 gets the ratio 0 instead of a division by zero. With 20 percent that lies below
  // 0.8, so a suite whose items are worth nothing is still reported.
  const FXExt::FXDecimal ratio = value == 0 ? FXExt::FXDecimal(0, 0, PRECISION) : price / value;
  const FXExt::FXDecimal band = FXExt::FXDecimal(percent, 0, PRECISION) / 100;
  const FXExt::FXDecimal one(1, 0, PRECISION);
  messages.clear();

  const FX::FXString suite = gettext("Szett: ") + name->getDataValue();
  auto send = [&](const char* code, FX::FXuint level, const FX::FXString& text, const FX::FXString& location,
                  MessageEvent* focus, MessageEvent* repair = nullptr) {
    messages.send(new Message(messages.getKey() + "-" + code, level, text, location, focus, repair));
  };
  const bool empty = table->getNumRows() == 0;
  // Both limits are allowed prices. With 20 percent, items worth 900 and a cost of 100, the value
  // is 1000: a price of 1200 gives 1.2 and passes, 1250 gives 1.25 and is reported. A suite
  // without items skips this and gets the warning below instead.
  if (!empty && (ratio > one + band || ratio < one - band)) {
    send("PRICEOUTOFRANGE", Message::LEVEL_WARNING,
         FX::FXStringFormat(gettext("A megadott ár (%s), és a kalkulált érték (%s) között az eltérés nagyobb mint %s%%!)"),
                            price.round(2).toString().text(), value.round(2).toString().text(),
                            FX::FXStringVal(percent).text()),
         suite + gettext(" - Ár"), messages.focusOn(priceWidgets.net),
         messages.keep(new Corrector(value, band, priceWidgets.net, this)));
  }
  if (empty) {
    send("SUITEISEMPTY", Message::LEVEL_WARNING, gettext("A Szett üres!"), suite + gettext(" - Lista"), emptyTableFocus);
  }
  if (name->getDataValue().empty())
    send("SUITENAMEMISSING", Message::LEVEL_ERROR, gettext("Nem adta meg a szett nevét!"), gettext("Szett: ??? - Név"),
         messages.focusOn(name));
  if (measure->getDataValue().empty())
    send("SUITEMEASUREMISSING", Message::LEVEL_ERROR, gettext("Nem adta meg a szett mennyiségi egységét!"),
         suite + gettext(" - Mennyiségi egység"), messages.focusOn(measure));
  // A price text that is filled in but comes out as zero counts as missing too.
  if (priceWidgets.net->getDataValue().empty() || price == 0)
    send("SUITEPRICEMISSING", Message::LEVEL_ERROR, gettext("Nem adta meg a szett árát!"), suite + gettext(" - Ár"),
         messages.focusOn(priceWidgets.net));
  if (priceWidgets.vat->getDataValue().empty())
    send("SUITEVATRATEMISSING", Message::LEVEL_ERROR, gettext("Nem adta meg a szett ÁFA-kulcsát!"),
         suite + gettext(" - ÁFA-kulcs"), messages.focusOn(priceWidgets.vat));
  return 1;
}

DBTablePersister* SuiteDataWindow::getItemPersister() {
  return new SuiteItemPersister(database());
}

bool SuiteDataWindow::saveSuite() {
  // Saving can give a new suite its id. If the transaction then fails, that id belongs to no
  // stored row, so the old one is put back below and the next attempt starts from the same state.
  const int before = id;
  std::unique_ptr<DBTransaction> unit(database()->tx(""));
  if (unit->isStarted() && saveChanges()) {
    // The rows take the owner only now, after saveChanges(), because rows picked in a new suite
    // still carry the negative id it had then.
    for (FX::FXint row = 0; row < table->getNumRows(); row++) table->setItemText(row, OWNER, FX::FXStringVal(id));
    std::unique_ptr<DBTablePersister> persister(getItemPersister());
    if (table->saveToDB(persister.get()) && unit->commit()) return true;
  }
  // Reached when any step failed. The conditions leave out a transaction that never started, one
  // already committed and one already rolled back, so no ended transaction is rolled back a second
  // time.
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  id = before;
  return false;
}

void SuiteDataWindow::onClose() {
  // The messages go first, because closing an FOX MDI child normally deletes it; after close() no
  // member may be used, and callers just return a constant.
  messages.clear();
  close(TRUE);
}

long SuiteDataWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // Ends an edit still open in a cell, so that its text is part of what gets saved.
  table->acceptInput(TRUE);
  // On failure the window stays open with the user's input, and only a successful save goes on to
  // onClose().
  if (!storeWithPages([this]() { return saveSuite(); }, sender, selector, data)) {
    reportFailedSave(this);
    return 0;
  }
  onClose();
  return 1;
}

long SuiteDataWindow::onCancelButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  onClose();
  return 1;
}

long SuiteDataWindow::onChange(FX::FXObject* sender, FX::FXSelector, void*) {
  if (sender == table && table->getCurrentColumn() == NAME && table->getCurrentRow() >= 0) {
    const FX::FXint row = table->getCurrentRow();
    const DBTableDataItem* picked = tableRecord(table->getItem(row, NAME));
    // The record is tab-separated: field 0 names the item, field 6 its unit and field 8 its price.
    // The item's first digit is the kind and the rest the id, so "2145" is kind 2, and 145 goes
    // into column 2 - 1, SERVICE. With nothing picked the record is empty, the kind is 0, and unit
    // and price are blanked.
    const FX::FXString record = picked ? picked->record : FX::FXString();
    const FX::FXString item = record.section('\t', 0);
    table->setItemText(row, UNIT, record.section('\t', 6));
    // All three ids are reset first, so that changing a row from a product to a service does not
    // leave both set.
    for (int column : {PRODUCT, SERVICE, SUITE}) table->setItemText(row, column, "NULL");
    const int kind = item.empty() ? 0 : item[0] - '0';
    table->setItemText(row, OWNER, FX::FXStringVal(id));
    table->setItemText(row, PRICE, record.section('\t', 8));
    if (kind > 0 && kind <= 3) table->setItemText(row, kind - 1, item.mid(1, 10));
  }
  proposeCheckAll();
  return -1;
}

long SuiteDataWindow::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  const bool current = table->getCurrentRow() >= 0;
  // A menu command is switched on or off by message; any other sender learns the state from the
  // return value alone.
  if (isMenuCommand(sender))
    sender->handle(this, FXSEL(FX::SEL_COMMAND, current ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
  return current ? 1 : -1;
}

long SuiteDataWindow::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  table->deleteSelectedRows([this](FX::FXint row) {
    table->setCurrentItem(row, 0, FALSE);
    return true;
  });
  return 1;
}

// In this handler and the five after it the price fields do their work before the check is
// proposed, because checkAll() reads the net input and must not see it half updated.
long SuiteDataWindow::onSuiteVATChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onVATChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long SuiteDataWindow::onSuitePriceChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onNetChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long SuiteDataWindow::onSuitePriceWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onGrossChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long SuiteDataWindow::onSuiteCurrencyChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::NET_CURRENCY);
  proposeCheckAll();
  return 1;
}

long SuiteDataWindow::onSuiteCurrencyWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::GROSS_CURRENCY);
  proposeCheckAll();
  return 1;
}

long SuiteDataWindow::onSuiteCurrencyCostChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::COST_CURRENCY);
  proposeCheckAll();
  return 1;
}

}
