// The main window's navigation shutter, its document-list menu and the
// commands that open list windows and editors.

#include "TobrelWindow.h"

#include "CatalogueWindows.h"
#include "FXMDIClient.h"
#include "FXTDIChild.h"
#include "FXPrompt.h"
#include "IconForStatus.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceListWindow.h"
#include "ListAction.h"
#include "ReportPlugin.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>
#include <vector>

namespace Korvane {

namespace {

// Item data of the document tree, run by a double-click. A null window marks a heading row: it
// opens nothing, yet its list type still lets the tree remember the row as closed.
class InvoiceListAction : public ListAction {
public:
  InvoiceListAction(int listType, TobrelWindow* mainWindow) : listType(listType), mainWindow(mainWindow) {}
  void run() override {
    if (mainWindow) mainWindow->openInvoiceList(listType);
  }
  int getListType() override { return listType; }

private:
  int listType;
  TobrelWindow* mainWindow;
};

class UnsettledInvoiceListAction : public ListAction {
public:
  UnsettledInvoiceListAction(int listType, TobrelWindow* mainWindow, bool overdueOnly)
      : listType(listType), mainWindow(mainWindow), overdueOnly(overdueOnly) {}
  void run() override { mainWindow->openUnsettledInvoiceList(listType, overdueOnly); }
  int getListType() override { return listType; }

private:
  int listType;
  TobrelWindow* mainWindow;
  FX::FXuchar overdueOnly;
};

// Turns each report module it is handed into a button in the frame. The button's target is the
// module itself, so a click goes straight to the plugin as ID_MENU_COMMAND and does not pass
// through the main window.
class ReportPluginEnumerator : public Plugin::PluginModuleEnumerator {
public:
  explicit ReportPluginEnumerator(FX::FXVerticalFrame* frame) : frame(frame) {}
  int enumerate(Plugin::PluginModule* module) override {
    // The cast is unchecked; it relies on buildNavigation asking the enumeration for
    // ReportPlugin's metaclass.
    Plugin::ReportPlugin* report = static_cast<Plugin::ReportPlugin*>(module);
    FX::FXButton* button = new FX::FXButton(frame, report->getName(), report->getIcon32(), report,
                                            Plugin::MenuItemPlugin::ID_MENU_COMMAND,
                                            FX::BUTTON_TOOLBAR | FX::ICON_ABOVE_TEXT | FX::FRAME_RAISED |
                                                FX::FRAME_THICK | FX::LAYOUT_FILL_X,
                                            0, 0, 0, 0, 2, 2, 2, 2);
    // The background is read from the frame as the button is made, so the frame must have its
    // colour before the enumeration starts.
    button->setBackColor(frame->getBackColor());
    button->setShadowColor(FXRGB(0, 0, 0));
    button->setTextColor(FXRGB(255, 255, 255));
    return 1;
  }

private:
  FX::FXVerticalFrame* frame;
};

// One row of the document tree: depth, label, list type, whether it opens a
// list, and the status whose icon it shows.
struct TreeRow {
  // From 0 to 3, the range of the parents array in fillDocumentTree, and at most one more than in
  // the row before, or the item would hang under a stale or null parent.
  int depth;
  const char* label;
  // Also the key under which a closed row is remembered, so it has to be unique in the table,
  // headings included.
  int listType;
  bool opensList;
  unsigned int iconStatus;
};

// Parents come before their children. Sztornó (102) at depth 3 belongs to the last depth 2 row
// before it, 701; after row 750 the next depth 3 rows belong to 750 instead.
const TreeRow documentRows[] = {
  {0, "Kimenő bizonylatok", 1, false, 151},
  {1, "Kimenő számlák", 2, false, 151},
  {2, "Nyitott számlák", 701, true, 701},
  {3, "Kimenő", 101, true, 101},
  {3, "Sztornó", 102, true, 102},
  {3, "Helyesbítő", 103, true, 103},
  {3, "Előlegszámla", 104, true, 104},
  {2, "Rögzített számlák", 750, true, 151},
  {3, "Kimenő", 151, true, 151},
  {3, "Sztornó", 152, true, 152},
  {3, "Helyesbítő", 153, true, 153},
  {3, "Előlegszámla", 154, true, 154},
  {1, "Ajánlattétel/Pro forma", 3, false, 300},
  {2, "Nyitott ajánlatok", 731, true, 301},
  {3, "Ajánlat szerkesztés alatt", 301, true, 301},
  {3, "Pro forma szerkesztés alatt", 302, true, 302},
  {2, "Rögzített ajánlatok", 732, true, 351},
  {3, "Rögzített ajánlat", 351, true, 351},
  {3, "Rögzített pro forma", 352, true, 352},
  {1, "Előlegbekérő", 733, true, 733},
  {2, "Előlegbekérő szerkesztés alatt", 303, true, 303},
  {2, "Rögzített előlegbekérő", 353, true, 353},
  {1, "Szállítólevél", 740, true, 740},
  {2, "Szerkesztés alatt", 401, true, 401},
  {2, "Rögzített szállítólevél", 451, true, 451},
  {2, "Visszavont szállítólevél", 452, true, 452},
  {1, "Beszerzés saját célra", 770, true, 770},
  {2, "Szerkesztés alatt", 601, true, 601},
  {2, "Rögzített beszerzés", 651, true, 651},
  {0, "Bejövő bizonylatok", 4, false, 720},
  {1, "Bejövő számlák", 720, true, 720},
  {2, "Bejövő számla szerkesztés alatt", 201, true, 201},
  {2, "Rögzített bejövő számla", 251, true, 251},
  {1, "Bejövő szállítólevél", 721, true, 252},
  {2, "Szállítólevél szerkesztés alatt", 202, true, 202},
  {2, "Rögzített szállítólevél", 252, true, 252},
  {1, "Megrendelések", 760, true, 760},
  {2, "Megrendelés szerkesztés alatt", 501, true, 201},
  {2, "Rögzített megrendelés", 551, true, 251},
  {2, "Visszaigazolások", 761, true, 761},
  {3, "Megrendelés visszaigazolása", 502, true, 201},
  {3, "Visszaigazolt megrendelések", 552, true, 251},
};

// The document-list menu: cascades of (text, icon status) with entries, a
// null text ending each; a cascade may hold one inner cascade.
struct ListEntry {
  const char* text;
  unsigned int iconStatus;
  int listType;
};

struct ListCascade {
  const char* text;
  unsigned int iconStatus;
  ListEntry entries[4];
};

// The last cascade is special: fillDocumentListMenu adds the confirmations to whichever stands at
// the end, so new cascades belong before Megrendelések. In the texts, an ampersand marks the hot
// key and the part after the second tab is help text.
const ListCascade documentLists[] = {
  {"&Kimenő számlák\t\tKimenő számlák listázása állapot alapján", 151,
   {{"&Szerkesztés alatt", 101, 101}, {"&Rögzített kimenő", 151, 151}, {"&Összes rögzített", 750, 750}, {}}},
  {"&Sztornó számlák\t\tSztornó számlák listázása állapot alapján", 152,
   {{"&Szerkesztés alatt", 102, 102}, {"&Rögzített sztornó ", 152, 152}, {}}},
  {"&Helyesbítő számlák\t\tHelyesbítő számlák listázása állapot alapján", 153,
   {{"&Szerkesztés alatt", 103, 103}, {"&Rögzített helyesbítés", 153, 153}, {}}},
  {"&Előlegszámlák\t\tElőlegszámlák listázása állapot alapján", 154,
   {{"&Szerkesztés alatt", 104, 104}, {"&Rögzített előlegszámla", 154, 154}, {}}},
  {"Szállító&levél", 740,
   {{"&Szerkesztés alatt", 401, 401}, {"&Rögzített szállítólevél", 451, 451}, {"&Visszavont szállítólevél", 452, 452}, {}}},
  {"&Ajánlattétel\t\tAjánlattételek listázása állapot alapján", 300,
   {{"&Szerkesztés alatt", 301, 301}, {"&Rögzített ajánlattétel", 351, 351}, {}}},
  {"&Pro forma\t\tPro formák listázása állapot alapján", 300,
   {{"&Szerkesztés alatt", 302, 302}, {"&Rögzített pro forma", 352, 352}, {}}},
  {"&Előlegbekérő\t\tElőlgebekérők listázása állapot alapján", 300,
   {{"&Szerkesztés alatt", 303, 303}, {"&Rögzített előlegbekérő", 353, 353}, {}}},
  {"&Bejövő számlák\t\tBejövő számlák listázása állapot alapján", 251,
   {{"&Szerkesztés alatt", 201, 201}, {"&Rögzített bejövő számlák", 251, 251}, {}}},
  {"Be&jövő szállítólevelek\t\tBejövő szállítólevelek listázása állapot alapján", 252,
   {{"&Szerkesztés alatt", 202, 202}, {"&Rögzített bejövő szállítólevelek", 252, 252}, {}}},
  {"&Megrendelések\t\tMegrendelések listázása állapot alapján", 251,
   {{"&Szerkesztés alatt", 201, 501}, {"&Rögzített megrendelések", 251, 551}, {}}},
};

const ListCascade confirmations = {
  "&Visszaigazolások", 251, {{"&Szerkesztés alatt", 201, 502}, {"&Rögzített visszaigazolások", 251, 552}, {}}};

}

// Builds three shutter panes: document tree, report buttons and debt tree. Both trees send their
// messages to this window under separate ids, which onDblClick uses to tell them apart.
void TobrelWindow::buildNavigation(FX::FXComposite* parent) {
  Tobrel* app = application();
  const FX::FXint width = FXMAX(app->settings->HorizontalSplitter->getValue(), 0);
  shutter = new FX::FXShutter(parent, nullptr, 0, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, width,
                              0, 0, 0, 0, 0, 0, 0);
  const FX::FXuint itemOptions = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;
  const FX::FXuint treeOptions = FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                 FX::TREELIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;

  FX::FXShutterItem* documents =
      new FX::FXShutterItem(shutter, gettext("Bizonylatok"), nullptr, itemOptions, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10);
  FX::FXHorizontalFrame* documentFrame = new FX::FXHorizontalFrame(
      documents->getContent(), FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  documentTree = new FX::FXTreeList(documentFrame, this, ID_INVOICE_TREE, treeOptions);

  FX::FXShutterItem* reports =
      new FX::FXShutterItem(shutter, gettext("Lekérdezések"), nullptr, itemOptions, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10);
  reportButtons = new FX::FXVerticalFrame(reports->getContent(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4,
                                          4, 4, 4, 4, 4);
  reportButtons->setBackColor(app->getSelMenuBackColor());
  ReportPluginEnumerator reportModules(reportButtons);
  app->enumeratePluginModules(&reportModules, FXMETACLASS(Plugin::ReportPlugin));

  FX::FXShutterItem* debts =
      new FX::FXShutterItem(shutter, gettext("Tartozáskezelés"), nullptr, itemOptions, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10);
  FX::FXHorizontalFrame* debtFrame = new FX::FXHorizontalFrame(
      debts->getContent(), FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  debtTree = new FX::FXTreeList(debtFrame, this, ID_DEBT_TREE, treeOptions);

  shutter->setCurrent(0);
  fillDocumentTree();
  fillDebtTree();
}

// Builds the tree in one pass over documentRows. parents[d] holds the latest item at depth d, so a
// row of depth 3 goes under parents[2] and a row of depth 0 becomes a root. Expansion waits for a
// second pass, when it is known which items have children.
void TobrelWindow::fillDocumentTree() {
  IconForStatus* icons = application()->getInvoiceStatusIcons();
  FX::FXTreeItem* parents[4] = {nullptr, nullptr, nullptr, nullptr};
  for (const TreeRow& row : documentRows) {
    FX::FXIcon* icon = icons->getIconForStatus(row.iconStatus);
    // The tree item stores a bare pointer and does not own it, so the action is also entered in
    // listActions. Heading rows get one too, because their list type is needed for the remembered
    // state.
    ListAction* action = listActions.add(new InvoiceListAction(row.listType, row.opensList ? this : nullptr));
    FX::FXTreeItem* item = documentTree->appendItem(row.depth ? parents[row.depth - 1] : nullptr, gettext(row.label),
                                                    icon, icon, action);
    parents[row.depth] = item;
  }
  for (FX::FXTreeItem* item = documentTree->getFirstItem(); item; item = item->getBelow()) {
    if (item->getFirst()) expandIfNotForbidden(item);
  }
}

// Builds two roots with two leaves each. List type 251, recorded incoming invoices, stands for
// what the user owes, and 151, recorded outgoing ones, for what others owe; the same number picks
// the root's icon.
void TobrelWindow::fillDebtTree() {
  Tobrel* app = application();
  IconForStatus* icons = app->getInvoiceStatusIcons();
  struct Side { const char* label; int listType; } sides[] = {{"Tartozásaim", 251}, {"Követeléseim", 151}};
  for (const Side& side : sides) {
    FX::FXIcon* icon = icons->getIconForStatus(side.listType);
    FX::FXTreeItem* top = debtTree->appendItem(nullptr, gettext(side.label), icon, icon, nullptr);
    debtTree->appendItem(top, gettext("Összes"), app->icon_unsettled, app->icon_unsettled,
                         listActions.add(new UnsettledInvoiceListAction(side.listType, this, false)));
    debtTree->appendItem(top, gettext("Késedelmes"), app->icon_unsettled, app->icon_unsettled,
                         listActions.add(new UnsettledInvoiceListAction(side.listType, this, true)));
    debtTree->expandTree(top, false);
  }
}

// Makes a pane and a cascade for each row of documentLists. An entry carries its list type in its
// selector, and onInvoiceListClick subtracts the base again: the entry for 750 sends
// ID_INVOICE_LIST_FIRST + 750. The window's message map must cover that whole range.
void TobrelWindow::fillDocumentListMenu(FX::FXMenuPane* pane) {
  IconForStatus* icons = application()->getInvoiceStatusIcons();
  auto fill = [&](FX::FXMenuPane* into, const ListCascade& cascade) {
    for (const ListEntry& entry : cascade.entries) {
      if (!entry.text) break;
      new FX::FXMenuCommand(into, gettext(entry.text), icons->getIconForStatus(entry.iconStatus), this,
                            FX::FXSelector(ID_INVOICE_LIST_FIRST + entry.listType));
    }
  };
  for (const ListCascade& cascade : documentLists) {
    // A FOX cascade does not own the pane it pops up, so the panes are entered in
    // documentListPanes.
    FX::FXMenuPane* inner = documentListPanes.add(new FX::FXMenuPane(this));
    fill(inner, cascade);
    // Compares addresses, which works because the loop variable is a reference into the array; a
    // copy would never match.
    if (&cascade == &documentLists[ARRAYNUMBER(documentLists) - 1]) {
      FX::FXMenuPane* confirmed = documentListPanes.add(new FX::FXMenuPane(this));
      fill(confirmed, confirmations);
      new FX::FXMenuCascade(inner, gettext(confirmations.text), icons->getIconForStatus(confirmations.iconStatus),
                            confirmed);
    }
    new FX::FXMenuCascade(pane, gettext(cascade.text), icons->getIconForStatus(cascade.iconStatus), inner);
  }
}

// Expands a document tree item unless its list type is in ClosedInvoiceTreeNodes. The type is
// searched with a space on either side, so a stored 151 does not also close type 1 or 15. An item
// without an action is expanded in any case.
void TobrelWindow::expandIfNotForbidden(FX::FXTreeItem* item) {
  ListAction* action = static_cast<ListAction*>(item->getData());
  if (action) {
    const FX::FXString piece = FX::FXStringFormat(" %d ", action->getListType());
    if (application()->settings->ClosedInvoiceTreeNodes->getValue().find(piece) >= 0) return;
  }
  documentTree->expandTree(item, false);
}

// Lists the types of items that are not expanded, in the spaced form expandIfNotForbidden searches
// for. It first recurses to the item that follows in tree order, then adds this item and its later
// siblings. A type can therefore occur more than once, and leaves are listed too; neither disturbs
// the search. A null item gives an empty text and ends the recursion.
FX::FXString TobrelWindow::saveTreeItemState(FX::FXTreeItem* item) const {
  if (!item) return FX::FXString();
  // The next item in tree order: first child, else next sibling, else the next sibling of the
  // nearest ancestor that has one.
  FX::FXTreeItem* next = item->getFirst();
  if (!next) next = item->getNext();
  for (FX::FXTreeItem* up = item->getParent(); !next && up; up = up->getParent()) next = up->getNext();
  FX::FXString state = saveTreeItemState(next);
  for (FX::FXTreeItem* sibling = item; sibling; sibling = sibling->getNext()) {
    ListAction* action = static_cast<ListAction*>(sibling->getData());
    if (!sibling->isExpanded() && action) state += FX::FXStringFormat(" %d ", action->getListType());
  }
  return state;
}

// Answers whether the caller should give up opening a window. True means one with this id was
// there and the user chose to go to it; false means there is none or the user wants another. Only
// the first match is asked about.
bool TobrelWindow::hasWindow(const FX::FXString& windowId) {
  for (FX::FXWindow* child = mdiClient->getFirst(); child; child = child->getNext()) {
    FXExt::FXTDIChild* window = dynamic_cast<FXExt::FXTDIChild*>(child);
    if (!window || window->getWindowId() != windowId) continue;
    const FX::FXuint answer = FXExt::FXPrompt::question(
        this, FX::MBOX_YES_NO, gettext("Ablak megnyitása"), "%s",
        gettext("Egy ilyen típusú ablak már nyitva van!\nMégis kívánja megnyitni?\nNyomjon \"Igen\"-t, ha új ablak "
                "megnyitását szeretné, \"Nem\"-et, ha a már nyitott ablakra szeretne ugrani."));
    if (answer == FX::MBOX_CLICKED_YES) return false;
    window->setFocus();
    mdiClient->setActiveChild(window);
    return true;
  }
  return false;
}

// Works from a copied list, since a window that goes away would break a walk along the sibling
// links.
void TobrelWindow::discardChildWindows() {
  std::vector<FX::FXWindow*> children;
  for (FX::FXWindow* child = mdiClient->getFirst(); child; child = child->getNext()) children.push_back(child);
  for (FX::FXWindow* child : children) {
    // One window's going may take another with it.
    bool open = false;
    // Only the pointer value is compared, so a child that is already destroyed is not
    // dereferenced.
    for (FX::FXWindow* w = mdiClient->getFirst(); w && !open; w = w->getNext()) open = w == child;
    if (!open) continue;
    if (auto* tabbed = dynamic_cast<FXExt::FXTDIChild*>(child)) tabbed->discard();
    else if (auto* plain = dynamic_cast<FX::FXMDIChild*>(child)) plain->close(TRUE);
  }
  setTitleFromOwner();
}

// A widget added to a running FOX application needs its own create() call before it can take the
// focus. Callers that assign an id do so before calling this.
void TobrelWindow::focusNew(FX::FXMDIChild* window) {
  window->create();
  window->setFocus();
}

// Opens a catalogue window unless the user settles for an open one. The id is not assigned here,
// so a second one is noticed only if the Window class reports this very text as its window id.
template <class Window>
void TobrelWindow::openListWindow(const FX::FXString& windowId) {
  if (hasWindow(windowId)) return;
  focusNew(new Window(this));
}

// The id includes the list type, so InvoiceListWindow101 and InvoiceListWindow151 can be open
// together without a question.
void TobrelWindow::openInvoiceList(int listType) {
  const FX::FXString windowId = FX::FXStringFormat("InvoiceListWindow%d", listType);
  if (hasWindow(windowId)) return;
  InvoiceListWindow* window = new InvoiceListWindow(this, unsigned(listType));
  window->setWindowId(windowId);
  focusNew(window);
}

// Type and overdue flag both enter the id: the overdue list of type 251 is
// UnsettledInvoiceListWindow-251-1. The window class has to report an id of the same form, as none
// is set here.
void TobrelWindow::openUnsettledInvoiceList(int listType, bool overdueOnly) {
  if (hasWindow(FX::FXStringFormat("UnsettledInvoiceListWindow-%d-%d", listType, overdueOnly ? 1 : 0))) return;
  focusNew(new UnsettledInvoiceListWindow(this, unsigned(listType), overdueOnly));
}

// Runs the action of the current item. An id other than ID_INVOICE_TREE is taken as the debt tree.
// The debt tree's roots have no data and headings have a null window, so neither opens anything.
long TobrelWindow::onDblClick(FX::FXObject*, FX::FXSelector selector, void*) {
  FX::FXTreeList* tree = FXSELID(selector) == ID_INVOICE_TREE ? documentTree : debtTree;
  FX::FXTreeItem* item = tree->getCurrentItem();
  if (item && item->getData()) static_cast<ListAction*>(item->getData())->run();
  return 1;
}

long TobrelWindow::onInvoiceListClick(FX::FXObject*, FX::FXSelector selector, void*) {
  openInvoiceList(int(FXSELID(selector)) - ID_INVOICE_LIST_FIRST);
  return 1;
}

long TobrelWindow::onCmdPartnerData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<PartnerListWindow>("PartnerListWindow");
  return 1;
}

long TobrelWindow::onCmdPaymentData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataPaymentWindow>("BaseDataPaymentWindow");
  return 1;
}

long TobrelWindow::onCmdRoundData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataRoundWindow>("BaseDataRoundWindow");
  return 1;
}

long TobrelWindow::onCmdTaxRateData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataVatRateWindow>("BaseDataVatRateWindow");
  return 1;
}

