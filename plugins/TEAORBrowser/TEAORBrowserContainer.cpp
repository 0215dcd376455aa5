/*
 * Plugs the activity-code browser into the host program: get_plugin makes the container, init()
 * adds the menu tool to it, and the tool's command opens a window that asks the container for the
 * list's address. The address is worked out anew for each window.
 */
#include "TEAORBrowserContainer.h"

#include "TEAORBrowserIcons.h"
#include "TEAORBrowserWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {

namespace {

// A made-up host until the real service is known.
constexpr const char* DEFAULT_ADDRESS = "https://kodtar.example";

}

FXIMPLEMENT_ABSTRACT(TEAORBrowserContainer, IconPluginContainer, nullptr, 0)

TEAORBrowserContainer::TEAORBrowserContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Online TEAOR böngésző"), "2011.09.22",
                          N_("TEAOR adatbázis böngészése, keresése (kodtar.example-ról)\nInternetkapcsolat szükséges."),
                          TEAORBrowserIcons::icon_teaor) {}

int TEAORBrowserContainer::init() {
  modules.append(new TEAORBrowserTool(this));
  return 1;
}

FX::FXString TEAORBrowserContainer::getListAddress() {
  FX::FXString address;
  // The loop below cuts trailing slashes, so "host//" gives "host/teaor.xml"; testing the length
  // first keeps an empty address from being indexed.
  getPluginSetting(address, "Address", DEFAULT_ADDRESS);
  while (address.length() && address[address.length() - 1] == '/') address.trunc(address.length() - 1);
  return address + "/teaor.xml";
}

FXIMPLEMENT_ABSTRACT(TEAORBrowserTool, ToolPlugin, nullptr, 0)

TEAORBrowserTool::TEAORBrowserTool(TEAORBrowserContainer* container) : ToolPlugin(container) {}

long TEAORBrowserTool::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // Without a main window there is nothing to open the browser in, and the command still counts as
  // handled.
  if (!container->mainWindow) return 1;
  UI::TEAORBrowserWindow* window =
      new UI::TEAORBrowserWindow(container->mainWindow, static_cast<TEAORBrowserContainer*>(container));
  window->create();
  window->setFocus();
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::TEAORBrowser::TEAORBrowserContainer(app);
}
