#ifndef KORVANE_SERVICEDATAWINDOW_H
#define KORVANE_SERVICEDATAWINDOW_H

#include "CatalogueEditorSupport.h"
#include "PanelisedWindow.h"

class DataBaseValueLoader;

namespace Korvane {

class DBChkInput;
class DBComboBox;
class DBInput;
class DBInputBox;
class ServiceListWindow;
class TobrelWindow;

// The editor of one service: the product editor's twin without stock, with
// a cost converted like the prices and the flag of the services named in
// the VAT act's paragraph 46 (2).
class ServiceDataWindow : public PanelisedWindow {
  FXDECLARE(ServiceDataWindow)
public:
  enum {
    ID_NEW_SERVICE = PanelisedWindow::ID_LAST + 1,
    ID_NAME,
    ID_SZJ,
    ID_MEASURE,
    ID_PRICE,
    ID_CURRENCY,
    ID_CURRENCY_COST,
    ID_VAT,
    ID_PRICE_WITH_TAX,
    ID_CURRENCY_WITH_TAX,
    ID_LAST
  };

  ServiceDataWindow(TobrelWindow* mainWindow, ServiceListWindow* listWindow);

  void create() override;
  void createGUI(FX::FXComposite* page) override;
  void loadData(DataBaseValueLoader* loader);

  ListOfMessage checkService();
  // The check's findings replace the window's messages; 1 when one is an error.
  int checkAll() override;
  int copy(ServiceDataWindow* target);
  FX::FXString getName();
  void onClose();

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onNewServiceClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceNameChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceSZJChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceMeasureChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceVATChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServicePriceChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServicePriceWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceCurrencyChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceCurrencyWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onServiceCurrencyCostChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);

  ServiceListWindow* getListWindow() const { return listWindow; }
  const FX::FXString& getKey() const { return messages.getKey(); }
  const PriceWidgets& getPriceWidgets() const { return priceWidgets; }
  FX::FXButton* getCopyButton() const { return copyButton; }
  DBChkInput* getActiveInput() const { return active; }
  DBChkInput* getVat46Input() const { return vat46; }
  DBInput* getNameInput() const { return name; }
  DBInputBox* getDescriptionInput() const { return description; }
  DBInput* getSZJInput() const { return szj; }
  DBInput* getBarcodeInput() const { return barcode; }
  DBComboBox* getMeasureInput() const { return measure; }

protected:
  ServiceDataWindow();

private:
  TobrelWindow* mainWindow = nullptr;
  ServiceListWindow* listWindow = nullptr;
  DBChkInput* active = nullptr;
  DBChkInput* vat46 = nullptr;
  DBInput* name = nullptr;
  DBInputBox* description = nullptr;
  DBInput* szj = nullptr;
  DBInput* barcode = nullptr;
  DBComboBox* measure = nullptr;
  FX::FXButton* copyButton = nullptr;
  bool isNew = false;
  // The service's id, or for a new one a number of the product sequence.
  int keyNumber = 0;
  PriceWidgets priceWidgets;
  CataloguePriceFields prices;
  EditorMessages messages;

  TobrelDatabase* database() const;
};

}

#endif
