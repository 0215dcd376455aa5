#ifndef KORVANE_CATALOGUELISTWINDOWS_H
#define KORVANE_CATALOGUELISTWINDOWS_H

#include "FXTDIChild.h"

class DBIconList;
class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

class IconListFilter;
class TobrelWindow;

// A list window of catalogue records: a filter field over a list of rows
// fed by one query. Every activation, filter command and deletion refills
// the list; a double click opens the record, the list's "new" an empty
// editor, and its "delete" deletes the selected record after a question.
class CatalogueListWindow : public FXExt::FXTDIChild {
  FXDECLARE_ABSTRACT(CatalogueListWindow)
public:
  enum { ID_LIST = FXExt::FXTDIChild::ID_LAST + 1, ID_FILTER, ID_LAST };

  void create() override;

  virtual FX::FXString getName() = 0;
  // Runs the window's query with the filter's text into the loader.
  virtual void loadData(DataBaseValueLoader* loader) = 0;
  // Refills the list (and the statistics line where there is one).
  virtual void reload();
  void refreshStat();

  long onDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onRefresh(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onActivated(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onRefreshStat(FX::FXObject* sender, FX::FXSelector selector, void* data);

  DBIconList* getList() const { return list; }
  IconListFilter* getFilter() const { return filter; }
  // Null in the partner list.
  FX::FXLabel* getStatLabel() const { return statLabel; }
  TobrelWindow* getMainWindow() const { return mainWindow; }

protected:
  // What a member of the family differs in.
  struct Kind {
    const char* windowId;
    const char* listName;
    const char* exportRoot;
    const char* exportRow;
    FX::FXIcon* active;
    FX::FXIcon* inactive;
    // The price column, -1 without a statistics line.
    int priceColumn;
  };

  CatalogueListWindow() {}
  CatalogueListWindow(TobrelWindow* mainWindow, const Kind& kind);

  TobrelDatabase* database() const;
  void addHeader(const char* title, int width, bool numeric);
  // The price caption the setting BruttoPriceInList asks for now.
  FX::FXString priceCaption() const;
  bool grossPrice() const;
  // Opens the editor of a record, -1 for a new one.
  virtual void openRecord(int id) = 0;
  // The question before deleting the row (its text as listed).
  virtual FX::FXuint askDelete(const FX::FXString& rowText) = 0;
  // False when a statement failed: the caller's unit is undone.
  virtual bool deleteRecord(int id) = 0;
  // The statistics line of the rows now in the list; empty without one.
  virtual FX::FXString statistics() { return FX::FXString(); }

  int priceColumn = -1;

private:
  TobrelWindow* mainWindow = nullptr;
  FX::FXVerticalFrame* outerFrame = nullptr;
  IconListFilter* filter = nullptr;
  DBIconList* list = nullptr;
  FX::FXLabel* statLabel = nullptr;
  FX::FXString bruttoCaption;
  FX::FXString nettoCaption;
};

class PartnerListWindow : public CatalogueListWindow {
  FXDECLARE(PartnerListWindow)
public:
  explicit PartnerListWindow(TobrelWindow* mainWindow);
  void create() override;
  FX::FXString getName() override;
  void loadData(DataBaseValueLoader* loader) override;

protected:
  PartnerListWindow() {}
  void openRecord(int id) override;
  FX::FXuint askDelete(const FX::FXString& rowText) override;
  bool deleteRecord(int id) override;
};

// Rows of products that keep stock and have fewer than their minimum show
// in the low-stock colour.
class ProductListWindow : public CatalogueListWindow {
  FXDECLARE(ProductListWindow)
public:
  explicit ProductListWindow(TobrelWindow* mainWindow);
  FX::FXString getName() override;
  void loadData(DataBaseValueLoader* loader) override;
  void reload() override;

protected:
  ProductListWindow() {}
  void openRecord(int id) override;
  FX::FXuint askDelete(const FX::FXString& rowText) override;
  bool deleteRecord(int id) override;
  FX::FXString statistics() override;

private:
  // BarCodeInProductList as it was when the window was made.
  bool barcodeColumn = false;
};

class ServiceListWindow : public CatalogueListWindow {
  FXDECLARE(ServiceListWindow)
public:
  explicit ServiceListWindow(TobrelWindow* mainWindow);
  FX::FXString getName() override;
  void loadData(DataBaseValueLoader* loader) override;

protected:
  ServiceListWindow() {}
  void openRecord(int id) override;
  FX::FXuint askDelete(const FX::FXString& rowText) override;
  bool deleteRecord(int id) override;
  FX::FXString statistics() override;
};

class SuiteListWindow : public CatalogueListWindow {
  FXDECLARE(SuiteListWindow)
public:
  explicit SuiteListWindow(TobrelWindow* mainWindow);
  FX::FXString getName() override;
  void loadData(DataBaseValueLoader* loader) override;

protected:
  SuiteListWindow() {}
  void openRecord(int id) override;
  FX::FXuint askDelete(const FX::FXString& rowText) override;
  bool deleteRecord(int id) override;
  FX::FXString statistics() override;
};

}

#endif
