/*
 * Shows partners, products, services and suites in list windows that share one base. The base
 * builds the filter and the list and handles the events; the derived windows supply the headers,
 * the query, the editor to open and the delete steps. Activating a window or changing the filter
 * leads to reload(), which lets loadData() pass the filter text to CatalogueListStore, whose rows
 * go through a loader into the list, and then refreshes the statistics line. Price column numbers,
 * header order and the columns of the queries depend on each other and have to change together.
 */
#include "CatalogueListWindows.h"

#include "CatalogueListStore.h"
#include "CatalogueWindows.h"
#include "DBTransaction.h"
#include "DBIconList.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "IconListFilter.h"
#include "ListStatistics.h"
#include "Partner.h"
#include "Product.h"
#include "Service.h"
#include "Suite.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <cstring>

#include <memory>
#include <vector>

namespace Korvane {

// ID_NEW and ID_DELETE are the list's own commands, sent to this window as its target.
// SEL_SELECTED with id 0 arrives when the window becomes the active one.
FXDEFMAP(CatalogueListWindow) CatalogueListWindowMap[] = {
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, CatalogueListWindow::ID_LIST, CatalogueListWindow::onDblClick),
  FXMAPFUNC(FX::SEL_CLICKED, CatalogueListWindow::ID_LIST, CatalogueListWindow::onRefreshStat),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_NEW, CatalogueListWindow::onAddRow),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_DELETE, CatalogueListWindow::onDeleteRow),
  FXMAPFUNC(FX::SEL_COMMAND, CatalogueListWindow::ID_FILTER, CatalogueListWindow::onRefresh),
  FXMAPFUNC(FX::SEL_SELECTED, 0, CatalogueListWindow::onActivated),
};

// The base cannot be created by itself. The four windows have empty maps of their own, so events
// fall through to the base's handlers, which call the virtual methods.
FXIMPLEMENT_ABSTRACT(CatalogueListWindow, FXExt::FXTDIChild, CatalogueListWindowMap, ARRAYNUMBER(CatalogueListWindowMap))
FXIMPLEMENT(PartnerListWindow, CatalogueListWindow, nullptr, 0)
FXIMPLEMENT(ProductListWindow, CatalogueListWindow, nullptr, 0)
FXIMPLEMENT(ServiceListWindow, CatalogueListWindow, nullptr, 0)
FXIMPLEMENT(SuiteListWindow, CatalogueListWindow, nullptr, 0)

static_assert(int(CatalogueListWindow::ID_LAST) < int(DBIconList::ID_NEW),
              "the window's ids stay clear of the list's commands");

namespace {

// Works from the main window because the constructors below need the icons before their own base
// is built.
Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

// The result may be null; callers test it and fall back to a default.
TobrelSettings* settingsOf(const FX::FXWindow* window) {
  return static_cast<Tobrel*>(window->getApp())->settings;
}

FX::FXString homeCurrency(const FX::FXWindow* window) {
  TobrelSettings* settings = settingsOf(window);
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

// The id of the current row, 0 without one.
int currentId(DBIconList* list) {
  // The item data points to the record's id. A row without data gives 0 as well, so 0 means "no
  // record" and stays distinct from the -1 that asks for a new one.
  const FX::FXint current = list->getCurrentItem();
  if (current < 0) return 0;
  const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(current));
  return id ? *id : 0;
}

// The id has to be set before create(), because that is where an editor such as
// CatalogueItemWindow loads its record and decides from a negative id that it is new.
template <class Editor, class List>
void openEditor(TobrelWindow* mainWindow, List* list, int id) {
  Editor* editor = new Editor(mainWindow, list);
  editor->id = id;
  editor->create();
  editor->setFocus();
}

// The statistics line of a list: `format` takes the row count and sum of
// all rows, then of the selected ones.
FX::FXString statisticsLine(DBIconList* list, const Helper::ListStatisticsHelper& helper, const char* format,
                            const FX::FXWindow* window) {
  // `format` must take %d, %s, %d, %s in this order, and so must its translations, since nothing
  // checks the arguments against a text from gettext().
  int count = 0, selected = 0;
  FX::FXString sum, selectedSum;
  Helper::getStatistics(list, helper, &count, &sum, &selected, &selectedSum, homeCurrency(window));
  return FX::FXStringFormat(format, count, sum.text(), selected, selectedSum.text());
}

// The text goes through "%s" because it contains record names: a name such as "Akció 50%" must not
// be read as a format.
FX::FXuint ask(FX::FXWindow* owner, const char* caption, const FX::FXString& text) {
  return FXExt::FXPrompt::question(owner, FX::MBOX_YES_NO, caption, "%s", text.text());
}

}

