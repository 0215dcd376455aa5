#include "ServiceDataWindow.h"

#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "LookupTables.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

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

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

FX::FXString homeCurrency(FX::FXApp* app) {
  TobrelSettings* settings = static_cast<Tobrel*>(app)->settings;
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

const ItemCheck SERVICE_CHECKS = {
  "SERVICE_",
  "A Szolgáltatás Neve üres!",
  "A Szolgáltatáshoz kötelező Mennyiségi egységet választani!",
  "A Szolgáltatás Egységára nem helyes érték!\n ( nem lehet üres, csak valós szám )",
  "A Szolgáltatáshoz kötelező ÁFA-kulcsot választani!",
};

}

ServiceDataWindow::ServiceDataWindow() : messages(nullptr, this) {}

ServiceDataWindow::ServiceDataWindow(TobrelWindow* mainWindow, ServiceListWindow* listWindow)
    : PanelisedWindow(mainWindow->mdiClient, FX::FXString(), application(mainWindow)->icon_service,
                      mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listWindow(listWindow),
      messages(mainWindow, this) {}

TobrelDatabase* ServiceDataWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

void ServiceDataWindow::createGUI(FX::FXComposite* page) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  TobrelDatabase* db = database();
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXGroupBox* group = new FX::FXGroupBox(content, FX::FXString(), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* top = new FX::FXHorizontalFrame(group, FX::LAYOUT_FILL_X);
  copyButton = new FX::FXButton(top, gettext("&Új szolgáltatás ez alapján"), app->icon_service, this, ID_NEW_SERVICE,
                                FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  active = new DBChkInput(top, "active", gettext("aktív"));
  new FX::FXHorizontalSeparator(group, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* grid = EditorLayout::grid(group);

  EditorLayout::caption(grid, gettext("Név:"));
  name = EditorLayout::input(grid, "name", this, ID_NAME);
  EditorLayout::caption(grid, gettext("Leírás:"));
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      grid, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_HEIGHT, 0, 0,
      0, 60, 0, 0, 0, 0);
  description = new DBInputBox(box, "description", nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  EditorLayout::caption(grid, gettext("SZJ:"));
  szj = EditorLayout::input(grid, "szj", this, ID_SZJ);
  EditorLayout::caption(grid, gettext("Vonalkód:"));
  barcode = EditorLayout::input(grid, "barcode", nullptr, 0);
  EditorLayout::caption(grid, gettext("Mennyiségi egység:"));
  measure = EditorLayout::chooser(grid, "t_measure_1", this, ID_MEASURE);
  CatalogueChoosers::fill(measure, db, Measure::getMap);
  EditorLayout::priceRows(grid, this, db, priceWidgets,
                          {ID_PRICE, ID_CURRENCY, 0, ID_CURRENCY_COST, ID_VAT, ID_PRICE_WITH_TAX, ID_CURRENCY_WITH_TAX});
  new FX::FXLabel(grid, FX::FXString());
  vat46 = new DBChkInput(grid, "vat46", gettext("Áfa törvény 46.§. (2) szakaszában szereplő szolgáltatás"), nullptr, 0,
                         FX::CHECKBUTTON_NORMAL | FX::LAYOUT_FILL_COLUMN);
}

void ServiceDataWindow::create() {
  PanelisedWindow::create();
  setPersister(new ServicePersister(database()));
  isNew = id < 0;
  std::unique_ptr<DataBaseValueLoader> loader(getLoader());
  loadData(loader.get());
  messages.setKey("SVC", keyNumber);
  setTitle(getName());
  checkAll();
}

void ServiceDataWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  active->setCheck(TRUE);
  CatalogueRecordStore::loadService(db, id, loader);
  if (isNew) {
    active->setCheck(TRUE);
    // Drawn once and kept: new-service editors tell their messages apart by it.
    keyNumber = db->getNextSeqValue("t_product");
    copyButton->hide();
  } else {
    keyNumber = id;
  }
  prices.load(priceWidgets, db, isNew, homeCurrency(getApp()), false);
}

FX::FXString ServiceDataWindow::getName() {
  const FX::FXString shown = name ? name->getText() : FX::FXString();
  return shown.empty() ? FX::FXString(gettext("Szolgáltatás adatai"))
                       : FX::FXStringFormat(gettext("Szolgáltatás [%s] adatai"), shown.text());
}

ListOfMessage ServiceDataWindow::checkService() {
  return checkCatalogueItem(messages, SERVICE_CHECKS, getName(), name, measure, priceWidgets.net, priceWidgets.vat);
}

int ServiceDataWindow::checkAll() {
  if (!messages.hasKey()) return 0;
  ListOfMessage found = checkService();
  return messages.show(found) ? 1 : 0;
}

void ServiceDataWindow::onClose() {
  messages.clear();
  close(TRUE);
}

long ServiceDataWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (checkAll() <= 0) {
    if (!saveChanges()) {
      reportFailedSave(this);
      return 0;
    }
    PanelisedWindow::onOkButtonClicked(sender, selector, data);
    onClose();
    return 1;
  }
  if (quitWithoutSaving(this, gettext("Érvénytelen Szolgáltatás adatok! (figyelmeztetés)"),
                        gettext("\nÍgy a Szolgáltatás nem menthető!")))
    return onCancelButtonClicked(sender, selector, data);
  return 0;
}

long ServiceDataWindow::onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  PanelisedWindow::onCancelButtonClicked(sender, selector, data);
  onClose();
  return 1;
}

long ServiceDataWindow::onNewServiceClicked(FX::FXObject*, FX::FXSelector, void*) {
  ServiceDataWindow* target = new ServiceDataWindow(mainWindow, nullptr);
  target->id = -1;
  target->create();
  copy(target);
  target->setFocus();
  return 1;
}

int ServiceDataWindow::copy(ServiceDataWindow* target) {
  target->active->setDataValue(active->getDataValue());
  target->vat46->setDataValue(vat46->getDataValue());
  target->name->setDataValue(name->getText() + gettext(" *másolat*"));
  target->description->setDataValue(description->getDataValue());
  target->szj->setDataValue(szj->getText());
  target->barcode->setDataValue(barcode->getText());
  target->priceWidgets.net->setDataValue(priceWidgets.net->getText());
  target->priceWidgets.gross->setDataValue(priceWidgets.gross->getText());
  target->priceWidgets.cost->setDataValue(priceWidgets.cost->getText());
  target->priceWidgets.vat->setCurrentItem(priceWidgets.vat->getCurrentItem(), FALSE);
  target->measure->setCurrentItem(measure->getCurrentItem(), FALSE);
  target->priceWidgets.netCurrency->setCurrentItem(priceWidgets.netCurrency->getCurrentItem(), FALSE);
  target->priceWidgets.grossCurrency->setCurrentItem(priceWidgets.grossCurrency->getCurrentItem(), FALSE);
  target->priceWidgets.costCurrency->setCurrentItem(priceWidgets.costCurrency->getCurrentItem(), FALSE);
  return target->checkAll();
}

long ServiceDataWindow::onServiceNameChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceSZJChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceMeasureChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceVATChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onVATChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServicePriceChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onNetChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServicePriceWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onGrossChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceCurrencyChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::NET_CURRENCY);
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceCurrencyWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::GROSS_CURRENCY);
  proposeCheckAll();
  return 1;
}

long ServiceDataWindow::onServiceCurrencyCostChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::COST_CURRENCY);
  proposeCheckAll();
  return 1;
}

}
