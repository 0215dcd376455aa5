/*
 * Puts document lists into child windows of the main window, one class for lists by status and one
 * for unsettled documents. Their common base builds the frame, filter, list and status line, and
 * handles activation, filtering and clicks, while the subclasses supply columns, title, query,
 * statistics and the way a document opens. create() adds the columns; rows arrive later, when the
 * window is activated or the filter changes, and both ways lead through reload(). What New and
 * Delete may do in a status list is asked of InvoiceLists by the list type.
 */
#include "InvoiceListWindow.h"

#include "DBIconList.h"
#include "DBTransaction.h"
#include "DocumentClock.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "FXPrompt.h"
#include "Generator.h"
#include "IconForStatus.h"
#include "IconListFilter.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceListQueries.h"
#include "ListStatistics.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

namespace Korvane {

// The base has no message map of its own. A new list window must map its filter, activation, click
// and double-click messages to the base handlers itself, as the two maps below do, or its list
// stays empty.
FXIMPLEMENT_ABSTRACT(DocumentListWindow, FXExt::FXTDIChild, nullptr, 0)

FXDEFMAP(InvoiceListWindow) InvoiceListWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceListWindow::ID_FILTER, DocumentListWindow::onFilter),
  FXMAPFUNC(FX::SEL_SELECTED, 0, DocumentListWindow::onActivated),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, InvoiceListWindow::ID_LIST, DocumentListWindow::onListDoubleClicked),
  FXMAPFUNC(FX::SEL_CLICKED, InvoiceListWindow::ID_LIST, DocumentListWindow::onListClicked),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_NEW, InvoiceListWindow::isNewEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_NEW, InvoiceListWindow::onNew),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_DELETE, InvoiceListWindow::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_DELETE, InvoiceListWindow::onDelete),
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceListWindow::ID_EXPORT_ADDRESSES, InvoiceListWindow::onExportAddresses),
};

FXIMPLEMENT(InvoiceListWindow, DocumentListWindow, InvoiceListWindowMap, ARRAYNUMBER(InvoiceListWindowMap))

FXDEFMAP(UnsettledInvoiceListWindow) UnsettledInvoiceListWindowMap[] = {
  FXMAPFUNC(FX::SEL_CLICKED, UnsettledInvoiceListWindow::ID_LIST, DocumentListWindow::onListClicked),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, UnsettledInvoiceListWindow::ID_LIST, DocumentListWindow::onListDoubleClicked),
  FXMAPFUNC(FX::SEL_SELECTED, 0, DocumentListWindow::onActivated),
  FXMAPFUNC(FX::SEL_COMMAND, UnsettledInvoiceListWindow::ID_FILTER, DocumentListWindow::onFilter),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_NEW, UnsettledInvoiceListWindow::onNewOrDeleteUpdate),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_DELETE, UnsettledInvoiceListWindow::onNewOrDeleteUpdate),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_NEW, UnsettledInvoiceListWindow::onNewOrDelete),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_DELETE, UnsettledInvoiceListWindow::onNewOrDelete),
};

FXIMPLEMENT(UnsettledInvoiceListWindow, DocumentListWindow, UnsettledInvoiceListWindowMap,
            ARRAYNUMBER(UnsettledInvoiceListWindowMap))

static_assert(int(InvoiceListWindow::ID_LAST) < int(DBIconList::ID_NEW) &&
                  int(UnsettledInvoiceListWindow::ID_LAST) < int(DBIconList::ID_NEW),
              "the windows' ids stay clear of the list's commands");

