#ifndef KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERCONTAINER_H
#define KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERCONTAINER_H

#include "IconPluginContainer.h"
#include "MenuItemPlugin.h"

#include "PluginTexts.h"

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {

KORVANE_PLUGIN_TEXTS("KorvanePluginTEAORBrowser")

// The activity-code list, downloaded whole into a tree; a window of the
// Tools menu.
class TEAORBrowserContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(TEAORBrowserContainer)
public:
  explicit TEAORBrowserContainer(Tobrel* app);

  int init() override;

  // The list file's address: the service named by the `Address` setting
  // and "/teaor.xml".
  FX::FXString getListAddress();
};

class TEAORBrowserTool : public ToolPlugin {
  FXDECLARE_ABSTRACT(TEAORBrowserTool)
public:
  explicit TEAORBrowserTool(TEAORBrowserContainer* container);
  // Opens another browser window.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
