/*
 * Registers the translation provider with the application. get_plugin() builds the container, and
 * init() creates the provider, has it read the PO files and adds it to the modules; start() has
 * nothing left to do.
 */
#include "MultiLangContainer.h"

#include "MultiLangIcons.h"
#include "MultiLangProvider.h"
#include "PluginTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace MultiLang {

namespace {

KORVANE_PLUGIN_TEXTS("KorvanePluginMultiLang")

}

FXIMPLEMENT_ABSTRACT(MultiLangContainer, IconPluginContainer, nullptr, 0)

MultiLangContainer::MultiLangContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Többnyelvű számla"), "2010.06.17",
                          N_("Többnyelvű számla létrehozását segítő modul."), MultiLangIcons::icon_multilang) {}

int MultiLangContainer::init() {
  MultiLangProvider* provider = new MultiLangProvider(this);
  provider->readFolder(app->dataFolder + "plugins" + "/" + "multilang");
  modules.append(provider);
  return 1;
}

int MultiLangContainer::start() { return 1; }

long MultiLangContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long MultiLangContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 0; }

}
}
}

// C linkage keeps the function's name unmangled, so it can be looked up in the library by that
// name.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::MultiLang::MultiLangContainer(app);
}
