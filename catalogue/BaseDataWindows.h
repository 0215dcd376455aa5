#ifndef KORVANE_BASEDATAWINDOWS_H
#define KORVANE_BASEDATAWINDOWS_H

#include "BaseDataStringToNumeric.h"

namespace Korvane {

class MNBThread;

// The editors of the seven lookup tables; each carries its class name as
// its window id.

class BaseDataPaymentWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataPaymentWindow)
public:
  explicit BaseDataPaymentWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

protected:
  BaseDataPaymentWindow() {}
};

// A rate in use also gets its percentage locked once its deletion was refused.
class BaseDataVatRateWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataVatRateWindow)
public:
  explicit BaseDataVatRateWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

protected:
  BaseDataVatRateWindow() {}
};

// Also shows the date of the stored rates and downloads the central bank's
// rates on a worker thread.
class BaseDataCurrencyWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataCurrencyWindow)
public:
  enum { ID_REFRESH_CURRENCY = BaseDataStringToNumeric::ID_LAST + 1, ID_LAST };

  explicit BaseDataCurrencyWindow(TobrelWindow* mainWindow);
  // Waits for a running download first.
  ~BaseDataCurrencyWindow() override;

  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

  // Runs the currency query into the loader; answers LastCurrencyDate.
  static FX::FXString loadCurrencyListWithCount(TobrelDatabase* db, DataBaseValueLoader* loader);

  long onRefreshCurrency(FX::FXObject* sender, FX::FXSelector selector, void* data);

  MNBThread* getWorker() const { return worker; }
  FX::FXLabel* getDateLabel() const { return dateLabel; }
  FX::FXButton* getDownloadButton() const { return downloadButton; }

protected:
  BaseDataCurrencyWindow() {}

private:
  MNBThread* worker = nullptr;
  FX::FXLabel* dateLabel = nullptr;
  FX::FXButton* downloadButton = nullptr;
};

class BaseDataMeasureWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataMeasureWindow)
public:
  explicit BaseDataMeasureWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

protected:
  BaseDataMeasureWindow() {}
};

class BaseDataPlaceWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataPlaceWindow)
public:
  explicit BaseDataPlaceWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

protected:
  BaseDataPlaceWindow() {}
};

// A country in use cannot be switched off.
class BaseDataCountryWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataCountryWindow)
public:
  explicit BaseDataCountryWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

protected:
  BaseDataCountryWindow() {}
};

// Every rule can be deleted; "Összes fizetési mód" stands for a rule of
// every payment mode of its currency.
class BaseDataRoundWindow : public BaseDataStringToNumeric {
  FXDECLARE(BaseDataRoundWindow)
public:
  explicit BaseDataRoundWindow(TobrelWindow* mainWindow);
  void loadData(DataBaseValueLoader* loader) override;
  DBTablePersister* getPersister() override;
  FX::FXString getName() override;
  void setColumnTexts() override;

protected:
  BaseDataRoundWindow() {}
};

}

#endif
