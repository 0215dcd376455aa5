#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVTOOLPLUGIN_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVTOOLPLUGIN_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// "NAV e-számla küldések listája" in the tools menu: every command opens another list.
class NAVToolPlugin : public ToolPlugin {
  FXDECLARE_ABSTRACT(NAVToolPlugin)
public:
  explicit NAVToolPlugin(PluginContainer* container);

  FX::FXString getMenuName() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