long TobrelWindow::onCmdCurrencyData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataCurrencyWindow>("BaseDataCurrencyWindow");
  return 1;
}

long TobrelWindow::onCmdMeasureData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataMeasureWindow>("BaseDataMeasureWindow");
  return 1;
}

long TobrelWindow::onCmdPlaceData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataPlaceWindow>("BaseDataPlaceWindow");
  return 1;
}

long TobrelWindow::onCmdCountryData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<BaseDataCountryWindow>("BaseDataCountryWindow");
  return 1;
}

long TobrelWindow::onCmdProductData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<ProductListWindow>("ProductListWindow");
  return 1;
}

long TobrelWindow::onCmdServiceData(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<ServiceListWindow>("ServiceListWindow");
  return 1;
}

long TobrelWindow::onSuite(FX::FXObject*, FX::FXSelector, void*) {
  openListWindow<SuiteListWindow>("SuiteListWindow");
  return 1;
}

// Opens an editor for a new document with the given status. Id -1 stands for a new record, as in
// onShowInvoice, and the null argument says that no list window is behind it.
void TobrelWindow::newDocument(unsigned int status) {
  InvoiceDataWindow* editor = new InvoiceDataWindow(this, nullptr, status, -5, new Invoice(0));
  editor->id = -1;
  focusNew(editor);
}

