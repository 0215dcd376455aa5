/*
 * Makes the PTGSZLAH export available to the host program. get_plugin creates the container, and
 * init adds one tool to it, whose function builds a new export window each time it is called.
 */
#include "PtgszlahContainer.h"

#include "DialogToolPlugin.h"
#include "PtgszlahIcons.h"
#include "PtgszlahTexts.h"
#include "PtgszlahWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

FXIMPLEMENT_ABSTRACT(Container, IconPluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("PTGSZLAH export"), "2016.10.19",
                          N_("Abevjava PTGSZLAH exportálását végző kiegészítő."),
                          PtgszlahIcons::icon_ptgszlah) {}

int Container::init() {
  // The tools-menu entry opens the export dialog.
  modules.append(new DialogToolPlugin(
      this, DOMAIN, N_("PTGSZLAH export"),
      [](PluginContainer* owner) -> FX::FXDialogBox* { return new Window(owner->app, owner); }));
  return 1;
}

}
}
}

// C linkage keeps the symbol name unmangled, so it can be looked up as get_plugin.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Ptgszlah::Container(app);
}