namespace {

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

// Falls back to HUF when the application has no settings object.
FX::FXString homeCurrency(const FX::FXWindow* window) {
  TobrelSettings* settings = static_cast<Tobrel*>(window->getApp())->settings;
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

// The amount and the currency of one cell, split at its last blank.
class AmountAndCurrency : public Helper::ListStatisticsHelper {
public:
  explicit AmountAndCurrency(int column) : column(column) {}
  // "1500 HUF" gives the group "HUF" and the value 1500. The last blank is used, so blanks inside
  // the amount do not cut it short. A cell without a blank is read as a bare amount in a group
  // with an empty name.
  void setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const override {
    const FX::FXString cell = item->getText().section('\t', column);
    const FX::FXint blank = cell.rfind(' ');
    *group = blank < 0 ? FX::FXString() : cell.mid(blank + 1, cell.length());
    *value = FXExt::FXDecimal(blank < 0 ? cell : cell.left(blank), 4);
  }

private:
  int column;
};

// The list's gross total per the currency column.
const Helper::ColumnListStatisticsHelper grossByCurrency(6, 5);
// Column 4 is the payable amount in UnsettledInvoiceListWindow::addColumns, counted from 0. Moving
// a column there means changing the number here, and the same goes for the gross and currency
// columns, 5 and 6, of InvoiceListWindow.
const AmountAndCurrency payableByCurrency(4);

// The order is that of the pattern list in onExportAddresses, where the chosen pattern's index
// picks the extension.
const char* const patterns[] = {".ods", ".csv", ".xml"};

}

// The two message ids come from the subclass, because its map must recognise them. Columns and
// title are not set here: they come from virtual methods, and during this constructor the subclass
// versions cannot be reached yet.
DocumentListWindow::DocumentListWindow(TobrelWindow* mainWindow, const FX::FXString& windowId,
                                       unsigned int listType, const char* listName, FX::FXSelector listMessage,
                                       FX::FXSelector filterMessage)
    : FXExt::FXTDIChild(mainWindow->mdiClient, windowId, FX::FXString(),
                        application(mainWindow)->getInvoiceStatusIcons()->getIconForStatus(listType),
                        mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listType(listType) {
  contentFrame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  filter = new IconListFilter(contentFrame, this, filterMessage, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      filter, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new DBIconList(listName, box, this, listMessage,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                        0, 0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
  list->setExportNames(gettext("Számla"), gettext("Számlák"));
  FX::FXHorizontalFrame* status =
      new FX::FXHorizontalFrame(contentFrame, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  statLabel = new FX::FXLabel(status, gettext("Adatok betöltése folyamatban"), nullptr,
                              FX::LABEL_NORMAL | FX::LAYOUT_FILL_X | FX::JUSTIFY_LEFT);
  application(mainWindow)->applyWindowSettings(this);
}

TobrelDatabase* DocumentListWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

// The general name, used by the title() methods when a list type has no status name.
FX::FXString DocumentListWindow::getName() const {
  return gettext("Számlák listája");
}

// `title` is the untranslated text; the translation happens here, so callers pass the plain
// literal.
void DocumentListWindow::addHeader(const char* title, int width, bool numeric) {
  // The first column shows a whole reference after the status icon: a draft's where drafts are listed.
  if (list->getNumHeaders() == 0) {
    const FX::FXString sample = InvoiceListWindow::isStatusClosed(listType)
                                    ? FX::FXString("0000/000000")
                                    : FX::FXString(gettext("Előzetes-")) + "0000/00000000";
    // The sample's width plus 32 pixels is the least the first column gets. A requested 55 with a
    // sample 90 wide becomes 122, while a larger request stays.
    width = FXMAX(width, list->getFont()->getTextWidth(sample) + 16 + 16);
  }
  list->addTitledHeader(gettext(title), width, numeric ? DBIconList::NUMERIC : DBIconList::TEXT);
}

// By now the object is complete, so addColumns() and title() reach the subclass. The columns must
// be in place before the first reload brings rows. No data is loaded here.
void DocumentListWindow::create() {
  Tobrel* app = application(mainWindow);
  addColumns();
  list->setIconForStatus(app->getInvoiceStatusIcons());
  FXExt::FXTDIChild::create();
  setTitle(title());
  list->setFocus();
}

// 0 stands for no current row and for a row without an id, so callers must not take it for a
// document.
FX::FXint DocumentListWindow::currentId() const {
  const FX::FXint current = list->getCurrentItem();
  if (current < 0) return 0;
  const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(current));
  return id ? *id : 0;
}

// The status line keeps the loading text until refreshStat() replaces it, which reload() does once
// the rows are in the list.
void DocumentListWindow::loadData(DataBaseValueLoader* loader) {
  statLabel->setText(gettext("Az adatok betöltése folyamatban"));
  getApp()->beginWaitCursor();
  query(loader, filter->getText());
  getApp()->endWaitCursor();
}

void DocumentListWindow::reload() {
  DBIconList::IconListLoader* loader = list->getLoader();
  loadData(loader);
  // The list takes its rows when the loader goes.
  delete loader;
  // This has to follow the delete above, or the totals would be counted from the rows before the
  // reload.
  refreshStat();
}

// Counts what the list holds at the moment and runs no query. The subclass's helper says which
// cell is the amount and which the currency; the home currency is passed along for the sums.
void DocumentListWindow::refreshStat() {
  int count = 0;
  int selected = 0;
  FX::FXString sum;
  FX::FXString selectedSum;
  Helper::getStatistics(list, statistics(), &count, &sum, &selected, &selectedSum, homeCurrency(this));
  statLabel->setText(FX::FXStringFormat(gettext("Összesen: %d db számla, %s értékben. Kijelölve %d db számla %s értékben"),
                                        count, sum.text(), selected, selectedSum.text()));
}

// Queries again at each activation, so changes made meanwhile in an editor or another list show up
// when the user returns.
long DocumentListWindow::onActivated(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FXExt::FXTDIChild::onSelected(sender, selector, data);
  reload();
  return 1;
}

long DocumentListWindow::onFilter(FX::FXObject*, FX::FXSelector, void*) {
  reload();
  return 1;
}

// A click can change the selection but not the rows, so new totals are enough.
long DocumentListWindow::onListClicked(FX::FXObject*, FX::FXSelector, void*) {
  refreshStat();
  return 1;
}

long DocumentListWindow::onListDoubleClicked(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint id = currentId();
  if (id != 0) open(id);
  return 1;
}

// The window id contains the list type, as in "InvoiceListWindow701", which keeps the windows of
// different types apart. The list name is the same for all types.
InvoiceListWindow::InvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType)
    : DocumentListWindow(mainWindow, FX::FXStringFormat("InvoiceListWindow%u", listType), listType, "InvoiceList",
                         ID_LIST, ID_FILTER) {
  Tobrel* app = application(mainWindow);
  // The export command goes into the list's own popup menu but reports to this window, whose map
  // leads it to onExportAddresses.
  new FX::FXMenuCommand(getList()->getPopup(), gettext("Címlista exportálása"), app->icon_other, this,
                        ID_EXPORT_ADDRESSES);
}

// The headings follow the columns of InvoiceLists::loadDocuments after the id and "_status":
// reference, name, address, date, net, gross, currency. The two must change together, along with
// the column numbers in grossByCurrency.
void InvoiceListWindow::addColumns() {
  addHeader("Sorszám", 55, false);
  if (InvoiceLists::partyOf(listType) == InvoiceLists::SELLER) {
    addHeader("Eladó", 75, false);
    addHeader("Eladó címe", 100, false);
  } else {
    addHeader("Vevő", 75, false);
    addHeader("Vevő címe", 100, false);
  }
  addHeader("Kiállítás dátuma", 40, false);
  addHeader("Netto végösszeg", 50, true);
  addHeader("Brutto végösszeg", 50, true);
  addHeader("Pénznem", 35, false);
}

FX::FXString InvoiceListWindow::title() const {
  const FX::FXString name = Invoice::getStatusName(Invoice::STATUS_TYPE(listType));
  return name.empty() ? getName() : name;
}

// The method, not the type, fixes the party here: the seller's name and address are shown even for
// a type that partyOf() gives to the buyer. getOutgoingInvoiceList does the same for the buyer.
int InvoiceListWindow::getIncomingInvoiceList(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned type,
                                              const FX::FXString& filter) {
  return InvoiceLists::loadDocuments(db, loader, type, InvoiceLists::SELLER, filter);
}

int InvoiceListWindow::getOutgoingInvoiceList(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned type,
                                              const FX::FXString& filter) {
  return InvoiceLists::loadDocuments(db, loader, type, InvoiceLists::BUYER, filter);
}

bool InvoiceListWindow::isStatusClosed(unsigned status) {
  return InvoiceLists::isStatusClosed(status);
}

bool InvoiceListWindow::isStatusDepend(unsigned status) {
  return InvoiceLists::isStatusDepend(status);
}

// Makes the same party test as addColumns(), so the headings and the names below them belong to
// the same side.
int InvoiceListWindow::query(DataBaseValueLoader* loader, const FX::FXString& filter) {
  if (InvoiceLists::partyOf(listType) == InvoiceLists::SELLER)
    return getIncomingInvoiceList(database(), loader, listType, filter);
  return getOutgoingInvoiceList(database(), loader, listType, filter);
}

const Helper::ListStatisticsHelper& InvoiceListWindow::statistics() const {
  return grossByCurrency;
}

// The id travels as the message's data pointer. A positive number means a stored document; onNew
// sends the same message with a negative number.
void InvoiceListWindow::open(FX::FXint id) {
  mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE),
                     reinterpret_cast<void*>(FX::FXival(id)));
}

// Can be called without a sender just for the answer, 1 or -1; with one, the sender is switched on
// or off as well.
long InvoiceListWindow::isNewEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  const bool enabled = InvoiceLists::isNewEnabled(listType);
  if (sender) sender->handle(this, FXSEL(FX::SEL_COMMAND, enabled ? ID_ENABLE : ID_DISABLE), nullptr);
  return enabled ? 1 : -1;
}