// The statuses these handlers pass are the under-editing ones of documentRows, here 201 and not
// the recorded 251.
long TobrelWindow::onCmdIncomingAccount(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(201);
  return 1;
}

long TobrelWindow::onCmdOutgoingAccount(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(101);
  return 1;
}

long TobrelWindow::onCmdOffer(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(301);
  return 1;
}

long TobrelWindow::onCmdProForm(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(302);
  return 1;
}

long TobrelWindow::onCmdAdvanceQuery(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(303);
  return 1;
}

long TobrelWindow::onCmdDeliveryLetter(FX::FXObject*, FX::FXSelector, void*) {
  newDocument(401);
  return 1;
}

namespace {

// The list window a show command came from: its sender, unless that is the
// main window itself.
template <class List>
List* listWindowOf(FX::FXObject* sender, TobrelWindow* mainWindow) {
  // The cast also gives null for a null sender or one of another class, so the editor is then
  // built without a list window.
  return sender == mainWindow ? nullptr : dynamic_cast<List*>(sender);
}

// A record id travels in the message's data pointer itself. Going through FXival, a signed integer
// of pointer size, keeps the sign, so -1 arrives as -1.
FX::FXint recordId(void* data) {
  return FX::FXint(reinterpret_cast<FX::FXival>(data));
}

}

