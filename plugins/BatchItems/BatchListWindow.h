#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHLISTWINDOW_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHLISTWINDOW_H

#include "FXTDIChild.h"

class DBIconList;
class DataBaseValueLoader;

namespace Korvane {

class IconListFilter;
class TobrelWindow;

namespace Plugin {

class PluginContainer;

namespace BatchItems {
namespace UI {

// The batches per product, receipt date and reference with what came in and
// what is still in stock, filtered by reference or product name. It reads
// again whenever it becomes the active window.
class BatchListWindow : public FXExt::FXTDIChild {
  FXDECLARE(BatchListWindow)
public:
  enum { ID_FILTER = 55, ID_LIST = 56 };

  BatchListWindow(PluginContainer* container, TobrelWindow* window);

  void create() override;
  void loadData(DataBaseValueLoader* loader);
  void reload();

  DBIconList* getList() const { return list; }
  IconListFilter* getFilter() const { return filter; }

  long onRefresh(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  BatchListWindow() : container(nullptr), filter(nullptr), list(nullptr) {}

private:
  PluginContainer* container;
  IconListFilter* filter;
  DBIconList* list;
};

}
}
}
}

#endif
