/*
 * Supplies seven lookup editors with their columns, queries and persisters, while the base class
 * drives loading, deleting and saving. Column positions are the contract between the parts: the
 * list in setColumnTexts(), the persister's field list and countColumn must agree. Where usage is
 * counted, the count is the last column, untitled and hidden. Each loadData() runs its query first
 * and aligns the columns afterwards, and columns with a fixed choice get their choice lists before
 * the query. The currency editor also owns a worker thread, which it joins before it goes away.
 */
#include "BaseDataWindows.h"

#include "ComboLoader.h"
#include "Currency.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "LookupTableStore.h"
#include "LookupTables.h"
#include "MNBThread.h"
#include "Round.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <initializer_list>

namespace Korvane {

// These classes add no message handlers, so their maps are empty and FOX looks up messages in the
// base class's map.
FXIMPLEMENT(BaseDataPaymentWindow, BaseDataStringToNumeric, nullptr, 0)
FXIMPLEMENT(BaseDataVatRateWindow, BaseDataStringToNumeric, nullptr, 0)
FXIMPLEMENT(BaseDataMeasureWindow, BaseDataStringToNumeric, nullptr, 0)
FXIMPLEMENT(BaseDataPlaceWindow, BaseDataStringToNumeric, nullptr, 0)
FXIMPLEMENT(BaseDataCountryWindow, BaseDataStringToNumeric, nullptr, 0)
FXIMPLEMENT(BaseDataRoundWindow, BaseDataStringToNumeric, nullptr, 0)

FXDEFMAP(BaseDataCurrencyWindow) BaseDataCurrencyWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, BaseDataCurrencyWindow::ID_REFRESH_CURRENCY, BaseDataCurrencyWindow::onRefreshCurrency),
};
// Only the download command is handled here. Other messages fall through to the base class's map.
FXIMPLEMENT(BaseDataCurrencyWindow, BaseDataStringToNumeric, BaseDataCurrencyWindowMap,
            ARRAYNUMBER(BaseDataCurrencyWindowMap))

namespace {

const FXuint LEFT = FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y;

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

// A column of an editor's table: its title (none for the hidden usage
// count) and whether it is a check box.
struct Column {
  // Untranslated text: setColumns() passes it to gettext, so the lists below hold plain strings.
  // Null marks the hidden column.
  const char* title;
  bool checkBox;
};

// Each visible column starts as wide as its title, so that fitting the
// columns to the table keeps every title readable.
void setColumns(DBTable* table, std::initializer_list<Column> columns) {
  // Zero rows drop the old content, and the position in the list becomes the column index that
  // countColumn and the persisters rely on.
  table->setTableSize(0, FX::FXint(columns.size()));
  FX::FXint at = 0;
  for (const Column& column : columns) {
    if (column.title) {
      table->setColumnText(at, gettext(column.title));
      // The 24 extra pixels leave room around the text: a title measuring 100 pixels gives a
      // column of 124.
      table->setColumnWidth(at, table->getFont()->getTextWidth(table->getColumnText(at)) + 24);
    } else {
      table->setColumnText(at, FX::FXString());
      // Width 0 hides the column and also exempts it from the empty-cell check in saveAllowed().
      table->setColumnWidth(at, 0);
    }
    if (column.checkBox) table->setColumnType(at, DBTable::CHECKBOX);
    at++;
  }
}

// The loaded rows and the rows the user adds later alike.
void alignLeft(DBTable* table, std::initializer_list<int> columns) {
  for (int column : columns) {
    table->setContentColumnJustify(column, LEFT);
    table->setColumnCellJustify(column, LEFT);
  }
}

// A choice list from an (id, text) query.
template <class Query>
FX::FXString choices(TobrelDatabase* db, Query query) {
  ComboLoader loader;
  query(db, &loader);
  return loader.choices;
}

}

BaseDataPaymentWindow::BaseDataPaymentWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataPaymentWindow");
  setIcon(application(w)->icon_arrows);
  // Index of the untitled column in setColumnTexts(): three visible columns take 0 to 2, so the
  // count is 3. Adding a column means moving this too.
  countColumn = 3;
}