// The derived constructors pass `kind` as a temporary, so it is gone once this constructor
// returns. Whatever is needed later, such as the price column, is copied out here. A priceColumn
// of -1 means a list without prices, which gets neither price captions nor a statistics line.
CatalogueListWindow::CatalogueListWindow(TobrelWindow* mainWindow, const Kind& kind)
    : FXExt::FXTDIChild(mainWindow->mdiClient, kind.windowId, FX::FXString(), nullptr, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      priceColumn(kind.priceColumn),
      mainWindow(mainWindow) {
  if (priceColumn >= 0) {
    bruttoCaption = gettext("Brutto egységár");
    nettoCaption = gettext("Netto egységár");
  }
  setIcon(kind.active);
  application(mainWindow)->applyWindowSettings(this);
  outerFrame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  filter = new IconListFilter(outerFrame, this, ID_FILTER, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      filter, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new DBIconList(kind.listName, box, this, ID_LIST,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_SINGLESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                        0, 0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
  // The shared icons are made on the display before the list shows them.
  if (getApp()->isInitialized()) {
    kind.inactive->create();
    kind.active->create();
  }
  list->setIconForStatus(0, kind.inactive);
  list->setIconForStatus(1, kind.active);
  list->setExportNames(gettext(kind.exportRow), gettext(kind.exportRoot));
  if (priceColumn >= 0) {
    FX::FXHorizontalFrame* line =
        new FX::FXHorizontalFrame(outerFrame, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    // Shown until the first reload() puts the real figures here. Lists without a price column
    // leave statLabel null, which refreshStat() tests.
    statLabel = new FX::FXLabel(line, gettext("Adatok betöltése folyamatban"), nullptr,
                                FX::LABEL_NORMAL | FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT);
  }
}

TobrelDatabase* CatalogueListWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

// A null title stands for the price column, whose caption depends on the gross or net setting.
// Other titles are passed untranslated and looked up here.
void CatalogueListWindow::addHeader(const char* title, int width, bool numeric) {
  list->addTitledHeader(title ? FX::FXString(gettext(title)) : priceCaption(), width,
                        numeric ? DBIconList::NUMERIC : DBIconList::TEXT);
}

// Decides both the caption and the price expression of the query, so the two agree after a reload.
// Without settings the lists show net prices.
bool CatalogueListWindow::grossPrice() const {
  TobrelSettings* settings = settingsOf(this);
  return settings && settings->BruttoPriceInList->getValue();
}

FX::FXString CatalogueListWindow::priceCaption() const {
  return grossPrice() ? bruttoCaption : nettoCaption;
}

// The title is set here because getName() is virtual and would not reach the derived class from
// the base constructor. No rows are loaded yet; that happens when the window is activated.
void CatalogueListWindow::create() {
  FXExt::FXTDIChild::create();
  setTitle(getName());
  list->setFocus();
}

// The price caption is renewed too, as the setting may have changed since the headers were added.
// The loader has its own scope so that it is gone before refreshStat() reads the list.
void CatalogueListWindow::reload() {
  if (priceColumn >= 0) list->setHeaderText(priceColumn, priceCaption());
  {
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    loadData(loader.get());
  }
  // The rows reach the list when their loader goes.
  refreshStat();
}

void CatalogueListWindow::refreshStat() {
  if (statLabel) statLabel->setText(statistics());
}

long CatalogueListWindow::onRefresh(FX::FXObject*, FX::FXSelector, void*) {
  reload();
  return 1;
}

// Queries again on activation, so changes saved in an editor show when the user returns to the
// list.
long CatalogueListWindow::onActivated(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FXExt::FXTDIChild::onSelected(sender, selector, data);
  reload();
  return 1;
}

// A click can change the selection, and with it the second half of the statistics line, but not
// the rows, so nothing is queried.
long CatalogueListWindow::onRefreshStat(FX::FXObject*, FX::FXSelector, void*) {
  refreshStat();
  return 1;
}

// The test is needed because currentId() answers 0 without a row, which an editor would take for
// an existing record and not for a new one.
long CatalogueListWindow::onDblClick(FX::FXObject*, FX::FXSelector, void*) {
  if (list->getCurrentItem() < 0) return 1;
  openRecord(currentId(list));
  return 1;
}

long CatalogueListWindow::onAddRow(FX::FXObject*, FX::FXSelector, void*) {
  openRecord(-1);
  return 1;
}

// The row numbers are collected first and stay valid through the loop, since the list itself is
// only rebuilt by the reload() at the end. Each confirmed row is deleted in a transaction of its
// own, so a failure leaves earlier deletions in place and stops the remaining ones.
long CatalogueListWindow::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  std::vector<FX::FXint> selected;
  for (FX::FXint i = 0; i < list->getNumItems(); i++)
    if (list->isItemSelected(i)) selected.push_back(i);
  for (FX::FXint row : selected) {
    const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(row));
    if (!id) continue;
    if (askDelete(list->getItemText(row)) != FX::MBOX_CLICKED_YES) continue;
    std::unique_ptr<DBTransaction> unit(database()->tx(""));
    // The chain stops at the first step that fails: nothing is deleted without a transaction, and
    // nothing is committed after a failed delete.
    if (unit->isStarted() && deleteRecord(*id) && unit->commit()) continue;
    // A failed delete or commit can leave the transaction open or already rolled back, so it is
    // rolled back only when it is still pending.
    if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Törlési hiba"), "%s",
                           gettext("A törlés nem sikerült, az adatbázis nem változott."));
    break;
  }
  // Runs after a failure or a refusal as well, so the list shows what the database holds.
  reload();
  return 1;
}

PartnerListWindow::PartnerListWindow(TobrelWindow* w)
    : CatalogueListWindow(w, {"PartnerListWindow", "PartnerList", "PartnerLista ", "Partner", application(w)->icon_partner,
                              application(w)->icon_partnerinactive, -1}) {}

// The headers follow the columns of loadPartners() and are added before the base creates the
// window.
void PartnerListWindow::create() {
  addHeader("Név", 50, false);
  addHeader("Cím", 100, false);
  addHeader("Telefon", 40, false);
  addHeader("Bankszámlaszám", 50, false);
  CatalogueListWindow::create();
}

FX::FXString PartnerListWindow::getName() {
  return gettext("Partnerek listája");
}

void PartnerListWindow::loadData(DataBaseValueLoader* loader) {
  getApp()->beginWaitCursor();
  CatalogueListStore::loadPartners(database(), getFilter()->getText(), loader);
  getApp()->endWaitCursor();
}

// The main window opens partner editors, so the id travels as the message data, packed into the
// pointer by way of FXival. The value -1 for a new partner takes the same route.
void PartnerListWindow::openRecord(int id) {
  getMainWindow()->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_PARTNER),
                          reinterpret_cast<void*>(FX::FXival(id)));
}

