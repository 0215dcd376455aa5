#include "PtgszlahContainer.h"

#include "PtgszlahIcons.h"
#include "PtgszlahPlugin.h"
#include "PtgszlahTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

FXIMPLEMENT_ABSTRACT(Container, IconPluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : IconPluginContainer(app, PLUGIN_DOMAIN, N_("PTGSZLAH export"), "2016.10.19",
                          N_("Abevjava PTGSZLAH exportálását végző kiegészítő."),
                          PtgszlahIcons::icon_ptgszlah) {}

int Container::init() {
  modules.append(new Plugin(this));
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Ptgszlah::Container(app);
}
