#ifndef KORVANE_PRODUCTDATAWINDOW_H
#define KORVANE_PRODUCTDATAWINDOW_H

#include "CatalogueEditorSupport.h"
#include "PanelisedWindow.h"

class DataBaseValueLoader;

namespace Korvane {

class DBChkInput;
class DBComboBox;
class DBInput;
class DBInputBox;
class DBLabel;
class ProductListWindow;
class TobrelWindow;

// The editor of one product: its own fields, prices and stock figures on
// the first page, plug-in pages after it. Every change is checked after a
// pause and the findings go to the main window's message panel; OK saves
// a valid product, and the copy button opens a new product made from it.
class ProductDataWindow : public PanelisedWindow {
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

  void create() override;
  void createGUI(FX::FXComposite* page) override;
  void loadData(DataBaseValueLoader* loader);

  ListOfMessage checkProduct();
  // The check's findings replace the window's messages; 1 when one is an error.
  int checkAll() override;
  // Fills `target`, a new product's editor, with this one's input; answers
  // the target's check.
  int copy(ProductDataWindow* target);
  FX::FXString getName();
  void onClose();

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onNewProductClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductNameChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductVTSZChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductMeasureChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onInventoryChecked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onActiveChecked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductVATChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductPriceChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductPriceWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductCurrencyChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onProductCurrencyWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);

  ProductListWindow* getListWindow() const { return listWindow; }
  const FX::FXString& getKey() const { return messages.getKey(); }
  CataloguePriceFields& getPrices() { return prices; }
  const PriceWidgets& getPriceWidgets() const { return priceWidgets; }
  FX::FXButton* getCopyButton() const { return copyButton; }
  DBChkInput* getActiveInput() const { return active; }
  DBChkInput* getInventoryInput() const { return inventory; }
  DBInput* getNameInput() const { return name; }
  DBInputBox* getDescriptionInput() const { return description; }
  DBInput* getVTSZInput() const { return vtsz; }
  DBInput* getProductNumberInput() const { return productnr; }
  DBInput* getBarcodeInput() const { return barcode; }
  DBComboBox* getMeasureInput() const { return measure; }
  DBInput* getMinimumStockInput() const { return minstock; }
  FX::FXLabel* getUnitLabel(int which) const { return which == 0 ? minstockUnit : countUnit; }
  DBLabel* getCountLabel() const { return count; }
  DBLabel* getRefreshLabel() const { return refresh; }
  DBLabel* getLastPriceLabel() const { return lastprice; }

protected:
  ProductDataWindow();

private:
  TobrelWindow* mainWindow = nullptr;
  ProductListWindow* listWindow = nullptr;
  DBChkInput* inventory = nullptr;
  DBChkInput* active = nullptr;
  DBInput* name = nullptr;
  DBInputBox* description = nullptr;
  DBInput* vtsz = nullptr;
  DBInput* productnr = nullptr;
  DBInput* barcode = nullptr;
  DBComboBox* measure = nullptr;
  DBInput* minstock = nullptr;
  FX::FXLabel* minstockUnit = nullptr;
  DBLabel* count = nullptr;
  FX::FXLabel* countUnit = nullptr;
  DBLabel* refresh = nullptr;
  DBLabel* lastprice = nullptr;
  FX::FXButton* copyButton = nullptr;
  PriceWidgets priceWidgets;
  CataloguePriceFields prices;
  EditorMessages messages;

  TobrelDatabase* database() const;
};

}

#endif
