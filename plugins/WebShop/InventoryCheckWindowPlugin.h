#ifndef KORVANE_PLUGIN_WEBSHOP_INVENTORYCHECKWINDOWPLUGIN_H
#define KORVANE_PLUGIN_WEBSHOP_INVENTORYCHECKWINDOWPLUGIN_H

#include "TDIPlugin.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {

class Container;

namespace TDI {

// A stock-taking sheet confirmed with OK (its counts are committed by
// then) sends the stock of every shop product.
class InventoryCheckWindowPlugin : public TDIPlugin {
  FXDECLARE_ABSTRACT(InventoryCheckWindowPlugin)
public:
  explicit InventoryCheckWindowPlugin(Container* container);

  bool isWindowSupported(KorvaneTDIWindow* window) const override;
  bool onOkClicked(KorvaneTDIWindow* window) const override;
  bool onCancelClicked(KorvaneTDIWindow* window) const override;
};

}
}
}
}

#endif
