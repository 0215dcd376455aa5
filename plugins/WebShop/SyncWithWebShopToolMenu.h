#ifndef KORVANE_PLUGIN_WEBSHOP_SYNCWITHWEBSHOPTOOLMENU_H
#define KORVANE_PLUGIN_WEBSHOP_SYNCWITHWEBSHOPTOOLMENU_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {

class Container;

// "Szinkronizálás webáruházzal" in the Tools menu: the whole synchronisation.
class SyncWithWebShopToolMenu : public ToolPlugin {
  FXDECLARE_ABSTRACT(SyncWithWebShopToolMenu)
public:
  enum { ID_CONFIRM_DOWNLOAD = 4 };

  explicit SyncWithWebShopToolMenu(Container* container);

  FX::FXString getMenuName() const override;
  // Logs in, checks the session, then sends and fetches each kind the shop supports.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // The new-order notification's click: asks, then runs the whole synchronisation.
  long onConfirmDownload(FX::FXObject* sender, FX::FXSelector selector, void* data);

private:
  Container* shop;
};

}
}
}

#endif
