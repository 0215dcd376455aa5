/*
 * Connects two kinds of menu module to the toolkit's messages. A menu entry sends its command and
 * update messages to the module, whose map leads them to the handlers; the command handler comes
 * from the subclass, the update handler is shared.
 */
#include "InvoiceItemMenuPlugin.h"

namespace Korvane {
namespace Plugin {

// The mapped handlers are virtual, so a subclass's override is reached through this map without a
// map of its own.
FXDEFMAP(InvoiceItemMenuPlugin) InvoiceItemMenuPluginMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceItemMenuPlugin::ID_MENU_ITEM, InvoiceItemMenuPlugin::onCmdMenuItem),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceItemMenuPlugin::ID_MENU_ITEM, InvoiceItemMenuPlugin::onUpdMenuItem),
};

FXDEFMAP(InvoiceActionMenuPlugin) InvoiceActionMenuPluginMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, InvoiceActionMenuPlugin::ID_MENU_ITEM, InvoiceActionMenuPlugin::onCmdMenuItem),
  FXMAPFUNC(FX::SEL_UPDATE, InvoiceActionMenuPlugin::ID_MENU_ITEM, InvoiceActionMenuPlugin::onUpdMenuItem),
};

FXIMPLEMENT_ABSTRACT(InvoiceItemMenuPlugin, FX::FXObject, InvoiceItemMenuPluginMap,
                     ARRAYNUMBER(InvoiceItemMenuPluginMap))
FXIMPLEMENT_ABSTRACT(InvoiceActionMenuPlugin, FX::FXObject, InvoiceActionMenuPluginMap,
                     ARRAYNUMBER(InvoiceActionMenuPluginMap))

namespace {

// Answers an update request by sending ID_ENABLE back to the widget that asked; 1 marks the
// message as handled.
long enableSender(FX::FXObject* self, FX::FXObject* sender) {
  if (sender) sender->handle(self, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_ENABLE), nullptr);
  return 1;
}

}

// The icon stays null and the label empty until the subclass sets them.
InvoiceItemMenuPlugin::InvoiceItemMenuPlugin(PluginContainer* container)
    : PluginModule(container), icon(nullptr) {}

long InvoiceItemMenuPlugin::onUpdMenuItem(FX::FXObject* sender, FX::FXSelector, void*) {
  return enableSender(this, sender);
}

InvoiceActionMenuPlugin::InvoiceActionMenuPlugin(PluginContainer* container)
    : PluginModule(container), icon(nullptr) {}

long InvoiceActionMenuPlugin::onUpdMenuItem(FX::FXObject* sender, FX::FXSelector, void*) {
  return enableSender(this, sender);
}

}
}
