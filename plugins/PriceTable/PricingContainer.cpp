/*
 * Registers the price editor with the application and opens its windows. get_plugin hands out the
 * container, init adds the one module to its list, and a menu command that reaches the module
 * builds a further PricingWindow on the container's main window.
 */
#include "PricingContainer.h"

#include "PriceTableIcons.h"
#include "PriceTableTexts.h"
#include "PricingWindow.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace Pricing {

FXIMPLEMENT_ABSTRACT(PricingContainer, IconPluginContainer, nullptr, 0)

PricingContainer::PricingContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Árazó"), "2012.01.31",
                          N_("Segít a termékadatbázisban az árazás gyors véghezviteléhez.\n"),
                          PriceTableIcons::icon_pricetable) {}

int PricingContainer::init() {
  modules.append(new PricingModule(this));
  return 1;
}

FXIMPLEMENT_ABSTRACT(PricingModule, ToolPlugin, nullptr, 0)

PricingModule::PricingModule(PricingContainer* container) : ToolPlugin(container) {}

long PricingModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // Without a main window there is nothing to build on; the command still counts as handled.
  if (!container->mainWindow) return 1;
  UI::PricingWindow* window = new UI::PricingWindow(container->mainWindow, container);
  window->create();
  window->setFocus();
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Pricing::PricingContainer(app);
}