// Two hurdles: an OK to the question, then a sentence typed out by the user. Cancelling either
// dialog or typing something else gives false. `prompt` must contain one %s for the sentence.
bool InvoiceListWindow::confirmNew(const char* caption, const char* question, const char* prompt,
                                   const char* sentence) {
  if (FXExt::FXPrompt::question(this, FX::MBOX_OK_CANCEL, gettext(caption), "%s", gettext(question)) !=
      FX::MBOX_CLICKED_OK)
    return false;
  const FX::FXString expected = gettext(sentence);
  FX::FXString typed;
  if (!FX::FXInputDialog::getString(typed, this, gettext("Figyelmeztetés"),
                                    FX::FXStringFormat(gettext(prompt), expected.text())))
    return false;
  // The comparison is exact, including case and accents. The translated sentence is the one both
  // shown and compared, so a translation cannot make the check impossible to pass.
  return typed == expected;
}

// A refused confirmation ends with 1 as well: the command counts as handled, and no document is
// opened.
long InvoiceListWindow::onNew(FX::FXObject*, FX::FXSelector, void*) {
  switch (InvoiceLists::newDocument(listType)) {
    case InvoiceLists::NEW_NOTHING: return 1;
    case InvoiceLists::NEW_OUTSIDE_SYSTEM:
      if (!confirmNew("Rendszeren kívül rögzített számla (figyelmeztetés)",
                      "A számla elkészítéséhez szüksége lesz a rendszeren kívül rögzített számla adatainak "
                      "ismeretére!\nKívánja folytatni az új számla létrehozását?",
                      "Ezt a funkciót csak akkor használja, ha a sztornózandó számlát a program használatba vétele "
                      "előtt állította ki!\n\nKérem, gépelje a következő szöveget a mezőbe döntése megerősítéséhez "
                      "(idézőjelek nélkül):\n\"%s\"",
                      "A számla nem szerepel a rendszerben"))
        return 1;
      break;
    case InvoiceLists::NEW_WITHOUT_REQUEST:
      if (!confirmNew("Előzmények nélküli Előlegszámla (figyelmeztetés)",
                      "A számla elkészítéséhez szüksége lesz az előleg kiegyenlítésének adataira!\nKívánja folytatni "
                      "az új Előlegszámla létrehozását?",
                      "Ezt a funkciót csak akkor használja, ha a rögzítendő Előlegszámlához nem állított ki "
                      "Előlegbekérőt!\n\nKérem, gépelje a következő szöveget a mezőbe döntése megerősítéséhez "
                      "(idézőjelek nélkül):\n\"%s\"",
                      "Előleg"))
        return 1;
      break;
    case InvoiceLists::NEW_AT_ONCE: break;
  }
  // The negated list type asks for a new document: the list of 101 sends -101. That keeps it apart
  // from the ids sent by open().
  mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE),
                     reinterpret_cast<void*>(-FX::FXival(listType)));
  return 1;
}

