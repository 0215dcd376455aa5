/*
 * Adds a tools menu entry that opens a new list window of the sendings, provided the container has
 * a main window.
 */
#include "NAVToolPlugin.h"

#include "ListNAVSendingsWindow.h"
#include "NAVContainer.h"
#include "NAVTexts.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

FXIMPLEMENT_ABSTRACT(NAVToolPlugin, ToolPlugin, nullptr, 0)

NAVToolPlugin::NAVToolPlugin(PluginContainer* container) : ToolPlugin(container) {}

FX::FXString NAVToolPlugin::getMenuName() const { return translate("NAV e-számla küldések listája"); }

long NAVToolPlugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  if (!container->mainWindow) return 1;
  // The cast is unchecked, so this plugin must be created with a NAVInvoice Container.
  ListNAVSendingsWindow* list = new ListNAVSendingsWindow(container->mainWindow, static_cast<Container*>(container));
  list->create();
  list->setFocus();
  return 1;
}

}
}
}