// The data carries either a record id or a negated status. -101 opens a new document of status 101
// with id -1; 57 opens record 57 with status 0.
long TobrelWindow::onShowInvoice(FX::FXObject* sender, FX::FXSelector, void* data) {
  const FX::FXint d = recordId(data);
  InvoiceDataWindow* editor = new InvoiceDataWindow(this, listWindowOf<InvoiceListWindow>(sender, this),
                                                    d < 0 ? unsigned(-d) : 0, -5, new Invoice(0));
  editor->id = d < 0 ? -1 : d;
  focusNew(editor);
  return 1;
}

// Goes through the message map with a null sender, so onShowPartner finds no list window; the new
// product, service and suite commands call their handlers directly instead.
long TobrelWindow::onCmdNewPartner(FX::FXObject*, FX::FXSelector, void*) {
  return handle(nullptr, FXSEL(FX::SEL_COMMAND, ID_SHOW_PARTNER), reinterpret_cast<void*>(FX::FXival(-1)));
}

long TobrelWindow::onShowPartner(FX::FXObject* sender, FX::FXSelector, void* data) {
  PartnerDataWindow* editor = new PartnerDataWindow(this, listWindowOf<PartnerListWindow>(sender, this));
  editor->id = recordId(data);
  focusNew(editor);
  return 1;
}