FX::FXString BaseDataPaymentWindow::getName() {
  return gettext("Fizetési módok");
}

void BaseDataPaymentWindow::setColumnTexts() {
  setColumns(getTable(), {{"Fizetési mód megnevezése", false}, {"Várakozási idő (nap)", false},
                          {"NAV XML adat", false}, {nullptr, false}});
}

void BaseDataPaymentWindow::loadData(DataBaseValueLoader* loader) {
  // The whole list is one translatable message, one choice per line with the code before the tab.
  // A translation may change only the text after each tab, because the codes are the values that
  // go with the nav column. The list is set before the rows load.
  getTable()->setColumnValues(2, gettext("OTHER\tEgyéb\nTRANSFER\tÁtutalás\nCASH\tKészpénz\nCARD\tKártya\nVOUCHER\tUtalvány"),
                              true);
  LookupTableStore::loadPayments(database(), loader);
  alignLeft(getTable(), {0, 1});
}

DBTablePersister* BaseDataPaymentWindow::getPersister() {
  // One entry per table column, in the same order. The usage count is no field of the table, so it
  // takes an unnamed NOT_STORED entry that keeps the positions matching.
  return new LookupTablePersister(database(), "t_payment", "t_payment_id",
                                  {{"name", LookupTablePersister::TEXT},
                                   {"delay", LookupTablePersister::INTEGER},
                                   {"nav", LookupTablePersister::TEXT},
                                   {"", LookupTablePersister::NOT_STORED}},
                                  true);
}

BaseDataVatRateWindow::BaseDataVatRateWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataVatRateWindow");
  setIcon(application(w)->icon_percent);
  countColumn = 2;
}

FX::FXString BaseDataVatRateWindow::getName() {
  return gettext("ÁFA-kulcsok");
}

void BaseDataVatRateWindow::setColumnTexts() {
  setColumns(getTable(), {{"ÁFA megnevezése", false}, {"Százalékos értéke", false}, {nullptr, false}});
}

void BaseDataVatRateWindow::loadData(DataBaseValueLoader* loader) {
  LookupTableStore::loadVATRates(database(), loader);
  // Only the name is aligned left; the percentage keeps the table's own alignment.
  alignLeft(getTable(), {0});
}

DBTablePersister* BaseDataVatRateWindow::getPersister() {
  return new LookupTablePersister(database(), "t_vatrate", "t_vatrate_id",
                                  {{"name", LookupTablePersister::TEXT},
                                   {"value", LookupTablePersister::NUMBER},
                                   {"", LookupTablePersister::NOT_STORED}},
                                  true);
}

// Reached from menu updates as well as from deletions, so merely offering the delete command on a
// used rate locks its percentage.
long BaseDataVatRateWindow::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const long answer = BaseDataStringToNumeric::isDeleteEnabled(sender, selector, data);
  // The percentage of a rate in use is not edited either.
  if (answer < 0 && getTable()->getCurrentRow() >= 0) getTable()->disableItem(getTable()->getCurrentRow(), 1);
  return answer;
}

BaseDataCurrencyWindow::BaseDataCurrencyWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataCurrencyWindow");
  setIcon(application(w)->icon_currency);
  countColumn = 2;
  // FOX splits the button text at tabs into label, tooltip and status line help. The tooltip is
  // left empty here, and the & makes B the hot key.
  downloadButton = new FX::FXButton(getButtonRow(),
                                    gettext("MN&B adatok letöltése\t\tAz árfolyamok letöltése az MNB honlapjáról."),
                                    nullptr, this, ID_REFRESH_CURRENCY,
                                    FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_LEFT, 0, 0, 0, 0, 20, 20, 2, 2);
  // Created after the base class's button row, so the date line is placed below it.
  FX::FXHorizontalFrame* dateLine = new FX::FXHorizontalFrame(getOuterFrame(), FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X);
  new FX::FXLabel(dateLine, gettext("Árfolyamok kelte:"));
  dateLabel = new FX::FXLabel(dateLine, FX::FXString());
}

// The worker was given a pointer to this window, so it has to end before the window's members do.
// Closing during a download therefore waits for it.
BaseDataCurrencyWindow::~BaseDataCurrencyWindow() {
  if (worker) {
    worker->join();
    delete worker;
  }
}