long InvoiceListWindow::isDeleteEnabled(FX::FXObject*, FX::FXSelector, void*) {
  return InvoiceLists::isDeleteEnabled(listType) ? 1 : -1;
}

// Deletes the selected documents in one transaction, so either they all go or none does. The list
// is loaded again in both cases, which shows what the database really holds.
long InvoiceListWindow::onDelete(FX::FXObject*, FX::FXSelector, void*) {
  DBIconList* list = getList();
  FX::FXArray<FX::FXint> ids;
  for (FX::FXint row = 0; row < list->getNumItems(); row++) {
    const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(row));
    if (list->isItemSelected(row) && id) ids.append(*id);
  }
  // The list of 451 offers Delete but ends here without a question, as deletes() refuses that
  // type.
  if (ids.no() == 0 || !InvoiceLists::deletes(listType)) return 1;
  if (FXExt::FXPrompt::question(this, FX::MBOX_OK_CANCEL, gettext("Számla törlése (figyelmeztetés)"), "%s",
                                gettext("Biztosan törölni kívánja a kiválasztott számlát?")) != FX::MBOX_CLICKED_OK)
    return 1;
  TobrelDatabase* db = database();
  std::unique_ptr<DBTransaction> unit(db->tx(""));
  // If the transaction did not start, the loop is skipped and the failure message below appears.
  // The loop also stops at the first document that cannot be removed.
  bool deleted = unit->isStarted();
  for (FX::FXint i = 0; i < ids.no() && deleted; i++) {
    Invoice document(ids[i]);
    deleted = document.remove(db);
  }
  // One document that cannot go keeps all of them.
  if (!deleted || !unit->commit()) {
    // A failed commit may have rolled back already, so the state is checked before a rollback is
    // asked for.
    if (!unit->isRolledBack()) unit->rollback();
    FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Számla törlése (figyelmeztetés)"), "%s",
                           gettext("A kiválasztott számlák törlése nem sikerült, egyik sem törlődött."));
  }
  reload();
  return 1;
}

