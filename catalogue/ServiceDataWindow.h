#ifndef KORVANE_SERVICEDATAWINDOW_H
#define KORVANE_SERVICEDATAWINDOW_H

#include "CatalogueItemWindow.h"

namespace Korvane {

class ServiceListWindow;

// The editor of one service: the product editor's twin without stock, with
// a cost converted like the prices and the flag of the services named in
// the VAT act's paragraph 46 (2).
class ServiceDataWindow : public CatalogueItemWindow {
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

  void createGUI(FX::FXComposite* page) override;
  void loadData(DataBaseValueLoader* loader) override;

  int copy(ServiceDataWindow* target);

  long onNewServiceClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The handlers of the single inputs hand over to the shared ones.
  long onServiceNameChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onInputChanged(s, m, d); }
  long onServiceSZJChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onInputChanged(s, m, d); }
  long onServiceMeasureChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onInputChanged(s, m, d); }
  long onServiceVATChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onVATChanged(s, m, d); }
  long onServicePriceChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onPriceChanged(s, m, d); }
  long onServicePriceWithTaxChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onPriceWithTaxChanged(s, m, d); }
  long onServiceCurrencyChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onCurrencyChanged(s, m, d); }
  long onServiceCurrencyWithTaxChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onCurrencyWithTaxChanged(s, m, d); }
  long onServiceCurrencyCostChanged(FX::FXObject* s, FX::FXSelector m, void* d) { return onCurrencyCostChanged(s, m, d); }

  ServiceListWindow* getListWindow() const { return listWindow; }
  DBChkInput* getVat46Input() const { return vat46; }
  DBInput* getSZJInput() const { return szj; }

protected:
  ServiceDataWindow();
  DBFormPersister* newPersister() override;
  int keyNumber() const override { return serviceKeyNumber; }

private:
  ServiceListWindow* listWindow = nullptr;
  DBChkInput* vat46 = nullptr;
  DBInput* szj = nullptr;
  // The service's id, or for a new one a number of the product sequence.
  int serviceKeyNumber = 0;
};

}

#endif
