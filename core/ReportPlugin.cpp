#include "ReportPlugin.h"

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(ReportPlugin, MenuItemPlugin, nullptr, 0)

ReportPlugin::ReportPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

FX::FXString ReportPlugin::getMenuName() const {
  return getName();
}

FX::FXString ReportPlugin::getName() const {
  return container->title;
}

FX::FXIcon* ReportPlugin::getIcon32() const {
  return container->getIcon16();
}

ReportContext::ReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon)
    : module(module), name(name), icon(icon) {}

ReportContext::~ReportContext() {}

}
}
