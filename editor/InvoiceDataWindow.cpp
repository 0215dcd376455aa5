#include "InvoiceDataWindow.h"

#include "FXMDIClient.h"
#include "Invoice.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

InvoiceDataWindow::InvoiceDataWindow(TobrelWindow* mainWindow, InvoiceListWindow* listWindow, unsigned int status,
                                     int collectionValue, Invoice* invoice)
    : FXExt::FXTDIChild(mainWindow->mdiClient, "", gettext("Bizonylat"),
                        static_cast<Tobrel*>(mainWindow->getApp())->icon_newinvoice, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      id(0),
      listWindow(listWindow),
      status(status),
      collectionValue(collectionValue),
      invoice(invoice) {}

InvoiceDataWindow::~InvoiceDataWindow() {
  delete invoice;
}

}
