/*
 * Shows the stock-takings in a filtered list from which they are opened, started or deleted. The
 * constructor builds the filter and the list, create() adds the columns and loads the first rows,
 * and later changes go through reload(), which queries the database with the filter's text.
 * Actions on a row take its id from currentId(), and openSheet() shows the stock-taking in a
 * window of its own.
 */
#include "InventoryListWindow.h"

#include "DBIconList.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "IconListFilter.h"
#include "InventoryCheckData.h"
#include "InventoryCheckWindow.h"
#include "InventoryContainer.h"
#include "InventoryTexts.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "FXWaitCursor.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace UI {

// The filter's command and a SEL_SELECTED message with id 0 both fill the list again. FOX sends
// SEL_UPDATE repeatedly while the interface refreshes itself, so those two handlers run far more
// often than the commands.
FXDEFMAP(InventoryListWindow) InventoryListWindowMap[] = {
  FXMAPFUNC(FX::SEL_SELECTED, 0, InventoryListWindow::onReload),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryListWindow::ID_FILTER, InventoryListWindow::onReload),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryListWindow::ID_NEW, InventoryListWindow::isNewEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryListWindow::ID_NEW, InventoryListWindow::onAddRow),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryListWindow::ID_DELETE, InventoryListWindow::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryListWindow::ID_DELETE, InventoryListWindow::onDeleteRow),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, InventoryListWindow::ID_LIST, InventoryListWindow::onDblClick),
};

FXIMPLEMENT(InventoryListWindow, FXExt::FXTDIChild, InventoryListWindowMap, ARRAYNUMBER(InventoryListWindowMap))

InventoryListWindow::InventoryListWindow(TobrelWindow* mainWindow, InventoryContainer* container)
    : FXExt::FXTDIChild(mainWindow->mdiClient, "InventoryListWindow", translate("Leltározások listája"), container->getIcon16(),
                        mainWindow->windowMenu, FX::MDI_TRACKING, 0, 0, 600, 400),
      mainWindow(mainWindow),
      container(container) {
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  filter = new IconListFilter(frame, this, ID_FILTER, FX::LAYOUT_FILL_X);
  list = new DBIconList("InventoryList", frame, this, ID_LIST,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_BROWSESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0,
                        0, 0, 0, 0, 0, zapDBIconListDataItem);
  list->setIconForStatus(1, container->getIcon16());
  list->setExportNames(translate("Leltár"), translate("Leltározások"));
  container->app->applyWindowSettings(this);
}

// The columns are added before any row arrives, and reload() comes last, once the base class has
// created the window.
void InventoryListWindow::create() {
  list->addTitledHeader(translate("Sorszám"), 25, DBIconList::NUMERIC);
  list->addTitledHeader(translate("Dátum"), 75, DBIconList::TEXT);
  list->addTitledHeader(translate("Megjegyzés"), 275, DBIconList::TEXT);
  FXExt::FXTDIChild::create();
  setTitle(translate("Leltározások listája"));
  reload();
}

void InventoryListWindow::reload() {
  FXExt::FXWaitCursor waiting(getApp());
  // The loader belongs to this call and is deleted when the query is done.
  std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
  Model::getInventoryCheckList(container->app->getDB(), loader.get(), filter->getText());
}

int InventoryListWindow::currentId() const {
  const FX::FXint current = list->getCurrentItem();
  // An empty list has -1 as its current item, which ends here as 0; callers act only on ids from 1
  // up.
  if (current < 0 || current >= list->getNumItems()) return 0;
  return static_cast<DBIconItem*>(list->getItem(current))->getId();
}

void InventoryListWindow::openSheet(int id) {
  InventoryCheckWindow* sheet = new InventoryCheckWindow(mainWindow, container);
  // The id is set before create(); -1 stands for a new stock-taking.
  sheet->setId(id);
  sheet->create();
  sheet->setFocus();
}

long InventoryListWindow::onReload(FX::FXObject*, FX::FXSelector, void*) {
  reload();
  return 1;
}

long InventoryListWindow::isNewEnabled(FX::FXObject*, FX::FXSelector, void*) {
  return Model::hasOpenedInventoryCheck(container->app->getDB()) ? -1 : 1;
}

long InventoryListWindow::onAddRow(FX::FXObject*, FX::FXSelector, void*) {
  openSheet(-1);
  return 1;
}

// Only a menu command is answered from the database; another sender gets 1 at once, without a
// query. The flag starts as true, so a stock-taking whose state was not filled in counts as
// finalised and the answer is -1. A pending one with id 7 gives 1, no current row gives -1.
long InventoryListWindow::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  if (!sender || !sender->isMemberOf(FXMETACLASS(FX::FXMenuCommand))) return 1;
  FX::FXString comment, date;
  bool finalised = true;
  const int id = currentId();
  if (id > 0) Model::getInventoryCheckData(container->app->getDB(), id, comment, date, finalised);
  return id > 0 && !finalised ? 1 : -1;
}

long InventoryListWindow::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  const int id = currentId();
  if (id < 1) return 1;
  if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, translate("Leltár törlése"), "%s",
                                translate("Biztosan törölni akarja a leltárt?")) != FX::MBOX_CLICKED_YES) {
    return 1;
  }
  bool deleted = false;
  {
    // The block ends the wait cursor before an error prompt can come up.
    FXExt::FXWaitCursor waiting(getApp());
    deleted = Model::deleteInventoryCheck(container->app->getDB(), id);
  }
  if (!deleted) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Leltár törlése"), "%s", translate("A leltárt nem sikerült törölni."));
  }
  // Runs after a failure too, so the list shows what the database holds.
  reload();
  return 1;
}

long InventoryListWindow::onDblClick(FX::FXObject*, FX::FXSelector, void*) {
  const int id = currentId();
  if (id > 0) openSheet(id);
  return 1;
}

}
}
}
}