FX::FXString BaseDataCurrencyWindow::getName() {
  return gettext("Pénznemek és árfolyamok");
}

void BaseDataCurrencyWindow::setColumnTexts() {
  TobrelSettings* settings = application(getMainWindow())->settings;
  // Without settings the title falls back to HUF and reads "Árfolyam értéke (HUF)".
  const FX::FXString home = settings ? settings->Currency->getValue() : FX::FXString("HUF");
  const FX::FXString rateTitle = FX::FXStringFormat(gettext("Árfolyam értéke (%s)"), home.text());
  // setColumns() passes the finished title to gettext again, which returns a text it has no
  // translation for unchanged. rateTitle must outlive the call, as Column keeps only the pointer.
  setColumns(getTable(), {{"Pénznem megnevezése", false}, {rateTitle.text(), false}, {nullptr, false}});
}

// Static, so it needs no open window. Without an application or settings the date comes back
// empty, though the rows are still loaded.
FX::FXString BaseDataCurrencyWindow::loadCurrencyListWithCount(TobrelDatabase* db, DataBaseValueLoader* loader) {
  LookupTableStore::loadCurrencies(db, loader);
  TobrelSettings* settings = db->getApp() ? db->getApp()->settings : nullptr;
  return settings ? settings->loadDBSetting("LastCurrencyDate", "") : FX::FXString();
}

void BaseDataCurrencyWindow::loadData(DataBaseValueLoader* loader) {
  // The date is read again on each reload, so the label keeps step with the rows. Its dashes are
  // shown as dots.
  FX::FXString date = loadCurrencyListWithCount(database(), loader);
  date.substitute('-', '.');
  dateLabel->setText(date);
  alignLeft(getTable(), {0});
}

DBTablePersister* BaseDataCurrencyWindow::getPersister() {
  return new CurrencyPersister(database());
}

long BaseDataCurrencyWindow::onRefreshCurrency(FX::FXObject*, FX::FXSelector, void*) {
  // A click during a running download is ignored, so at most one worker runs at a time.
  if (worker && worker->running()) return 1;
  MNBThread* started = new MNBThread(getApp(), database(), this);
  // A finished worker is still held here; it is joined and deleted before its pointer is replaced.
  // The new thread starts only after that.
  if (worker) {
    worker->join();
    delete worker;
  }
  worker = started;
  worker->start();
  return 1;
}

BaseDataMeasureWindow::BaseDataMeasureWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataMeasureWindow");
  setIcon(application(w)->icon_measurement);
  // One visible column, so the count sits at index 1.
  countColumn = 1;
}

FX::FXString BaseDataMeasureWindow::getName() {
  return gettext("Mennyiségi egységek");
}

void BaseDataMeasureWindow::setColumnTexts() {
  setColumns(getTable(), {{"Mennyiségi egység megnevezése", false}, {nullptr, false}});
}

void BaseDataMeasureWindow::loadData(DataBaseValueLoader* loader) {
  LookupTableStore::loadMeasures(database(), loader);
  alignLeft(getTable(), {0});
}

DBTablePersister* BaseDataMeasureWindow::getPersister() {
  // Only the name is written; the second entry stands for the hidden count.
  return new LookupTablePersister(database(), "t_measure", "t_measure_id",
                                  {{"name", LookupTablePersister::TEXT}, {"", LookupTablePersister::NOT_STORED}},
                                  true);
}

BaseDataPlaceWindow::BaseDataPlaceWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataPlaceWindow");
  setIcon(application(w)->icon_placetype);
  // The same layout as the measures: the name at 0 and the count at 1.
  countColumn = 1;
}

FX::FXString BaseDataPlaceWindow::getName() {
  return gettext("Közterülettípusok");
}

void BaseDataPlaceWindow::setColumnTexts() {
  setColumns(getTable(), {{"Közterület típusának megnevezése", false}, {nullptr, false}});
}

void BaseDataPlaceWindow::loadData(DataBaseValueLoader* loader) {
  LookupTableStore::loadPlaceTypes(database(), loader);
  alignLeft(getTable(), {0});
}