long TobrelWindow::onShowProduct(FX::FXObject* sender, FX::FXSelector, void* data) {
  ProductDataWindow* editor = new ProductDataWindow(this, listWindowOf<ProductListWindow>(sender, this));
  editor->id = recordId(data);
  focusNew(editor);
  return 1;
}

long TobrelWindow::onShowService(FX::FXObject* sender, FX::FXSelector, void* data) {
  ServiceDataWindow* editor = new ServiceDataWindow(this, listWindowOf<ServiceListWindow>(sender, this));
  editor->id = recordId(data);
  focusNew(editor);
  return 1;
}

long TobrelWindow::onShowSuite(FX::FXObject* sender, FX::FXSelector, void* data) {
  SuiteDataWindow* editor = new SuiteDataWindow(this, listWindowOf<SuiteListWindow>(sender, this));
  editor->id = recordId(data);
  focusNew(editor);
  return 1;
}

// Passing this window as the sender makes listWindowOf answer null. The selector can be 0 because
// onShowProduct ignores it.
long TobrelWindow::onCmdNewProduct(FX::FXObject*, FX::FXSelector, void*) {
  return onShowProduct(this, 0, reinterpret_cast<void*>(FX::FXival(-1)));
}

long TobrelWindow::onCmdNewService(FX::FXObject*, FX::FXSelector, void*) {
  return onShowService(this, 0, reinterpret_cast<void*>(FX::FXival(-1)));
}

long TobrelWindow::onCmdNewSuite(FX::FXObject*, FX::FXSelector, void*) {
  return onShowSuite(this, 0, reinterpret_cast<void*>(FX::FXival(-1)));
}

}
