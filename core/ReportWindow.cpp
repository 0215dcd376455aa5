/*
 * Shows one report from filter to result: the context builds the filter widgets and columns,
 * execute() loads its statement's rows into the list, and refreshStat() then recomputes the
 * summary. The query button does both steps, a click in the list only the second, and a double
 * click hands the item's id to the main window.
 */
#include "ReportWindow.h"

#include "DBIconList.h"
#include "FXMDIClient.h"
#include "FXWindowHeader.h"
#include "ReportPlugin.h"
#include "Statement.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

namespace Korvane {
namespace Plugin {

FXDEFMAP(ReportWindow) ReportWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, ReportWindow::ID_EXECUTE, ReportWindow::onReportExecute),
  FXMAPFUNC(FX::SEL_CLICKED, ReportWindow::ID_LIST, ReportWindow::onRefreshStat),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, ReportWindow::ID_LIST, ReportWindow::onItemDblClick),
};

FXIMPLEMENT(ReportWindow, FXExt::FXTDIChild, ReportWindowMap, ARRAYNUMBER(ReportWindowMap))

ReportWindow::ReportWindow(TobrelWindow* mainWindow, ReportContext* context)
    : FXExt::FXTDIChild(mainWindow->mdiClient, "ReportWindow", "", nullptr, mainWindow->windowMenu, 0, 50, 50, 500,
                        400),
      mainWindow(mainWindow),
      context(context) {
  setTitle(context->name);
  setIcon(context->icon);
  frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXExt::FXWindowHeader(frame, context->name, nullptr);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  toolbar = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FX::FXToolBarGrip(toolbar, nullptr, 0, FX::TOOLBARGRIP_DOUBLE);
  FX::FXToolBar* bar = new FX::FXToolBar(toolbar, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 3, 3, 2, 4, 4);
  FX::FXVerticalFrame* reportBar = new FX::FXVerticalFrame(bar, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  content = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FX::FXHorizontalFrame* border =
      new FX::FXHorizontalFrame(content, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list = new DBIconList("ReportList-" + context->name, border, this, ID_LIST,
                        FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                        0, 0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
  // The list must exist by now, because the context sets up its columns here. The query button is
  // made afterwards so that it follows the filter widgets in the vertical bar.
  context->createGUI(reportBar, content, list);
  queryButton = new FX::FXButton(reportBar, gettext("Lekérdezés indítása"), nullptr, this, ID_EXECUTE,
                                 FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK |
                                     FX::LAYOUT_FILL_X,
                                 0, 0, 0, 0, 2, 2, 2, 2);
}

ReportWindow::~ReportWindow() {
  // The context goes first: the base class destroys the child widgets only after this body, so the
  // report's widgets must not use the context in their destructors.
  delete context;
}

void ReportWindow::execute() {
  // The context may answer null, and then no query runs. The loader, declared second, is destroyed
  // before the statement.
  std::unique_ptr<Statement> statement(context->getStatement());
  std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
  if (statement) statement->execute(loader.get(), true);
}

long ReportWindow::onReportExecute(FX::FXObject*, FX::FXSelector, void*) {
  execute();
  context->refreshStat();
  return 0;
}

long ReportWindow::onRefreshStat(FX::FXObject*, FX::FXSelector, void*) {
  if (context) context->refreshStat();
  return 0;
}

long ReportWindow::onItemDblClick(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint current = list->getCurrentItem();
  // FOX answers -1 when the list has no current item.
  if (current < 0) return 0;
  const FX::FXint* id = static_cast<const FX::FXint*>(list->getItemData(current));
  if (!id) return 0;
  // The id travels as the pointer's own value, not as an address: an item whose data points to 42
  // sends the pointer value 42, which the receiver must convert back and never dereference.
  return mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE),
                            reinterpret_cast<void*>(FX::FXival(*id)));
}

}
}
