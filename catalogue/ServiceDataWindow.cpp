/*
 * Edits one service on top of the shared catalogue item window, adding the SZJ input and the VAT
 * act check box to it. The SERVICE constant supplies the texts, createGUI() builds the inputs, and
 * loadData() fills them afterwards, so it needs the widgets to exist. The message map gives each
 * input its own small handler, which passes the event to a shared one. copy() writes into another
 * editor, whose inputs must already be built.
 */
#include "ServiceDataWindow.h"

#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBChkInput.h"
#include "DBInput.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "TobrelDatabase.h"

#include <libintl.h>

FXDEFMAP(Korvane::ServiceDataWindow) ServiceDataWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE, Korvane::ServiceDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_NEW_SERVICE, Korvane::ServiceDataWindow::onNewServiceClicked),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ServiceDataWindow::ID_NAME, Korvane::ServiceDataWindow::onServiceNameChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ServiceDataWindow::ID_SZJ, Korvane::ServiceDataWindow::onServiceSZJChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_MEASURE, Korvane::ServiceDataWindow::onServiceMeasureChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_VAT, Korvane::ServiceDataWindow::onServiceVATChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ServiceDataWindow::ID_PRICE, Korvane::ServiceDataWindow::onServicePriceChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ServiceDataWindow::ID_PRICE_WITH_TAX,
            Korvane::ServiceDataWindow::onServicePriceWithTaxChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_CURRENCY, Korvane::ServiceDataWindow::onServiceCurrencyChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_CURRENCY_WITH_TAX,
            Korvane::ServiceDataWindow::onServiceCurrencyWithTaxChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ServiceDataWindow::ID_CURRENCY_COST,
            Korvane::ServiceDataWindow::onServiceCurrencyCostChanged),
};

// Plug-ins recognise the editor by this class name.
FXIMPLEMENT(Korvane::ServiceDataWindow, Korvane::PanelisedWindow, ServiceDataWindowMap, ARRAYNUMBER(ServiceDataWindowMap))

namespace Korvane {

namespace {

// The texts stay untranslated here: this constant is set up before main() runs, so a gettext call
// at this point would come before any locale could be chosen.
const CatalogueItemKind SERVICE = {
  "SVC",
  "Szolgáltatás adatai",
  "Szolgáltatás [%s] adatai",
  {
    "SERVICE_",
    "A Szolgáltatás Neve üres!",
    "A Szolgáltatáshoz kötelező Mennyiségi egységet választani!",
    "A Szolgáltatás Egységára nem helyes érték!\n ( nem lehet üres, csak valós szám )",
    "A Szolgáltatáshoz kötelező ÁFA-kulcsot választani!",
  },
  "Érvénytelen Szolgáltatás adatok! (figyelmeztetés)",
  "\nÍgy a Szolgáltatás nem menthető!",
  true,
};

}

// FOX's class macros need a constructor without arguments; it leaves the list window and the
// inputs null until something else sets them.
ServiceDataWindow::ServiceDataWindow() : CatalogueItemWindow(SERVICE) {}

// The icon is fetched through the main window's application, because this window's own base is
// still being constructed.
ServiceDataWindow::ServiceDataWindow(TobrelWindow* mainWindow, ServiceListWindow* listWindow)
    : CatalogueItemWindow(mainWindow, static_cast<Tobrel*>(mainWindow->getApp())->icon_service, SERVICE),
      listWindow(listWindow) {}

DBFormPersister* ServiceDataWindow::newPersister() {
  return new ServicePersister(database());
}

void ServiceDataWindow::createGUI(FX::FXComposite* page) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* top = head(content, gettext("&Új szolgáltatás ez alapján"), app->icon_service, ID_NEW_SERVICE);
  active = new DBChkInput(top, "active", gettext("aktív"));
  FX::FXMatrix* grid = nameRows(ID_NAME);
  EditorLayout::caption(grid, gettext("SZJ:"));
  szj = EditorLayout::input(grid, "szj", this, ID_SZJ);
  // The 0 stands where the suite editor passes ID_COST: the cost amount has no message id here,
  // while its currency has one.
  priceRows(grid, ID_MEASURE,
            {ID_PRICE, ID_CURRENCY, 0, ID_CURRENCY_COST, ID_VAT, ID_PRICE_WITH_TAX, ID_CURRENCY_WITH_TAX});
  // An empty label takes up the caption cell, so that the check box lands in the input column.
  new FX::FXLabel(grid, FX::FXString());
  vat46 = new DBChkInput(grid, "vat46", gettext("Áfa törvény 46.§. (2) szakaszában szereplő szolgáltatás"), nullptr, 0,
                         FX::CHECKBUTTON_NORMAL | FX::LAYOUT_FILL_COLUMN);
}

void ServiceDataWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  active->setCheck(TRUE);
  CatalogueRecordStore::loadService(db, id, loader);
  if (isNew) {
    // Ticked again because the load above runs for a new service too and may have changed the box.
    active->setCheck(TRUE);
    // Drawn once and kept: new-service editors tell their messages apart by it.
    serviceKeyNumber = db->getNextSeqValue("t_product");
    copyButton->hide();
  } else {
    serviceKeyNumber = id;
  }
  prices.load(priceWidgets, db, isNew, homeCurrency(), false);
}

long ServiceDataWindow::onNewServiceClicked(FX::FXObject*, FX::FXSelector, void*) {
  return openCopy(this);
}

int ServiceDataWindow::copy(ServiceDataWindow* target) {
  target->vat46->setDataValue(vat46->getDataValue());
  target->szj->setDataValue(szj->getText());
  return copyShared(target);
}

}