DBTablePersister* BaseDataPlaceWindow::getPersister() {
  return new LookupTablePersister(database(), "t_placetype", "t_placetype_id",
                                  {{"name", LookupTablePersister::TEXT}, {"", LookupTablePersister::NOT_STORED}},
                                  true);
}

BaseDataCountryWindow::BaseDataCountryWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataCountryWindow");
  setIcon(application(w)->icon_country);
  // Two texts and two check boxes take 0 to 3, which leaves 4 for the count. loadData() uses the
  // same indexes as literals, so they change together.
  countColumn = 4;
}

FX::FXString BaseDataCountryWindow::getName() {
  return gettext("Országok");
}

void BaseDataCountryWindow::setColumnTexts() {
  // The check box columns are exempt from the empty-cell check, so an unticked box does not block
  // saving.
  setColumns(getTable(), {{"Ország megnevezése", false}, {"Rövidítése (2 betűs kódja)", false}, {"EU tag", true},
                          {"aktív", true}, {nullptr, false}});
}

void BaseDataCountryWindow::loadData(DataBaseValueLoader* loader) {
  LookupTableStore::loadCountries(database(), loader);
  alignLeft(getTable(), {0, 1});
  DBTable* table = getTable();
  // Runs on each load, because the cells are new each time. A country with count "0" keeps its box
  // editable, while one with count "2" has column 3 locked. Column 2 stays editable either way.
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    FX::FXTableItem* count = table->getItem(row, 4);
    if (!count || count->getText() == "0") continue;
    if (DBCheckBoxTableItem* active = dynamic_cast<DBCheckBoxTableItem*>(table->getItem(row, 3)))
      active->setEdit(false);
  }
}

DBTablePersister* BaseDataCountryWindow::getPersister() {
  // Both check boxes are stored as integers, in the order of their columns.
  return new LookupTablePersister(database(), "t_country", "t_country_id",
                                  {{"name", LookupTablePersister::TEXT},
                                   {"countrycode", LookupTablePersister::TEXT},
                                   {"iseu", LookupTablePersister::INTEGER},
                                   {"active", LookupTablePersister::INTEGER},
                                   {"", LookupTablePersister::NOT_STORED}},
                                  true);
}

// countColumn keeps its default of -1, so the base class allows any rule to be deleted, and no
// hidden column or NOT_STORED entry is needed.
BaseDataRoundWindow::BaseDataRoundWindow(TobrelWindow* w) : BaseDataStringToNumeric(w) {
  setWindowId("BaseDataRoundWindow");
  setIcon(application(w)->icon_round);
}

FX::FXString BaseDataRoundWindow::getName() {
  return gettext("Kerekítési szabályok");
}

void BaseDataRoundWindow::setColumnTexts() {
  setColumns(getTable(), {{"Pénznem", false}, {"Fizetési mód", false}, {"Kerekítés típusának megnevezése", false}});
}

void BaseDataRoundWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  DBTable* table = getTable();
  // The lists are queried again on each activation, so a currency or payment mode added meanwhile
  // is offered.
  FX::FXString payments = choices(db, PaymentMode::getMap);
  // The newline separates the extra choice from the list before it; an empty list must not begin
  // with a blank line. The extra line has nothing before its tab, so this choice carries an empty
  // id.
  if (!payments.empty()) payments.append('\n');
  payments.append(FX::FXString("\t") + gettext("Összes fizetési mód"));
  table->setColumnValues(0, choices(db, Currency::viewCurrencypairs), true);
  table->setColumnValues(1, payments, true);
  table->setColumnValues(2, choices(db, Round::getMap), true);
  LookupTableStore::loadRoundingRules(db, loader);
  alignLeft(table, {0, 1, 2});
}

DBTablePersister* BaseDataRoundWindow::getPersister() {
  // The three fields hold ids of other tables, hence INTEGER, although the cells offer texts to
  // choose from.
  return new LookupTablePersister(database(), "t_round", "t_round_id",
                                  {{"t_currency_1", LookupTablePersister::INTEGER},
                                   {"t_payment_1", LookupTablePersister::INTEGER},
                                   {"t_roundtype_1", LookupTablePersister::INTEGER}},
                                  true);
}

}
