/*
 * Runs the export window from a menu command and shows the entry's translated name.
 */
#include "NAVReportPlugin.h"

#include "NAVReportTexts.h"
#include "NAVReportWindow.h"
#include "PluginContainer.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

FXIMPLEMENT_ABSTRACT(Plugin, ToolPlugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : ToolPlugin(container) {}

FX::FXString Plugin::getMenuName() const { return translate("Adóhatósági ellenőrzési adatszolgáltatás"); }

// The window lives for one run, so each command starts with fresh fields and a new preset file
// name.
long Plugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  Window* window = new Window(container->app);
  window->execute(FX::PLACEMENT_CURSOR);
  delete window;
  return 1;
}

}
}
}
