#ifndef KORVANE_CATALOGUEWINDOWS_H
#define KORVANE_CATALOGUEWINDOWS_H

#include "BaseDataWindows.h"
#include "CatalogueListWindows.h"
#include "FXTDIChild.h"
#include "ProductDataWindow.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"

namespace Korvane {

class TobrelWindow;

// The catalogue's list windows, lookup-table editors and record editors
// (placeholders: tabbed windows of the main window's area that show nothing
// yet). List windows and lookup-table editors carry their window ids.
class CatalogueWindow : public FXExt::FXTDIChild {
public:
  CatalogueWindow(TobrelWindow* mainWindow, const FX::FXString& windowId, const FX::FXString& title, FX::FXIcon* icon);
  TobrelWindow* getMainWindow() const { return mainWindow; }

private:
  TobrelWindow* mainWindow;
};

// A record editor: it keeps the list window it was opened from (or none);
// the caller sets `id` (-1 for a new record) before create().
class CatalogueDataWindow : public CatalogueWindow {
public:
  CatalogueDataWindow(TobrelWindow* mainWindow, FX::FXMDIChild* listWindow, const FX::FXString& title,
                      FX::FXIcon* icon);
  int id;
  FX::FXMDIChild* getListWindow() const { return listWindow; }

private:
  FX::FXMDIChild* listWindow;
};

class PartnerDataWindow : public CatalogueDataWindow {
public:
  PartnerDataWindow(TobrelWindow* mainWindow, PartnerListWindow* listWindow);
};

}

#endif
