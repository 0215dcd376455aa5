/*
 * Shows the rows of listBatches in a filtered icon list inside a child window. Activation and
 * filter commands both arrive at onRefresh, which calls reload; that takes a loader from the list
 * and lets loadData fill it with the rows for the filter's present text. The constructor and
 * create only build the widgets and headings.
 */
#include "BatchListWindow.h"

#include "BatchData.h"
#include "DBIconList.h"
#include "FXMDIClient.h"
#include "FXWaitCursor.h"
#include "IconListFilter.h"
#include "PluginContainer.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace BatchItems {
namespace UI {

// Id 0 carries the window's own selection message, the other ids those of its two child widgets.
FXDEFMAP(BatchListWindow) BatchListWindowMap[] = {
  FXMAPFUNC(FX::SEL_SELECTED, 0, BatchListWindow::onRefresh),
  FXMAPFUNC(FX::SEL_COMMAND, BatchListWindow::ID_FILTER, BatchListWindow::onRefresh),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, BatchListWindow::ID_LIST, BatchListWindow::onDblClick),
};

FXIMPLEMENT(BatchListWindow, FXExt::FXTDIChild, BatchListWindowMap, ARRAYNUMBER(BatchListWindowMap))

BatchListWindow::BatchListWindow(PluginContainer* container, TobrelWindow* window)
    : FXExt::FXTDIChild(window->mdiClient, "BatchListWindow", FX::FXString(), container->getIcon16(), window->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      container(container) {
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // The frame stacks its children in the order they are made, so the filter sits above the list.
  filter = new IconListFilter(frame, this, ID_FILTER, FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(frame, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                                                         0, 0, 0, 4, 4, 4, 4, 4, 4);
  list = new DBIconList("BatchList", box, this, ID_LIST,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_SINGLESELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                        0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
  container->app->applyWindowSettings(this);
  list->setIconForStatus(1, container->getIcon16());
}

void BatchListWindow::create() {
  // The columns follow the order in which listBatches delivers its values after the product id, so
  // a change to one needs the same change in the other. Quantities are text because they carry
  // their unit.
  list->addTitledHeader(gettext("Megnevezés"), 50, DBIconList::TEXT);
  list->addTitledHeader(gettext("Referencia"), 50, DBIconList::TEXT);
  list->addTitledHeader(gettext("Dátum"), 50, DBIconList::TEXT);
  list->addTitledHeader(gettext("Összesen"), 50, DBIconList::TEXT);
  list->addTitledHeader(gettext("Készleten"), 50, DBIconList::TEXT);
  FXExt::FXTDIChild::create();
  setTitle(gettext("Batch(sarzsok) listája"));
}

void BatchListWindow::loadData(DataBaseValueLoader* loader) {
  FXExt::FXWaitCursor waiting(getApp());
  listBatches(container->app->getDB(), loader, filter->getText());
}

void BatchListWindow::reload() {
  // The loader belongs to this call and is deleted when it ends.
  std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
  loadData(loader.get());
}

long BatchListWindow::onRefresh(FX::FXObject*, FX::FXSelector, void*) {
  reload();
  return 1;
}

// Returning 1 marks the double click as handled, though it opens nothing.
long BatchListWindow::onDblClick(FX::FXObject*, FX::FXSelector, void*) { return 1; }

}
}
}
}