// Writes the addresses of the selected rows; with nothing selected the file gets no address rows.
// They come in order of document id, not in the order on the screen. The answer is true when the
// writer closed without failure.
bool InvoiceListWindow::exportAddresses(FX::FXString fileName, const FX::FXString& patternExtension) {
  DBIconList* list = getList();
  const DBIconList::ExportFormat format = DBIconList::exportFormat(fileName, patternExtension);
  FX::FXArray<FX::FXint> ids;
  for (FX::FXint row = 0; row < list->getNumItems(); row++) {
    const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(row));
    if (list->isItemSelected(row) && id) ids.append(*id);
  }
  std::unique_ptr<Generator> writer;
  // A format other than CSV and XML is written as ODS.
  switch (format) {
    case DBIconList::EXPORT_CSV: writer.reset(new CSVGenerator(fileName)); break;
    case DBIconList::EXPORT_XML: writer.reset(new XMLGenerator(fileName, "addressList", "address")); break;
    default: writer.reset(new ODSGenerator(fileName)); break;
  }
  for (const InvoiceLists::AddressRow& row : InvoiceLists::loadAddresses(database(), ids)) {
    // Each cell goes out with its title, its position and the row length of 12, which must equal
    // the size of addressTitles and AddressRow::cells.
    for (int column = 0; column < 12; column++)
      writer->processValue(InvoiceLists::addressTitles[column], column, 12, row.cells[column]);
  }
  // Success is judged at closing, and the writer is still alive afterwards to give the file name
  // and the reason for the message.
  if (writer->close()) return true;
  FXExt::FXPrompt::error(this, FX::MBOX_OK, gettext("Címlista exportálása"),
                         gettext("A fájl exportálása nem sikerült!\nA fájl neve: %s\nA hiba oka: %s"),
                         writer->getFileName().text(), writer->getFailure().text());
  return false;
}

