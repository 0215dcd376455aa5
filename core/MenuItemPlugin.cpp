/*
 * Supplies the defaults of menu plug-ins: the name and icon are taken from the container, and a
 * module is enabled and displayable unless it overrides that. A chosen menu entry reaches
 * onMenuCommand through the message map. The four derived kinds add nothing but their own type.
 */
#include "MenuItemPlugin.h"

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {

FXDEFMAP(MenuItemPlugin) MenuItemPluginMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, MenuItemPlugin::ID_MENU_COMMAND, MenuItemPlugin::onMenuCommand),
};

// The kinds below have no map of their own; FOX goes on to the base's map, so they answer
// ID_MENU_COMMAND too.
FXIMPLEMENT_ABSTRACT(MenuItemPlugin, FX::FXObject, MenuItemPluginMap, ARRAYNUMBER(MenuItemPluginMap))
FXIMPLEMENT_ABSTRACT(PlusMenuPlugin, MenuItemPlugin, nullptr, 0)
FXIMPLEMENT_ABSTRACT(ToolPlugin, MenuItemPlugin, nullptr, 0)
FXIMPLEMENT_ABSTRACT(SettingsPlugin, MenuItemPlugin, nullptr, 0)
FXIMPLEMENT_ABSTRACT(InvoiceActionPlugin, MenuItemPlugin, nullptr, 0)

MenuItemPlugin::MenuItemPlugin(PluginContainer* container) : PluginModule(container) {}

FX::FXString MenuItemPlugin::getMenuName() const {
  return container->title;
}

bool MenuItemPlugin::isEnabled() const {
  return true;
}

bool MenuItemPlugin::isDisplayable(void*) const {
  return true;
}

FX::FXIcon* MenuItemPlugin::getIcon16() const {
  return container->getIcon16();
}

PlusMenuPlugin::PlusMenuPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

ToolPlugin::ToolPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

SettingsPlugin::SettingsPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

InvoiceActionPlugin::InvoiceActionPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

}
}
