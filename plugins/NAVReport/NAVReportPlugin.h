/*
 * Declares a menu entry as a FOX object: it supplies the name to show and the handler that runs
 * when it is chosen.
 */
#ifndef KORVANE_PLUGIN_NAVREPORT_NAVREPORTPLUGIN_H
#define KORVANE_PLUGIN_NAVREPORT_NAVREPORTPLUGIN_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The tools-menu entry that opens the export window.
class Plugin : public ToolPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  FX::FXString getMenuName() const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
