/*
 * Builds the catalogue's child windows, passing title, icon and the main window's MDI client and
 * window menu up the constructor chain.
 */
#include "CatalogueWindows.h"

#include "FXMDIClient.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

namespace {

// The cast is unchecked, so the window must belong to a Tobrel application.
Tobrel* tobrel(TobrelWindow* window) {
  return static_cast<Tobrel*>(window->getApp());
}

}

CatalogueWindow::CatalogueWindow(TobrelWindow* mainWindow, const FX::FXString& windowId, const FX::FXString& title,
                                 FX::FXIcon* icon)
    : FXExt::FXTDIChild(mainWindow->mdiClient, windowId, title, icon, mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50,
                        500, 400),
      mainWindow(mainWindow) {}

// The id starts at 0 and the window id is empty.
CatalogueDataWindow::CatalogueDataWindow(TobrelWindow* w, FX::FXMDIChild* listWindow, const FX::FXString& title,
                                         FX::FXIcon* icon)
    : CatalogueWindow(w, "", title, icon), id(0), listWindow(listWindow) {}

// The title is translated once, at construction.
PartnerDataWindow::PartnerDataWindow(TobrelWindow* w, PartnerListWindow* list)
    : CatalogueDataWindow(w, list, gettext("Partner"), tobrel(w)->icon_partner) {}

}
