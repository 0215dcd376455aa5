#include "PricingWindow.h"

#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "PriceTableTexts.h"
#include "PricingTable.h"
#include "PluginContainer.h"
#include "ProductPrices.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {
namespace UI {

FXDEFMAP(PricingWindow) PricingWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PricingWindow::ID_OK, PricingWindow::onCmdOK),
  FXMAPFUNC(FX::SEL_COMMAND, PricingWindow::ID_CANCEL_PRICES, PricingWindow::onCmdCancel),
};

FXIMPLEMENT(PricingWindow, FXExt::FXTDIChild, PricingWindowMap, ARRAYNUMBER(PricingWindowMap))

PricingWindow::PricingWindow(TobrelWindow* mainWindow, PluginContainer* container)
    : FXTDIChild(mainWindow->mdiClient, FX::FXString(), translate("Árazó"), container->getIcon16(),
                 mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      container(container) {
  static_cast<Tobrel*>(getApp())->applyWindowSettings(this);
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  FX::FXHorizontalFrame* sunken =
      new FX::FXHorizontalFrame(frame, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                                0, 0, 0, 0, 0, 0);
  table = new PricingTable(sunken, this, ID_TABLE, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::TABLE_COL_SIZABLE);
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, this, ID_CANCEL_PRICES,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
  new FX::FXButton(buttons, translate("&OK"), nullptr, this, ID_OK,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT);
}

void PricingWindow::create() {
  FXTDIChild::create();
  FXExt::FXWaitCursor waiting(getApp());
  std::vector<Model::ProductPrice> products;
  if (!Model::loadProductPrices(container->app->getDB(), products))
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Árazó"), "%s", translate("A termékek betöltése nem sikerült."));
  table->fill(products);
  table->setColumnText(PricingTable::NAME, translate("Megnevezés"));
  table->setColumnText(PricingTable::PRICE, translate("Ár"));
  table->setColumnWidth(PricingTable::NAME, 300);
  table->setColumnWidth(PricingTable::PRICE, 120);
}

long PricingWindow::onCmdOK(FX::FXObject*, FX::FXSelector, void*) {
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

long PricingWindow::onCmdCancel(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 1;
}

}
}
}
}
