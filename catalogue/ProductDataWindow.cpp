#include "ProductDataWindow.h"

#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBLabel.h"
#include "FXMDIClient.h"
#include "FXPortableSetting.h"
#include "LookupTables.h"
#include "Product.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>

FXDEFMAP(Korvane::ProductDataWindow) ProductDataWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE, Korvane::ProductDataWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_NEW_PRODUCT, Korvane::ProductDataWindow::onNewProductClicked),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_INVENTORY, Korvane::ProductDataWindow::onInventoryChecked),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_ACTIVE, Korvane::ProductDataWindow::onActiveChecked),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ProductDataWindow::ID_NAME, Korvane::ProductDataWindow::onProductNameChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ProductDataWindow::ID_VTSZ, Korvane::ProductDataWindow::onProductVTSZChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_MEASURE, Korvane::ProductDataWindow::onProductMeasureChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_VAT, Korvane::ProductDataWindow::onProductVATChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ProductDataWindow::ID_PRICE, Korvane::ProductDataWindow::onProductPriceChanged),
  FXMAPFUNC(FX::SEL_CHANGED, Korvane::ProductDataWindow::ID_PRICE_WITH_TAX,
            Korvane::ProductDataWindow::onProductPriceWithTaxChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_CURRENCY, Korvane::ProductDataWindow::onProductCurrencyChanged),
  FXMAPFUNC(FX::SEL_COMMAND, Korvane::ProductDataWindow::ID_CURRENCY_WITH_TAX,
            Korvane::ProductDataWindow::onProductCurrencyWithTaxChanged),
};

// Plug-ins recognise the editor by this class name.
FXIMPLEMENT(Korvane::ProductDataWindow, Korvane::PanelisedWindow, ProductDataWindowMap, ARRAYNUMBER(ProductDataWindowMap))