// The row text holds the columns separated by tabs: section 0 is the name and section 1 the
// address, which tells partners with the same name apart.
FX::FXuint PartnerListWindow::askDelete(const FX::FXString& rowText) {
  return ask(this, gettext("Partner törlése"),
             FX::FXStringFormat(gettext("Töröljem a(z) \"%s (%s)\" partnert?"), rowText.section('\t', 0).text(),
                                rowText.section('\t', 1).text()));
}

// The invoices are released first, and the partner is removed only if that worked. Both run in the
// transaction of onDeleteRow(), so when the removal fails the references come back with the
// rollback.
bool PartnerListWindow::deleteRecord(int id) {
  return CatalogueListStore::clearBuyerReferences(database(), id) && Partner(id).remove(database());
}

namespace {

// Rows of products that keep stock below their minimum take the low-stock colour.
class ProductRowLoader : public DBIconList::IconListLoader {
public:
  ProductRowLoader(DBIconList* list, FX::FXColor lowColor)
      : DBIconList::IconListLoader(list, zapDBIconListDataItem), lowColor(lowColor) {}

  // Called once per column, so `low` carries the finding from _color to _pinventory, which comes
  // later in the same row. With a minimum of 5 and a count of 3, _color is "0" and `low` becomes
  // true; the row is then coloured only if _pinventory is "1". The base handles the value in
  // between, before the current row is asked for. A null _color counts as not low.
  int processValue(int column, const char* name, const char* value) override {
    if (name && !strcmp(name, "_color")) low = value && !strcmp(value, "0");
    DBIconList::IconListLoader::processValue(column, name, value);
    if (name && !strcmp(name, "_pinventory") && value && !strcmp(value, "1") && low)
      if (DBIconItem* row = getCurrentItem()) row->setFontColor(lowColor);
    return 0;
  }

private:
  FX::FXColor lowColor;
  bool low = false;
};

}

