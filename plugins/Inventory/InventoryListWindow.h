#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYLISTWINDOW_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYLISTWINDOW_H

#include "FXTDIChild.h"

class DBIconList;

namespace Korvane {

class IconListFilter;
class TobrelWindow;

namespace Plugin {
namespace Inventory {

class InventoryContainer;

namespace UI {

// The list of stock-takings, newest first; pending ones show the plug-in's
// icon. New starts a sheet unless one is pending; Delete takes a pending
// stock-taking away.
class InventoryListWindow : public FXExt::FXTDIChild {
  FXDECLARE(InventoryListWindow)
public:
  enum { ID_FILTER = 55, ID_LIST = 56, ID_NEW = 66, ID_DELETE = 67 };

  InventoryListWindow(TobrelWindow* mainWindow, InventoryContainer* container);

  void create() override;
  // Fills the list again with the filter's text.
  void reload();

  DBIconList* getList() const { return list; }
  IconListFilter* getFilter() const { return filter; }

  long onReload(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isNewEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  InventoryListWindow() : mainWindow(nullptr), container(nullptr), filter(nullptr), list(nullptr) {}

private:
  TobrelWindow* mainWindow;
  InventoryContainer* container;
  IconListFilter* filter;
  DBIconList* list;

  // The id of the current row, 0 when there is none.
  int currentId() const;
  void openSheet(int id);
};

}
}
}
}

#endif
