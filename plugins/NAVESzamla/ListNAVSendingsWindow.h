#ifndef KORVANE_PLUGIN_NAVINVOICE_LISTNAVSENDINGSWINDOW_H
#define KORVANE_PLUGIN_NAVINVOICE_LISTNAVSENDINGSWINDOW_H

#include "DBIconList.h"
#include "FXTDIChild.h"

namespace Korvane {

class TobrelWindow;

namespace Plugin {
namespace NAVInvoice {

class Container;

// The latest sending of every chain, newest first, with its status icon;
// every load asks the service for the statuses first. A double click opens
// the sending; sendings are neither made nor deleted here.
class ListNAVSendingsWindow : public FXExt::FXTDIChild {
  FXDECLARE(ListNAVSendingsWindow)
public:
  enum { ID_LIST = 55, ID_RELOAD = 56, ID_RESEND = 57, ID_NEW = DBIconList::ID_NEW, ID_DELETE = DBIconList::ID_DELETE };

  ListNAVSendingsWindow(TobrelWindow* mainWindow, Container* container);

  void create() override;
  // Fills the list from the stored sendings.
  void load();

  DBIconList* getList() const { return list; }

  long onCommand(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onReload(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onResend(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onMenuItemNotEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ListNAVSendingsWindow() : mainWindow(nullptr), list(nullptr), container(nullptr) {}

private:
  // Statuses from the service, then the rows.
  void refresh();

  TobrelWindow* mainWindow;
  DBIconList* list;
  Container* container;
};

}
}
}

#endif