// The 2 at the end of the kind is the price column: name is 0, stock is 1, and the header added
// with a null title comes third.
ProductListWindow::ProductListWindow(TobrelWindow* w)
    : CatalogueListWindow(w, {"ProductListWindow", "ProductList", "TermékLista ", "Termék", application(w)->icon_product,
                              application(w)->icon_productinactive, 2}) {
  TobrelSettings* settings = application(w)->settings;
  // Read once and kept for the window's lifetime. The header below and the query both go by this
  // copy, so changing the setting while the window is open cannot shift the columns against their
  // headers.
  barcodeColumn = settings && settings->BarCodeInProductList->getValue();
  addHeader("Termék neve", 100, false);
  addHeader("Aktuális készlet", 100, true);
  addHeader(nullptr, 50, true);
  addHeader("Utolsó beszerzési ár", 50, true);
  addHeader("ÁFA-kulcs", 30, false);
  addHeader("Utolsó beszerzés dátuma", 30, false);
  if (barcodeColumn) addHeader("Vonalkód", 50, false);
  addHeader("Leírás", 100, false);
}

FX::FXString ProductListWindow::getName() {
  return gettext("Termékek listája");
}

// The wait cursor calls have to stay paired, since FOX counts them.
void ProductListWindow::loadData(DataBaseValueLoader* loader) {
  getApp()->beginWaitCursor();
  CatalogueListStore::loadProducts(database(), getFilter()->getText(), grossPrice(), barcodeColumn, loader);
  getApp()->endWaitCursor();
}

// Replaces the base version because the rows need ProductRowLoader, which the list does not make
// itself. For that reason the list is emptied here, with FALSE to send no notifications. The
// colour is looked up on each reload, so a changed setting takes effect then. The inner scope ends
// the loader before the statistics are read.
void ProductListWindow::reload() {
  getList()->setHeaderText(priceColumn, priceCaption());
  TobrelSettings* settings = settingsOf(this);
  const FX::FXColor low = settings ? settings->LowColor->getValue() : FX::FXColor(0xFF0000FF);
  {
    getList()->clearItems(FALSE);
    ProductRowLoader loader(getList(), low);
    loadData(&loader);
  }
  refreshStat();
}

// The helper gets the price column 2 and the stock column 1, so both numbers have to follow any
// change in the header order.
FX::FXString ProductListWindow::statistics() {
  return statisticsLine(getList(), Helper::CountAndCcyStatisticsHelper(2, 1),
                        gettext("Összesen: %d termék, %s értékben. Kijelölve %d termék %s értékben"), this);
}

void ProductListWindow::openRecord(int id) {
  openEditor<ProductDataWindow>(getMainWindow(), this, id);
}

