/*
 * Shows the stored sendings in a list inside an MDI child window. Both create and the reload
 * button go through refresh, which lets the container ask for new statuses and then fills the list
 * from the database. A double click opens a window for the current row. The status query runs on
 * the calling thread, so the window does not react until it is done.
 */
#include "ListNAVSendingsWindow.h"

#include "NAVContainer.h"
#include "NAVInvoiceIcons.h"
#include "NAVInvoiceWindow.h"
#include "NAVTexts.h"

#include "DBIconList.h"
#include "FXMDIClient.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// The update entry covers the whole id range from ID_NEW to ID_DELETE, so an id between the two
// gets the same handler.
FXDEFMAP(ListNAVSendingsWindow) ListNAVSendingsWindowMap[] = {
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, ListNAVSendingsWindow::ID_LIST, ListNAVSendingsWindow::onCommand),
  FXMAPFUNC(FX::SEL_COMMAND, ListNAVSendingsWindow::ID_RELOAD, ListNAVSendingsWindow::onReload),
  FXMAPFUNC(FX::SEL_COMMAND, ListNAVSendingsWindow::ID_RESEND, ListNAVSendingsWindow::onResend),
  FXMAPFUNCS(FX::SEL_UPDATE, ListNAVSendingsWindow::ID_NEW, ListNAVSendingsWindow::ID_DELETE,
             ListNAVSendingsWindow::onMenuItemNotEnabled),
};

FXIMPLEMENT(ListNAVSendingsWindow, FXExt::FXTDIChild, ListNAVSendingsWindowMap, ARRAYNUMBER(ListNAVSendingsWindowMap))

ListNAVSendingsWindow::ListNAVSendingsWindow(TobrelWindow* mainWindow, Container* container)
    : FXExt::FXTDIChild(mainWindow->mdiClient, "ListNAVSendingsWindow", "", nullptr, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      list(nullptr),
      container(container) {
  setWindowId("ListNAVSendingsWindow");
  setIcon(container->getIcon16());
  setTitle(translate("NAV számlaküldések listája"));
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* tools = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::FRAME_RAISED);
  new FX::FXButton(tools, translate("Frissítés"), reloadIcn.get(), this, ID_RELOAD,
                   FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  new FX::FXButton(tools, translate("Újraküldés\tEl nem küldött számlák újraküldése"), resendIcn.get(), this, ID_RESEND,
                   FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  FX::FXHorizontalFrame* framed = new FX::FXHorizontalFrame(
      frame, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new DBIconList("NAVEInvoiceList", framed, this, ID_LIST,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                        0, 0, 0, 0, 0, 0, zapDBIconListDataItem);
  // onCommand hands the text of column 0 to the window it opens, so the invoice number has to stay
  // the first column.
  for (const char* title : {N_("Számla sorszám"), N_("Küldés azonosító"), N_("Dátum"), N_("Állapot")})
    list->addTitledHeader(translate(title), 50, DBIconList::TEXT);
  container->app->applyWindowSettings(this);
  // Statuses 1 to 7 inclusive get an icon; a status above 7 needs this bound raised too.
  for (int status = 1; status <= 7; status++) list->setIconForStatus(status, statusIcon(status));
}

void ListNAVSendingsWindow::create() {
  FXExt::FXTDIChild::create();
  refresh();
}

// The order counts: load reads what the database holds, so loading first would show the statuses
// from before the query.
void ListNAVSendingsWindow::refresh() {
  getApp()->beginWaitCursor();
  container->updateStatuses();
  load();
  getApp()->endWaitCursor();
}

// The unique_ptr owns the loader and frees it after the listing; list gets a borrowed pointer.
void ListNAVSendingsWindow::load() {
  std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
  Model::Sendings(container->app->getDB()).list(loader.get());
}

long ListNAVSendingsWindow::onReload(FX::FXObject*, FX::FXSelector, void*) {
  // The old rows go first, so the list is empty while the service is being asked.
  list->clearItems(TRUE);
  refresh();
  return 0;
}

// Unfinished sendings are resent by the background cycle and from their window.
long ListNAVSendingsWindow::onResend(FX::FXObject*, FX::FXSelector, void*) { return -1; }

long ListNAVSendingsWindow::onMenuItemNotEnabled(FX::FXObject*, FX::FXSelector, void*) { return -1; }

long ListNAVSendingsWindow::onCommand(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint row = list->getCurrentItem();
  // The current item is -1 when there is none, as in an empty list, and then nothing is opened.
  if (row < 0 || row >= list->getNumItems()) return 1;
  DBIconItem* item = static_cast<DBIconItem*>(list->getItem(row));
  NAVInvoiceWindow* window =
      new NAVInvoiceWindow(mainWindow, container, item->getId(), list->getCellText(row, 0), item->getMiniIcon());
  // The parent is realized already, so the new child needs its own create before it can take the
  // focus.
  window->create();
  window->setFocus();
  return 1;
}

}
}
}
