/*
 * Registers the partner editor's group page and prepares the tables behind it when the plug-in is
 * initialised; get_plugin() creates the container.
 */
#include "PartnerGroupContainer.h"

#include "PartnerGroupIcons.h"
#include "PartnerGroupPanel.h"
#include "PartnerGroupPersister.h"
#include "PartnerGroupTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {

FXIMPLEMENT_ABSTRACT(Container, IconPluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Partnercsoport beállítása"), "2011.09.02",
                          N_("Csoportosíthat partnereket különböző szempontok alapján."),
                          PartnerGroupIcons::icon_partnergroup) {}

int Container::init() {
  modules.append(new PartnerGroupPanel::Plugin(this));
  // Runs at every start; on a database that already has the tables it changes nothing.
  Model::initDB(app->getDB());
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::PartnerGroup::Container(app);
}