// Section 0 of the tab-separated row text is the product name, the first column.
FX::FXuint ProductListWindow::askDelete(const FX::FXString& rowText) {
  return ask(this, gettext("Termék törlése"),
             FX::FXStringFormat(gettext("Töröljem a(z) \"%s\" terméket?"), rowText.section('\t', 0).text()));
}

bool ProductListWindow::deleteRecord(int id) {
  return Product(id).remove(database());
}

// The price is column 1 here, directly after the name, and the null title must stay second among
// the headers to match it.
ServiceListWindow::ServiceListWindow(TobrelWindow* w)
    : CatalogueListWindow(w, {"ServiceListWindow", "ServiceList", "SzolgáltatásLista ", "Szolgáltatás",
                              application(w)->icon_service, application(w)->icon_serviceinactive, 1}) {
  addHeader("Név", 50, false);
  addHeader(nullptr, 50, true);
  addHeader("Mennyiségi egység", 30, false);
  addHeader("ÁFA-kulcs", 30, false);
  addHeader("Leírás", 50, false);
}

FX::FXString ServiceListWindow::getName() {
  return gettext("Szolgáltatások listája");
}

void ServiceListWindow::loadData(DataBaseValueLoader* loader) {
  getApp()->beginWaitCursor();
  CatalogueListStore::loadServices(database(), getFilter()->getText(), grossPrice(), loader);
  getApp()->endWaitCursor();
}

// Only the price column is passed, because this list has no stock count to go with it.
FX::FXString ServiceListWindow::statistics() {
  return statisticsLine(getList(), Helper::CcyStatisticsHelper(1),
                        gettext("Összesen: %d szolgáltatás, %s értékben. Kijelölve %d szolgáltatás %s értékben"), this);
}

void ServiceListWindow::openRecord(int id) {
  openEditor<ServiceDataWindow>(getMainWindow(), this, id);
}

FX::FXuint ServiceListWindow::askDelete(const FX::FXString& rowText) {
  return ask(this, gettext("Szolgáltatás törlése"),
             FX::FXStringFormat(gettext("Töröljem a(z) \"%s\" szolgáltatást?"), rowText.section('\t', 0).text()));
}

bool ServiceListWindow::deleteRecord(int id) {
  return Service(id).remove(database());
}

// Uses the same column order as the service list, with the price again in column 1.
SuiteListWindow::SuiteListWindow(TobrelWindow* w)
    : CatalogueListWindow(w, {"SuiteListWindow", "SuiteList", "SzettLista ", "Szett", application(w)->icon_suite,
                              application(w)->icon_suiteinactive, 1}) {
  addHeader("Név", 50, false);
  addHeader(nullptr, 40, true);
  addHeader("Mennyiségi egység", 20, false);
  addHeader("ÁFA-kulcs", 20, false);
  addHeader("Leírás", 50, false);
}

FX::FXString SuiteListWindow::getName() {
  return gettext("Szettek listája");
}

void SuiteListWindow::loadData(DataBaseValueLoader* loader) {
  getApp()->beginWaitCursor();
  CatalogueListStore::loadSuites(database(), getFilter()->getText(), grossPrice(), loader);
  getApp()->endWaitCursor();
}

// The 1 is the price column given to the base constructor and has to change with it.
FX::FXString SuiteListWindow::statistics() {
  return statisticsLine(getList(), Helper::CcyStatisticsHelper(1),
                        gettext("Összesen: %d szett, %s értékben. Kijelölve %d szett %s értékben"), this);
}

void SuiteListWindow::openRecord(int id) {
  openEditor<SuiteDataWindow>(getMainWindow(), this, id);
}

FX::FXuint SuiteListWindow::askDelete(const FX::FXString& rowText) {
  return ask(this, gettext("Szett törlése"),
             FX::FXStringFormat(gettext("Töröljem a(z) \"%s\" szettet?"), rowText.section('\t', 0).text()));
}

// Runs inside the transaction that onDeleteRow() opened; answering false makes it roll back and
// stop.
bool SuiteListWindow::deleteRecord(int id) {
  return Suite(id).remove(database());
}

}
