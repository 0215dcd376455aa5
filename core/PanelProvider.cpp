/*
 * Supplies the defaults a page handler falls back on. Icon and code name are read through the
 * module's container, so both pointers must stay valid as long as the handler; the default Cancel
 * answer, 0, lets the processing go on.
 */
#include "PanelProvider.h"

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(PanelProvider::Plugin, FX::FXObject, nullptr, 0)
FXIMPLEMENT_ABSTRACT(PanelProvider::Handler, FX::FXObject, nullptr, 0)

namespace PanelProvider {

Plugin::Plugin(PluginContainer* container) : PluginModule(container) {}

Handler::Handler(Plugin* module) : module(module) {}

FX::FXIcon* Handler::getIcon16() const {
  return module->container->getIcon16();
}

FX::FXVerticalFrame* Handler::getPanel() const {
  return nullptr;
}

long Handler::onCancelButton(FX::FXObject*, FX::FXSelector, void*) {
  return 0;
}

FX::FXString Handler::getCodeName() const {
  return module->container->name;
}

void Handler::onFocus() {}

}
}
}
