/*
 * Lists the products in a table and saves the edited prices on OK. create() loads them through the
 * model and fills the table; onCmdOK() collects the changed rows, has them stored in one unit and
 * closes the window only when that succeeded. Until then the edits exist in the table cells alone.
 */
#include "PricingWindow.h"

#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "PriceTableTexts.h"
#include "PricingTable.h"
#include "PluginContainer.h"
#include "ProductPrices.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace UI {

FXDEFMAP(PricingWindow) PricingWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PricingWindow::ID_OK, PricingWindow::onCmdOK),
};

FXIMPLEMENT(PricingWindow, TableEditWindow, PricingWindowMap, ARRAYNUMBER(PricingWindowMap))

PricingWindow::PricingWindow(TobrelWindow* mainWindow, PluginContainer* container)
    : TableEditWindow(mainWindow, translate("Árazó"), container->getIcon16(), translate("&Mégsem"), translate("&OK")),
      container(container) {
  table =
      new PricingTable(getTableFrame(), this, ID_TABLE, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::TABLE_COL_SIZABLE);
}

void PricingWindow::create() {
  FXTDIChild::create();
  FXExt::FXWaitCursor waiting(getApp());
  std::vector<Model::ProductPrice> products;
  // A failed load does not end the method: after the message the table is filled with the rows
  // that arrived before the error, if any.
  if (!Model::loadProductPrices(container->app->getDB(), products))
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Árazó"), "%s", translate("A termékek betöltése nem sikerült."));
  table->fill(products);
  // fill() sizes the table anew, which resets the column headers, so titles and widths have to
  // come after it.
  table->setColumnText(PricingTable::NAME, translate("Megnevezés"));
  table->setColumnText(PricingTable::PRICE, translate("Ár"));
  table->setColumnWidth(PricingTable::NAME, 300);
  table->setColumnWidth(PricingTable::PRICE, 120);
}

long PricingWindow::onCmdOK(FX::FXObject*, FX::FXSelector, void*) {
  // Takes over the text of a cell still being edited; without this the price typed last would be
  // missing from changes().
  table->acceptInput(TRUE);
  std::vector<Model::PriceChange> changes;
  FX::FXString refused;
  if (!table->changes(changes, refused)) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Árazó"), "%s",
                           FX::FXStringFormat(translate("A(z) „%s” ára nem szám; egyik ár sem került mentésre."),
                                              refused.text())
                               .text());
    return 1;
  }
  bool stored;
  {
    // The inner block ends the wait cursor before an error box can appear.
    FXExt::FXWaitCursor waiting(getApp());
    stored = Model::storePrices(container->app->getDB(), changes);
  }
  if (!stored) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Árazó"), "%s",
                           translate("Az árak mentése nem sikerült; az ablak nyitva marad, a beírt árak megmaradnak."));
    return 1;
  }
  close(TRUE);
  return 1;
}

}
}
}
}
