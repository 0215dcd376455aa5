#ifndef KORVANE_PRODUCTDATAWINDOW_H
#define KORVANE_PRODUCTDATAWINDOW_H

#include "CatalogueItemWindow.h"

namespace Korvane {

class DBLabel;
class ProductListWindow;

// The editor of one product: its own fields, prices and stock figures on
// the first page, plug-in pages after it. Every change is checked after a
// pause and the findings go to the main window's message panel; OK saves
// a valid product, and the copy button opens a new product made from it.
class ProductDataWindow : public CatalogueItemWindow {
  FXDECLARE(ProductDataWindow)
public:
  enum {
    ID_NEW_PRODUCT = PanelisedWindow::ID_LAST + 1,
    ID_INVENTORY,
    ID_ACTIVE,
    ID_NAME,
    ID_VTSZ,
    ID_MEASURE,
    ID_PRICE,
    ID_CURRENCY,
    ID_VAT,
    ID_PRICE_WITH_TAX,
    ID_CURRENCY_WITH_TAX,
    ID_LAST
  };

  ProductDataWindow(TobrelWindow* mainWindow, ProductListWindow* listWindow);

  void createGUI(FX::FXComposite* page) override;
  void loadData(DataBaseValueLoader* loader) override;

  // Fills `target`, a new product's editor, with this one's input; answers
  // the target's check.
  int copy(ProductDataWindow* target);

  long onNewProductClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductMeasureChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onInventoryChecked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onActiveChecked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The handlers of the single inputs hand over to the shared ones.
  long onProductNameChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onInputChanged(s, m, d); }
  long onProductVTSZChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onInputChanged(s, m, d); }
  long onProductVATChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onVATChanged(s, m, d); }
  long onProductPriceChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onPriceChanged(s, m, d); }
  long onProductPriceWithTaxChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onPriceWithTaxChanged(s, m, d); }
  long onProductCurrencyChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onCurrencyChanged(s, m, d); }
  long onProductCurrencyWithTaxChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onCurrencyWithTaxChanged(s, m, d); }

  ProductListWindow* getListWindow() const { return listWindow; }
  DBChkInput* getInventoryInput() const { return inventory; }
  DBInput* getVTSZInput() const { return vtsz; }
  DBInput* getProductNumberInput() const { return productnr; }
  DBInput* getMinimumStockInput() const { return minstock; }
  FX::FXLabel* getUnitLabel(int which) const { return which == 0 ? minstockUnit : countUnit; }
  DBLabel* getCountLabel() const { return count; }
  DBLabel* getRefreshLabel() const { return refresh; }
  DBLabel* getLastPriceLabel() const { return lastprice; }

protected:
  ProductDataWindow();
  DBFormPersister* newPersister() override;

private:
  ProductListWindow* listWindow = nullptr;
  DBChkInput* inventory = nullptr;
  DBInput* vtsz = nullptr;
  DBInput* productnr = nullptr;
  DBInput* minstock = nullptr;
  FX::FXLabel* minstockUnit = nullptr;
  DBLabel* count = nullptr;
  FX::FXLabel* countUnit = nullptr;
  DBLabel* refresh = nullptr;
  DBLabel* lastprice = nullptr;
};

}

#endif
