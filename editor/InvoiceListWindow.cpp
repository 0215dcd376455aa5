#include "InvoiceListWindow.h"

#include "FXMDIClient.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

InvoiceListWindow::InvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType)
    : FXExt::FXTDIChild(mainWindow->mdiClient, "", gettext("Bizonylatok"),
                        static_cast<Tobrel*>(mainWindow->getApp())->icon_invoices, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow),
      listType(listType) {}

UnsettledInvoiceListWindow::UnsettledInvoiceListWindow(TobrelWindow* mainWindow, unsigned int listType,
                                                       bool overdueOnly)
    : FXExt::FXTDIChild(mainWindow->mdiClient,
                        FX::FXStringFormat("UnsettledInvoiceListWindow-%u-%d", listType, overdueOnly ? 1 : 0),
                        gettext("Tartozáskezelés"), static_cast<Tobrel*>(mainWindow->getApp())->icon_unsettled,
                        mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50, 500, 400),
      listType(listType),
      overdueOnly(overdueOnly) {}

}
