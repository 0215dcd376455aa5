/*
 * Answers a shutter page's name and icon from the container it was made with, so the page keeps
 * neither itself.
 */
#include "ShutterPlugin.h"

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(ShutterPlugin, FX::FXObject, nullptr, 0)

ShutterPlugin::ShutterPlugin(PluginContainer* container) : PluginModule(container) {}

FX::FXString ShutterPlugin::getName() const {
  return container->title;
}

FX::FXIcon* ShutterPlugin::getIcon16() const {
  return container->getIcon16();
}

}
}
