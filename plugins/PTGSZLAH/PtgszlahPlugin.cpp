/*
 * Offers the PTGSZLAH export as a menu command: it creates the window, runs it modally at the
 * cursor and deletes it afterwards, whatever the dialog answered.
 */
#include "PtgszlahPlugin.h"

#include "PluginContainer.h"
#include "PtgszlahTexts.h"
#include "PtgszlahWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

FXIMPLEMENT_ABSTRACT(Plugin, ToolPlugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : ToolPlugin(container) {}

FX::FXString Plugin::getMenuName() const { return translate("PTGSZLAH export"); }

long Plugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  Window* window = new Window(container->app, container);
  window->execute(FX::PLACEMENT_CURSOR);
  delete window;
  return 1;
}

}
}
}
