#ifndef KORVANE_INVOICELISTWINDOW_H
#define KORVANE_INVOICELISTWINDOW_H

#include "FXTDIChild.h"

namespace Korvane {

class TobrelWindow;

// The list of the documents of one list type (a placeholder: no list yet).
// The main window sets its window id after construction.
class InvoiceListWindow : public FXExt::FXTDIChild {
public:
  InvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType);

  unsigned int getListType() const { return listType; }
  TobrelWindow* getMainWindow() const { return mainWindow; }

private:
  TobrelWindow* mainWindow;
  unsigned int listType;
};

// The list of the unsettled incoming (251) or outgoing (151) documents, all
// or only the overdue ones (a placeholder: no list yet).
class UnsettledInvoiceListWindow : public FXExt::FXTDIChild {
public:
  UnsettledInvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType, bool overdueOnly);

  unsigned int getListType() const { return listType; }
  bool isOverdueOnly() const { return overdueOnly; }

private:
  unsigned int listType;
  bool overdueOnly;
};

}

#endif
