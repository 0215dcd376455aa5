/*
 * Registers the export as a plugin: get_plugin creates the container, and init adds the menu entry
 * that opens the window.
 */
#include "NAVReportContainer.h"

#include "DialogToolPlugin.h"
#include "NAVReportIcons.h"
#include "NAVReportTexts.h"
#include "NAVReportWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

FXIMPLEMENT_ABSTRACT(Container, IconPluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("NAV Riport"), "2016.02.24",
                          N_("Adóhatósági ellenőrzési adatszolgáltatás funkciót megvalósító kiegészítő."),
                          NAVReportIcons::icon_navreport) {}

int Container::init() {
  // The tools-menu entry opens the export window.
  modules.append(new DialogToolPlugin(
      this, DOMAIN, N_("Adóhatósági ellenőrzési adatszolgáltatás"),
      [](PluginContainer* owner) -> FX::FXDialogBox* { return new Window(owner->app); }));
  return 1;
}

}
}
}

// C linkage keeps the name unmangled, so that it can be looked up as plain "get_plugin".
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::NAVReport::Container(app);
}
