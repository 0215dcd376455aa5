/*
 * Puts the product-specific inputs, stock figures and message routing on top of
 * CatalogueItemWindow, which supplies the shared name and price rows. createGUI builds the
 * widgets, and loadData, copy and the handlers use their pointers without a null check, so it has
 * to run before them. loadData sets defaults, lets the record store load the product and its
 * stock, and then loads the prices. Edits come back through the message map to handlers that
 * either hand over to the shared ones or first adjust the unit labels and the minimum stock input.
 */
#include "ProductDataWindow.h"

#include "CatalogueListWindows.h"
#include "CatalogueRecordStore.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBLabel.h"
#include "Product.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

// Text inputs report with SEL_CHANGED while they are being edited, check boxes and choosers with
// SEL_COMMAND once a choice is made. Since FXIMPLEMENT names PanelisedWindow as the base, a
// message without an entry here goes on to that class's map; a handler inherited from
// CatalogueItemWindow needs its own entry, as onCancelButtonClicked has.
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

// The values are matched to CatalogueItemKind's members by position, so the order has to follow
// that type. The third text keeps its single %s slot in any rewording.
const CatalogueItemKind PRODUCT = {
  "PRD",
  "Termék adatai",
  "Termék [%s] adatai",
  {
    "PRODUCT_",
    "A Termék Neve üres!",
    "A Termékhez kötelező Mennyiségi egységet választani!",
    "A Termék Egységára nem helyes érték!\n ( nem lehet üres, csak valós szám )",
    "A Termékhez kötelező ÁFA-kulcsot választani!",
  },
  "Érvénytelen Termékadatok! (figyelmeztetés)",
  "\nÍgy a Termék nem menthető!",
  false,
};

}

// FOX's FXIMPLEMENT needs a constructor without arguments to create objects from the class's
// metadata. Widget and list pointers stay null on this path.
ProductDataWindow::ProductDataWindow() : CatalogueItemWindow(PRODUCT) {}

// The cast is unchecked, so the main window's application has to be a Tobrel.
ProductDataWindow::ProductDataWindow(TobrelWindow* mainWindow, ProductListWindow* listWindow)
    : CatalogueItemWindow(mainWindow, static_cast<Tobrel*>(mainWindow->getApp())->icon_product, PRODUCT),
      listWindow(listWindow) {}

DBFormPersister* ProductDataWindow::newPersister() {
  return new ProductPersister(database());
}

// FOX lays children out in creation order, and the grid pairs each caption with the one widget
// created after it. A row that needs two widgets therefore wraps them in a cell, as the minimum
// stock and its unit do; adding them directly would shift every later row.
void ProductDataWindow::createGUI(FX::FXComposite* page) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXScrollWindow* scroll = new FX::FXScrollWindow(page, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* content = new FX::FXVerticalFrame(scroll, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXHorizontalFrame* top = head(content, gettext("&Új termék ez alapján"), app->icon_product, ID_NEW_PRODUCT);
  inventory = new DBChkInput(top, "inventory", gettext("készlet"), this, ID_INVENTORY);
  active = new DBChkInput(top, "active", gettext("aktív"), this, ID_ACTIVE);
  FX::FXMatrix* grid = nameRows(ID_NAME);
  EditorLayout::caption(grid, gettext("VTSZ:"));
  vtsz = EditorLayout::input(grid, "vtsz", this, ID_VTSZ);
  EditorLayout::caption(grid, gettext("Cikkszám:"));
  // With no target, typing here sends this window no message and so does not reach onInputChanged.
  // The same holds for the minimum stock.
  productnr = EditorLayout::input(grid, "productnr", nullptr, 0);
  priceRows(grid, ID_MEASURE, {ID_PRICE, ID_CURRENCY, 0, 0, ID_VAT, ID_PRICE_WITH_TAX, ID_CURRENCY_WITH_TAX});
  EditorLayout::caption(grid, gettext("Minimális készlet:"));
  FX::FXHorizontalFrame* minimum = EditorLayout::cell(grid);
  minstock = EditorLayout::input(minimum, "minstock", nullptr, 0);
  // The fixed width of 60 keeps the row from shifting when the unit text changes.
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

void ProductDataWindow::loadData(DataBaseValueLoader* loader) {
  TobrelDatabase* db = database();
  // Defaults go in before the record store runs, so that loaded values can replace them.
  inventory->setCheck(TRUE);
  active->setCheck(TRUE);
  minstock->setText("0");
  CatalogueRecordStore::loadProduct(db, id, loader);
  CatalogueRecordStore::loadProductStock(db, id, loader);
  // Ticked again after the loads, so a new product starts with both flags set whatever loading
  // left in the boxes.
  if (isNew) {
    inventory->setCheck(TRUE);
    active->setCheck(TRUE);
    copyButton->hide();
  }
  // The unit of a product in stock stays.
  if (Product::countProductInInventory(db, id) > FXExt::FXDecimal(0, 0, 4)) measure->disable();
  prices.load(priceWidgets, db, isNew, homeCurrency(), false);
}

long ProductDataWindow::onNewProductClicked(FX::FXObject*, FX::FXSelector, void*) {
  return openCopy(this);
}

// Reads the inputs as they stand on screen, so unsaved edits are carried over too. The active flag
// and the stock figures are not passed on here.
int ProductDataWindow::copy(ProductDataWindow* target) {
  target->inventory->setDataValue(inventory->getDataValue());
  target->vtsz->setDataValue(vtsz->getText());
  target->productnr->setDataValue(productnr->getText());
  target->minstock->setDataValue(minstock->getText());
  // Comes last because its result is the answer about the target, whose own fields have to be
  // filled by then.
  return copyShared(target);
}

// Both unit labels repeat the chooser's text: picking "kg" shows "kg" beside the minimum and the
// current stock.
long ProductDataWindow::onProductMeasureChanged(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXString unit = CatalogueChoosers::currentText(measure);
  minstockUnit->setText(unit);
  countUnit->setText(unit);
  return onInputChanged(sender, selector, data);
}

// Disabling leaves the typed minimum in place, so ticking the box again brings the same figure
// back into use.
long ProductDataWindow::onInventoryChecked(FX::FXObject*, FX::FXSelector, void*) {
  if (inventory->getCheck())
    minstock->enable();
  else
    minstock->disable();
  return 1;
}

// Returning 1 tells FOX the message is handled; the box itself holds the state.
long ProductDataWindow::onActiveChecked(FX::FXObject*, FX::FXSelector, void*) {
  return 1;
}

}
