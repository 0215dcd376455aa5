/*
 * Registers the RLB export with the host program: get_plugin builds the container, and init adds
 * the one module that carries the menu command.
 */
#include "Export2RLBDBFContainer.h"

#include "Export2RLBDBFIcons.h"
#include "Export2RLBDBFModule.h"
#include "Export2RLBDBFTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

FXIMPLEMENT_ABSTRACT(Export2RLBDBFContainer, IconPluginContainer, nullptr, 0)

Export2RLBDBFContainer::Export2RLBDBFContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Exportálás RLB-féle DBF fájlba"), "2011.05.13",
                          N_("Adatok exportálása RLB könyvelőprogram részére.\n"),
                          Export2RLBDBFIcons::icon_rlbexport) {}

// The module gets the container itself, through which it reaches the application and the icon.
int Export2RLBDBFContainer::init() {
  modules.append(new Export2RLBDBFModule(this));
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Export2RLBDBF::Export2RLBDBFContainer(app);
}
