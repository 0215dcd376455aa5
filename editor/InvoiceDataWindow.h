#ifndef KORVANE_INVOICEDATAWINDOW_H
#define KORVANE_INVOICEDATAWINDOW_H

#include "FXTDIChild.h"

namespace Korvane {

class Invoice;
class InvoiceListWindow;
class TobrelWindow;

// The document editor (a placeholder: it shows nothing yet). It keeps what
// it was given and owns the document; the caller sets `id` (-1 for a new
// document) before create().
class InvoiceDataWindow : public FXExt::FXTDIChild {
public:
  InvoiceDataWindow(TobrelWindow* mainWindow, InvoiceListWindow* listWindow, unsigned int status, int collectionValue,
                    Invoice* invoice);
  ~InvoiceDataWindow() override;

  // The document's id; -1 for a new one.
  int id;

  InvoiceListWindow* getListWindow() const { return listWindow; }
  unsigned int getStatus() const { return status; }
  int getCollectionValue() const { return collectionValue; }
  Invoice* getInvoice() const { return invoice; }

private:
  InvoiceListWindow* listWindow;
  unsigned int status;
  int collectionValue;
  Invoice* invoice;
};

}

#endif
