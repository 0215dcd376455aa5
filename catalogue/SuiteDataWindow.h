#ifndef KORVANE_SUITEDATAWINDOW_H
#define KORVANE_SUITEDATAWINDOW_H

#include "CatalogueEditorSupport.h"
#include "PanelisedWindow.h"

class DataBaseValueLoader;

namespace Korvane {

class DBChkInput;
class DBComboBox;
class DBTableFocusEvent;
class DBInput;
class DBInputBox;
class DBTable;
class DBTablePersister;
class SuiteListWindow;
class TobrelWindow;

// The editor of one suite: its own fields and prices above the table of
// the products, services and suites it bundles. The check compares the
// price with the items' summed value; OK saves the suite and its items
// together whatever the check found.
class SuiteDataWindow : public PanelisedWindow {
  FXDECLARE(SuiteDataWindow)
public:
  enum {
    ID_PRICE = PanelisedWindow::ID_LAST + 1,
    ID_PRICE_WITH_TAX,
    ID_COST,
    ID_VAT,
    ID_TABLE,
    ID_CHANGE,
    ID_CURRENCY,
    ID_CURRENCY_COST,
    ID_CURRENCY_WITH_TAX,
    ID_LAST
  };
  // The item table's columns.
  enum { PRODUCT, SERVICE, SUITE, NAME, QUANTITY, UNIT, PRICE, OWNER, COLUMNS };

  SuiteDataWindow(TobrelWindow* mainWindow, SuiteListWindow* listWindow);

  void create() override;
  void createGUI(FX::FXComposite* page) override;
  void loadData(DataBaseValueLoader* loader);
  void loadItemList(DataBaseValueLoader* loader);

  // The items' prices times their quantities, unrounded; the value label
  // shows it rounded.
  FXExt::FXDecimal calculateValueOfSuite();
  // The check's findings replace the window's messages; always 1.
  int checkAll() override;
  FX::FXString getName();
  // A new writer of the item rows; the caller deletes it.
  DBTablePersister* getItemPersister();
  void onClose();
  void discard() override { onClose(); }

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuiteVATChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuitePriceChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuitePriceWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuiteCurrencyChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuiteCurrencyWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSuiteCurrencyCostChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);

  SuiteListWindow* getListWindow() const { return listWindow; }
  const FX::FXString& getKey() const { return messages.getKey(); }
  const PriceWidgets& getPriceWidgets() const { return priceWidgets; }
  DBChkInput* getActiveInput() const { return active; }
  DBInput* getNameInput() const { return name; }
  DBComboBox* getMeasureInput() const { return measure; }
  DBTable* getTable() const { return table; }
  FX::FXLabel* getValueLabel() const { return valueLabel; }

protected:
  SuiteDataWindow();

private:
  TobrelWindow* mainWindow = nullptr;
  SuiteListWindow* listWindow = nullptr;
  bool isNew = false;
  DBChkInput* active = nullptr;
  DBInput* name = nullptr;
  DBInputBox* description = nullptr;
  DBInput* szj = nullptr;
  DBInput* barcode = nullptr;
  DBComboBox* measure = nullptr;
  FX::FXLabel* valueLabel = nullptr;
  DBTable* table = nullptr;
  DBTableFocusEvent* emptyTableFocus = nullptr;
  PriceWidgets priceWidgets;
  CataloguePriceFields prices;
  EditorMessages messages;

  TobrelDatabase* database() const;
  // The suite row and its items in one transaction; false, with nothing
  // stored and the record id as it was, when any of it was refused.
  bool saveSuite();
};

}

#endif