namespace Korvane {

namespace {

Tobrel* application(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

FX::FXString homeCurrency(FX::FXApp* app) {
  TobrelSettings* settings = static_cast<Tobrel*>(app)->settings;
  return settings ? settings->Currency->getValue() : FX::FXString("HUF");
}

const ItemCheck PRODUCT_CHECKS = {
  "PRODUCT_",
  "A Termék Neve üres!",
  "A Termékhez kötelező Mennyiségi egységet választani!",
  "A Termék Egységára nem helyes érték!\n ( nem lehet üres, csak valós szám )",
  "A Termékhez kötelező ÁFA-kulcsot választani!",
};

}

ProductDataWindow::ProductDataWindow() : messages(nullptr, this) {}

ProductDataWindow::ProductDataWindow(TobrelWindow* mainWindow, ProductListWindow* listWindow)
    : PanelisedWindow(mainWindow->mdiClient, FX::FXString(), application(mainWindow)->icon_product,
                      mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listWindow(listWindow),
      messages(mainWindow, this) {}

TobrelDatabase* ProductDataWindow::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

void ProductDataWindow::createGUI(FX::FXComposite* page) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  TobrelDatabase* db = database();
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXGroupBox* group = new FX::FXGroupBox(content, FX::FXString(), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* top = new FX::FXHorizontalFrame(group, FX::LAYOUT_FILL_X);
  copyButton = new FX::FXButton(top, gettext("&Új termék ez alapján"), app->icon_product, this, ID_NEW_PRODUCT,
                                FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT);
  inventory = new DBChkInput(top, "inventory", gettext("készlet"), this, ID_INVENTORY);
  active = new DBChkInput(top, "active", gettext("aktív"), this, ID_ACTIVE);
  new FX::FXHorizontalSeparator(group, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* grid = EditorLayout::grid(group);

  EditorLayout::caption(grid, gettext("Név:"));
  name = EditorLayout::input(grid, "name", this, ID_NAME);
  EditorLayout::caption(grid, gettext("Leírás:"));
  FX::FXHorizontalFrame* box = new FX::FXHorizontalFrame(
      grid, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_HEIGHT, 0, 0,
      0, 60, 0, 0, 0, 0);
  description = new DBInputBox(box, "description", nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  EditorLayout::caption(grid, gettext("VTSZ:"));
  vtsz = EditorLayout::input(grid, "vtsz", this, ID_VTSZ);
  EditorLayout::caption(grid, gettext("Cikkszám:"));
  productnr = EditorLayout::input(grid, "productnr", nullptr, 0);
  EditorLayout::caption(grid, gettext("Vonalkód:"));
  barcode = EditorLayout::input(grid, "barcode", nullptr, 0);
  EditorLayout::caption(grid, gettext("Mennyiségi egység:"));
  measure = EditorLayout::chooser(grid, "t_measure_1", this, ID_MEASURE);
  CatalogueChoosers::fill(measure, db, Measure::getMap);

  EditorLayout::priceRows(grid, this, db, priceWidgets,
                          {ID_PRICE, ID_CURRENCY, 0, 0, ID_VAT, ID_PRICE_WITH_TAX, ID_CURRENCY_WITH_TAX});
  EditorLayout::caption(grid, gettext("Minimális készlet:"));
  FX::FXHorizontalFrame* minimum = EditorLayout::cell(grid);
  minstock = EditorLayout::input(minimum, "minstock", nullptr, 0);
  minstockUnit = new FX::FXLabel(minimum, FX::FXString(), nullptr,
                                 FX::LABEL_NORMAL | FX::JUSTIFY_LEFT | FX::LAYOUT_CENTER_Y | FX::LAYOUT_FIX_WIDTH,
                                 0, 0, 60, 0);

  new FX::FXHorizontalSeparator(content, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXGroupBox* stock = new FX::FXGroupBox(content, FX::FXString(), FX::GROUPBOX_NORMAL | FX::FRAME_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXMatrix* figures = EditorLayout::grid(stock);
  EditorLayout::caption(figures, gettext("Aktuális készlet:"));
  FX::FXHorizontalFrame* current = EditorLayout::cell(figures);
  count = new DBLabel(current, "count", "0");
  countUnit = new FX::FXLabel(current, FX::FXString());
  EditorLayout::caption(figures, gettext("Utolsó beszerzés ideje:"));
  refresh = new DBLabel(figures, "refresh", gettext("nincs adat"));
  EditorLayout::caption(figures, gettext("Utolsó beszerzési ár:"));
  lastprice = new DBLabel(figures, "lastprice", gettext("nincs adat"));
}

void ProductDataWindow::create() {
  PanelisedWindow::create();
  setPersister(new ProductPersister(database()));
  std::unique_ptr<DataBaseValueLoader> loader(getLoader());
  loadData(loader.get());
  messages.setKey("PRD", id);
  setTitle(getName());
  checkAll();
}

void ProductDataWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  const bool isNew = id < 0;
  inventory->setCheck(TRUE);
  active->setCheck(TRUE);
  minstock->setText("0");
  CatalogueRecordStore::loadProduct(db, id, loader);
  CatalogueRecordStore::loadProductStock(db, id, loader);
  if (isNew) {
    inventory->setCheck(TRUE);
    active->setCheck(TRUE);
    copyButton->hide();
  }
  // The unit of a product in stock stays.
  if (Product::countProductInInventory(db, id) > FXExt::FXDecimal(0, 0, 4)) measure->disable();
  prices.load(priceWidgets, db, isNew, homeCurrency(getApp()), false);
}

FX::FXString ProductDataWindow::getName() {
  const FX::FXString shown = name ? name->getText() : FX::FXString();
  return shown.empty() ? FX::FXString(gettext("Termék adatai"))
                       : FX::FXStringFormat(gettext("Termék [%s] adatai"), shown.text());
}

ListOfMessage ProductDataWindow::checkProduct() {
  return checkCatalogueItem(messages, PRODUCT_CHECKS, getName(), name, measure, priceWidgets.net, priceWidgets.vat);
}

int ProductDataWindow::checkAll() {
  if (!messages.hasKey()) return 0;
  ListOfMessage found = checkProduct();
  return messages.show(found) ? 1 : 0;
}

void ProductDataWindow::onClose() {
  messages.clear();
  close(TRUE);
}

long ProductDataWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (checkAll() <= 0) {
    if (!saveChanges()) {
      reportFailedSave(this);
      return 0;
    }
    PanelisedWindow::onOkButtonClicked(sender, selector, data);
    onClose();
    return 1;
  }
  if (quitWithoutSaving(this, gettext("Érvénytelen Termékadatok! (figyelmeztetés)"),
                        gettext("\nÍgy a Termék nem menthető!"))) {
    onClose();
    return 1;
  }
  return 0;
}

long ProductDataWindow::onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  PanelisedWindow::onCancelButtonClicked(sender, selector, data);
  onClose();
  return 1;
}

long ProductDataWindow::onNewProductClicked(FX::FXObject*, FX::FXSelector, void*) {
  ProductDataWindow* target = new ProductDataWindow(mainWindow, nullptr);
  target->id = -1;
  target->create();
  copy(target);
  target->setFocus();
  return 1;
}

int ProductDataWindow::copy(ProductDataWindow* target) {
  target->active->setDataValue(active->getDataValue());
  target->inventory->setDataValue(inventory->getDataValue());
  target->name->setDataValue(name->getText() + gettext(" *másolat*"));
  target->description->setDataValue(description->getDataValue());
  target->vtsz->setDataValue(vtsz->getText());
  target->productnr->setDataValue(productnr->getText());
  target->barcode->setDataValue(barcode->getText());
  target->priceWidgets.net->setDataValue(priceWidgets.net->getText());
  target->priceWidgets.gross->setDataValue(priceWidgets.gross->getText());
  target->minstock->setDataValue(minstock->getText());
  target->priceWidgets.vat->setCurrentItem(priceWidgets.vat->getCurrentItem(), FALSE);
  target->measure->setCurrentItem(measure->getCurrentItem(), FALSE);
  target->priceWidgets.netCurrency->setCurrentItem(priceWidgets.netCurrency->getCurrentItem(), FALSE);
  target->priceWidgets.grossCurrency->setCurrentItem(priceWidgets.grossCurrency->getCurrentItem(), FALSE);
  return target->checkAll();
}

long ProductDataWindow::onProductNameChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductVTSZChanged(FX::FXObject*, FX::FXSelector, void*) {
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductMeasureChanged(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString unit = CatalogueChoosers::currentText(measure);
  minstockUnit->setText(unit);
  countUnit->setText(unit);
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onInventoryChecked(FX::FXObject*, FX::FXSelector, void*) {
  if (inventory->getCheck())
    minstock->enable();
  else
    minstock->disable();
  return 1;
}

long ProductDataWindow::onActiveChecked(FX::FXObject*, FX::FXSelector, void*) {
  return 1;
}

long ProductDataWindow::onProductVATChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onVATChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductPriceChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onNetChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductPriceWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onGrossChanged(priceWidgets);
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductCurrencyChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::NET_CURRENCY);
  proposeCheckAll();
  return 1;
}

long ProductDataWindow::onProductCurrencyWithTaxChanged(FX::FXObject*, FX::FXSelector, void*) {
  prices.onCurrencyChanged(priceWidgets, PriceInputs::GROSS_CURRENCY);
  proposeCheckAll();
  return 1;
}

}
