#ifndef KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERCONTAINER_H
#define KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERCONTAINER_H

#include "IconPluginContainer.h"
#include "MenuItemPlugin.h"

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {

KORVANE_PLUGIN_TEXTS("KorvanePluginVTSZBrowser")

// The customs-tariff code list, browsed level by level from the code-list
// service; a window of the Tools menu.
class VTSZBrowserContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(VTSZBrowserContainer)
public:
  explicit VTSZBrowserContainer(Tobrel* app);

  int init() override;

  // The list's root address: the service named by the `Address` setting
  // and "/taric/".
  FX::FXString getCodeListRoot();
};

class VTSZBrowserTool : public ToolPlugin {
  FXDECLARE_ABSTRACT(VTSZBrowserTool)
public:
  explicit VTSZBrowserTool(VTSZBrowserContainer* container);
  // Opens another browser window.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
