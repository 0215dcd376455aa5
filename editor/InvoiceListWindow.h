#ifndef KORVANE_INVOICELISTWINDOW_H
#define KORVANE_INVOICELISTWINDOW_H

#include "FXTDIChild.h"

class DBIconList;
class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

class IconListFilter;
class TobrelWindow;

namespace Helper {
class ListStatisticsHelper;
}

// What both document lists share: a filter over a list of documents fed by
// one query and a statistics line under it. The rows are loaded again
// whenever the window becomes the active child and whenever the filter
// changes.
class DocumentListWindow : public FXExt::FXTDIChild {
  FXDECLARE_ABSTRACT(DocumentListWindow)
public:
  void create() override;

  // Runs the list's query into `loader`, with the wait cursor.
  void loadData(DataBaseValueLoader* loader);
  void refreshStat();
  // A fresh loader of the list, then loadData, then the statistics.
  void reload();
  FX::FXString getName() const;

  unsigned int getListType() const { return listType; }
  TobrelWindow* getMainWindow() const { return mainWindow; }
  DBIconList* getList() const { return list; }
  IconListFilter* getFilter() const { return filter; }
  FX::FXLabel* getStatLabel() const { return statLabel; }

  long onActivated(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFilter(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onListClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onListDoubleClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  DocumentListWindow() {}
  DocumentListWindow(TobrelWindow* mainWindow, const FX::FXString& windowId, unsigned int listType,
                     const char* listName, FX::FXSelector listMessage, FX::FXSelector filterMessage);

  TobrelDatabase* database() const;
  // A column no narrower than its title.
  void addHeader(const char* title, int width, bool numeric);
  virtual void addColumns() = 0;
  virtual FX::FXString title() const = 0;
  virtual int query(DataBaseValueLoader* loader, const FX::FXString& filter) = 0;
  virtual const Helper::ListStatisticsHelper& statistics() const = 0;
  // Opens the document of a row.
  virtual void open(FX::FXint id) = 0;
  // The database id of the current row, 0 without one.
  FX::FXint currentId() const;

  TobrelWindow* mainWindow = nullptr;
  unsigned int listType = 0;

private:
  FX::FXVerticalFrame* contentFrame = nullptr;
  IconListFilter* filter = nullptr;
  DBIconList* list = nullptr;
  FX::FXLabel* statLabel = nullptr;
};

// The documents of one list type: a document status or a combined list
// type. New, Delete and the address export act on it.
class InvoiceListWindow : public DocumentListWindow {
  FXDECLARE(InvoiceListWindow)
public:
  enum { ID_FILTER = FXExt::FXTDIChild::ID_LAST + 1, ID_LIST, ID_EXPORT_ADDRESSES, ID_LAST };

  InvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType);

  static int getIncomingInvoiceList(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned type,
                                    const FX::FXString& filter);
  static int getOutgoingInvoiceList(TobrelDatabase* db, DataBaseValueLoader* loader, unsigned type,
                                    const FX::FXString& filter);
  static bool isStatusClosed(unsigned status);
  static bool isStatusDepend(unsigned status);

  // Writes the addresses of the selected documents to `fileName` in the
  // format of its extension or of `patternExtension`; false, after telling
  // the user, when the file could not be written.
  bool exportAddresses(FX::FXString fileName, const FX::FXString& patternExtension);

  long isNewEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNew(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDelete(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onExportAddresses(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  InvoiceListWindow() {}
  void addColumns() override;
  FX::FXString title() const override;
  int query(DataBaseValueLoader* loader, const FX::FXString& filter) override;
  const Helper::ListStatisticsHelper& statistics() const override;
  void open(FX::FXint id) override;

private:
  // The question and the typed sentence before a risky new document.
  bool confirmNew(const char* caption, const char* question, const char* prompt, const char* sentence);
};

// The unsettled incoming (251) or outgoing (151) documents, all or only the
// overdue ones. It creates and deletes nothing.
class UnsettledInvoiceListWindow : public DocumentListWindow {
  FXDECLARE(UnsettledInvoiceListWindow)
public:
  enum { ID_LIST = FXExt::FXTDIChild::ID_LAST + 1, ID_FILTER, ID_LAST };

  UnsettledInvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType, bool overdueOnly);

  bool isOverdueOnly() const { return overdueOnly; }

  long onNewOrDeleteUpdate(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNewOrDelete(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  UnsettledInvoiceListWindow() {}
  void addColumns() override;
  FX::FXString title() const override;
  int query(DataBaseValueLoader* loader, const FX::FXString& filter) override;
  const Helper::ListStatisticsHelper& statistics() const override;
  void open(FX::FXint id) override;

private:
  bool overdueOnly = false;
};

}

#endif
