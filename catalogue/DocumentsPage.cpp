/*
 * Shows a list of documents with a summary line under it, either as a panel page or through the
 * static helpers for a caller that keeps its own widgets. Control runs from build to fill to
 * showStatus: the first makes the list and label, the second runs the query through the loader,
 * and the third counts what the list then holds. The Widgets pair is the state they share, so it
 * must come from build before the others use it.
 */
#include "DocumentsPage.h"

#include "IconForStatus.h"
#include "ListStatistics.h"
#include "PanelisedWindow.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <cstdlib>

namespace Korvane {
namespace Plugin {

namespace {

// Hands the text back unchanged; it only marks a literal for message extraction, and the lookup
// happens in the surrounding dgettext call.
constexpr const char* N_(const char* text) { return text; }

}

DocumentsPage::Loader::Loader(DBIconList* list, Tobrel* app, int statusColumn)
    : IconListLoader(list, zapDBIconListDataItem), app(app), statusColumn(statusColumn) {}

// The status cell bypasses IconListLoader and goes straight to DataBaseValueLoader, then sets the
// current row's mini icon. A null value counts as status 0; without a row or an icon set, no icon
// is set.
int DocumentsPage::Loader::processValue(int column, const char* name, const char* value) {
  if (column != statusColumn) return IconListLoader::processValue(column, name, value);
  DataBaseValueLoader::processValue(column, name, value);
  DBIconItem* row = getCurrentItem();
  IconForStatus* icons = app->getInvoiceStatusIcons();
  if (row && icons) row->setMiniIcon(icons->getIconForStatus(unsigned(value ? strtol(value, nullptr, 10) : 0)));
  return 0;
}

FXDEFMAP(DocumentsPage) DocumentsPageMap[] = {
  FXMAPFUNC(FX::SEL_CLICKED, DocumentsPage::ID_LIST, DocumentsPage::onCmdInvoiceClick),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, DocumentsPage::ID_LIST, DocumentsPage::onCmdInvoiceDblClick),
};

FXIMPLEMENT_ABSTRACT(DocumentsPage, PanelProvider::Handler, DocumentsPageMap, ARRAYNUMBER(DocumentsPageMap))

DocumentsPage::DocumentsPage(PanelProvider::Plugin* module, PanelisedWindow* window, Tobrel* app, const Layout& layout,
                             const FX::FXString& sql, FX::FXIcon* icon)
    : PanelProvider::Handler(module), window(window), app(app), layout(layout), sql(sql), icon(icon) {}

const char* DocumentsPage::getPanelName() const { return dgettext(layout.domain, N_("Bizonylatok")); }

FX::FXIcon* DocumentsPage::getIcon16() const { return icon; }

// The order matters: fill writes into the list that build made, and showStatus counts the rows
// that fill loaded. The layout was copied with its pointers only, so the column array and the
// strings must outlive the page.
void DocumentsPage::createGUI(FX::FXComposite* page) {
  widgets = build(page, this, ID_LIST, layout.listName, layout.columns, layout.columnCount, layout.domain);
  fill(widgets, app, sql, window->id, layout.statusColumn);
  showStatus(widgets, layout.currencyCell, layout.grossCell, layout.domain);
}

long DocumentsPage::onOKButton(FX::FXObject*, FX::FXSelector, void*) { return 1; }

// A click can change the selection, so the selected count and sum are worked out again.
long DocumentsPage::onCmdInvoiceClick(FX::FXObject*, FX::FXSelector, void*) {
  showStatus(widgets, layout.currencyCell, layout.grossCell, layout.domain);
  return 1;
}

long DocumentsPage::onCmdInvoiceDblClick(FX::FXObject*, FX::FXSelector, void*) {
  openCurrent(widgets, this, app);
  return 1;
}

DocumentsPage::Widgets DocumentsPage::build(FX::FXComposite* page, FX::FXObject* target, FX::FXSelector id,
                                            const char* listName, const Column* columns, int columnCount,
                                            const char* domain) {
  Widgets widgets;
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      frame, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  widgets.list = new DBIconList(listName, box, target, id,
                                FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X |
                                    FX::LAYOUT_FILL_Y,
                                0, 0, 0, 0, 0, 0, 0, 0, zapDBIconListDataItem);
  for (int i = 0; i < columnCount; i++)
    widgets.list->addTitledHeader(dgettext(domain, columns[i].title), columns[i].width, DBIconList::TEXT);
  FX::FXHorizontalFrame* line = new FX::FXHorizontalFrame(frame, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X);
  // This placeholder stays until showStatus replaces it with the totals.
  widgets.status = new FX::FXLabel(line, dgettext(domain, N_("Adatok betöltése folyamatban")), nullptr,
                                   FX::LABEL_NORMAL | FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
  return widgets;
}

void DocumentsPage::fill(Widgets& widgets, Tobrel* app, const FX::FXString& sql, int recordId, int statusColumn) {
  Loader loader(widgets.list, app, statusColumn);
  if (recordId <= 0) return;
  Statement query(app->getDB(), sql);
  query.setInt("id", recordId);
  query.execute(&loader, true);
}

// The home currency comes from the settings, or is HUF when there are none. The application is
// cast without a check, so the list must live in a Tobrel application.
void DocumentsPage::showStatus(Widgets& widgets, int currencyCell, int grossCell, const char* domain) {
  int count = 0;
  int selected = 0;
  FX::FXString sum;
  FX::FXString selectedSum;
  TobrelSettings* settings = static_cast<Tobrel*>(widgets.list->getApp())->settings;
  const FX::FXString home = settings ? settings->Currency->getValue() : FX::FXString("HUF");
  Helper::getStatistics(widgets.list, Helper::ColumnListStatisticsHelper(currencyCell, grossCell), &count, &sum,
                        &selected, &selectedSum, home);
  widgets.status->setText(
      FX::FXStringFormat(dgettext(domain, N_("Összesen: %d db bizonylat, %s értékben. Kijelölve: %d db bizonylat %s értékben")),
                         count, sum.text(), selected, selectedSum.text()));
}

// The id travels as a number inside the message's data pointer: document 42 arrives as pointer
// value 42, and the receiver must convert it back, not dereference it.
void DocumentsPage::openCurrent(const Widgets& widgets, FX::FXObject* sender, Tobrel* app) {
  const FX::FXint current = widgets.list->getCurrentItem();
  if (current < 0 || !app->mainWindow) return;
  const FX::FXint id = static_cast<DBIconItem*>(widgets.list->getItem(current))->getId();
  app->mainWindow->handle(sender, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_SHOW_INVOICE),
                          reinterpret_cast<void*>(FX::FXival(id)));
}

}
}