long InvoiceListWindow::onExportAddresses(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXFileDialog dialog(this, gettext("Címlista exportálása"), 0, 0, 0, 500, 300);
  dialog.setPatternList(FX::FXStringFormat(gettext("OpenOffice Calc fájlok(*%s)\nCSV fájlok(*%s)\nXML fájlok(*%s)"),
                                           patterns[0], patterns[1], patterns[2]));
  if (!dialog.execute(FX::PLACEMENT_CURSOR)) return 1;
  const FX::FXint chosen = dialog.getCurrentPattern();
  getApp()->beginWaitCursor();
  // An index outside the three patterns falls back to the first, ".ods".
  exportAddresses(dialog.getFilename(), chosen >= 0 && chosen < 3 ? patterns[chosen] : patterns[0]);
  getApp()->endWaitCursor();
  return 1;
}

// The id holds the list type and the overdue flag, as in "UnsettledInvoiceListWindow-151-1", so
// the full and the overdue list of one type are different windows.
UnsettledInvoiceListWindow::UnsettledInvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType,
                                                       bool overdueOnly)
    : DocumentListWindow(mainWindow,
                         FX::FXStringFormat("UnsettledInvoiceListWindow-%u-%d", listType, overdueOnly ? 1 : 0),
                         listType, "UnsettledInvoiceList", ID_LIST, ID_FILTER),
      overdueOnly(overdueOnly) {}

// Seller and buyer both have a column, because the list of 251 mixes documents received with
// negative ones issued. The amounts are added as text columns since their cells also hold the
// currency.
void UnsettledInvoiceListWindow::addColumns() {
  addHeader("Sorszám", 50, false);
  addHeader("Eladó", 100, false);
  addHeader("Vevő", 100, false);
  addHeader("Határidő", 50, false);
  addHeader("Fizetendő", 50, false);
  addHeader("Fizetve", 50, false);
  addHeader("Hátralék", 50, false);
}

FX::FXString UnsettledInvoiceListWindow::title() const {
  FX::FXString name = Invoice::getStatusName(Invoice::STATUS_TYPE(listType));
  if (name.empty()) name = getName();
  return FX::FXString(gettext("Nem törlesztetett számlák listája: ")) + name +
         (overdueOnly ? gettext(", késedelmes") : gettext(", összes"));
}

// The day is read at each load, so a window left open past midnight counts from the new day after
// its next reload. A list type other than 151 and 251 stays empty.
int UnsettledInvoiceListWindow::query(DataBaseValueLoader* loader, const FX::FXString& filter) {
  return InvoiceLists::loadUnsettled(database(), loader, listType, overdueOnly, filter, DocumentClock::today());
}

const Helper::ListStatisticsHelper& UnsettledInvoiceListWindow::statistics() const {
  return payableByCurrency;
}

// Builds the editor itself instead of sending the main window a message. The editor starts on an
// empty Invoice(0), and the id is set before create(), so that create() already finds it.
void UnsettledInvoiceListWindow::open(FX::FXint id) {
  InvoiceDataWindow* editor = new InvoiceDataWindow(mainWindow, nullptr, listType, -5, new Invoice(0));
  editor->id = id;
  editor->create();
  editor->setFocus();
}

// New and Delete are switched off here for both list types and with or without the overdue limit.
long UnsettledInvoiceListWindow::onNewOrDeleteUpdate(FX::FXObject* sender, FX::FXSelector, void*) {
  if (sender) sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_DISABLE), nullptr);
  return -1;
}

// Answers 1 without doing anything, so a command that still arrives counts as handled and goes no
// further.
long UnsettledInvoiceListWindow::onNewOrDelete(FX::FXObject*, FX::FXSelector, void*) {
  return 1;
}

}
