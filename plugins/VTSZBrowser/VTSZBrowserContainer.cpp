/*
 * Registers the customs-tariff browser: get_plugin makes the container, init() adds the menu tool,
 * and each use of the tool opens a new window, which takes the root address from the container.
 */
#include "VTSZBrowserContainer.h"

#include "Tobrel.h"
#include "VTSZBrowserIcons.h"
#include "VTSZBrowserWindow.h"

namespace Korvane {
namespace Plugin {
namespace VTSZBrowser {

namespace {

// A made-up host until the real service is known.
constexpr const char* DEFAULT_ADDRESS = "https://vamtarifa.example";

}

FXIMPLEMENT_ABSTRACT(VTSZBrowserContainer, IconPluginContainer, nullptr, 0)

VTSZBrowserContainer::VTSZBrowserContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Online VTSZ böngésző"), "2013.02.22",
                          N_("VTSZ adatbázis böngészése, keresése (vamtarifa.example-ról)\nInternetkapcsolat szükséges."),
                          VTSZBrowserIcons::icon_vtsz) {}

int VTSZBrowserContainer::init() {
  modules.append(new VTSZBrowserTool(this));
  return 1;
}

FX::FXString VTSZBrowserContainer::getCodeListRoot() {
  FX::FXString address;
  getPluginSetting(address, "Address", DEFAULT_ADDRESS);
  while (address.length() && address[address.length() - 1] == '/') address.trunc(address.length() - 1);
  // The slash at the end matters, as an entry's own address is joined to this root without a
  // separator: "host/" gives "host/taric/", and an entry at "01" is then fetched from
  // "host/taric/01".
  return address + "/taric/";
}

FXIMPLEMENT_ABSTRACT(VTSZBrowserTool, ToolPlugin, nullptr, 0)

VTSZBrowserTool::VTSZBrowserTool(VTSZBrowserContainer* container) : ToolPlugin(container) {}

long VTSZBrowserTool::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // No main window means no parent for the browser, so the command ends here as handled.
  if (!container->mainWindow) return 1;
  UI::VTSZBrowserWindow* window =
      new UI::VTSZBrowserWindow(container->mainWindow, static_cast<VTSZBrowserContainer*>(container));
  window->create();
  window->setFocus();
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::VTSZBrowser::VTSZBrowserContainer(app);
}
