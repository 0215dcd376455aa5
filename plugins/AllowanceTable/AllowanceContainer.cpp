/*
 * Makes the discount rules available to the program as a plug-in. get_plugin builds the container,
 * and its init creates the tables and then adds the menu entry and the price provider.
 */
#include "AllowanceContainer.h"

#include "AllowanceItemPriceProviderPlugin.h"
#include "AllowanceRules.h"
#include "AllowanceTexts.h"
#include "AllowanceWindow.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace Allowance {

FXIMPLEMENT_ABSTRACT(AllowanceContainer, PluginContainer, nullptr, 0)

AllowanceContainer::AllowanceContainer(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Kedvezmények"), "2010.01.14",
                      N_("Lehetőséget biztosít kedvezmények adására különböző termék, partnercsoportok (és dátumok) "
                         "esetén.\n")) {
  // The base class received the untranslated texts, which N_ only marks for the catalogue; they
  // are translated here, at run time.
  title = translate(title.text());
  description = translate(description.text());
}

FX::FXIcon* AllowanceContainer::getIcon16() { return app->icon_other; }

int AllowanceContainer::init() {
  // Before the modules, since the price provider queries t_allowance.
  Model::initDB(app->getDB());
  PluginContainer::init();
  modules.append(new AllowanceModule(this));
  modules.append(new AllowanceItemPriceProviderPlugin(this));
  return 1;
}

FXIMPLEMENT_ABSTRACT(AllowanceModule, SettingsPlugin, nullptr, 0)

AllowanceModule::AllowanceModule(AllowanceContainer* container) : SettingsPlugin(container) {}

long AllowanceModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  if (!container->mainWindow) return 1;
  UI::AllowanceWindow* window = new UI::AllowanceWindow(container->mainWindow, this);
  window->create();
  window->setFocus();
  return 1;
}

}
}
}

// C linkage keeps the name unmangled, so that it can be looked up by name in the library.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Allowance::AllowanceContainer(app);
}
