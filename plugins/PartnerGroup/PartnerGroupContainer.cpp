#include "PartnerGroupContainer.h"

#include "PartnerGroupIcons.h"
#include "PartnerGroupPanel.h"
#include "PartnerGroupPersister.h"
#include "PartnerGroupTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace PartnerGroup {

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, nullptr, 0)

Container::Container(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Partnercsoport beállítása"), "2011.09.02",
                      N_("Csoportosíthat partnereket különböző szempontok alapján.")),
      icon(new FX::FXGIFIcon(app, PartnerGroupIcons::icon_partnergroup)) {
  title = translate(title.text());
  description = translate(description.text());
}

Container::~Container() { delete icon; }

FX::FXIcon* Container::getIcon16() { return icon; }

int Container::init() {
  modules.append(new PartnerGroupPanel::Plugin(this));
  Model::initDB(app->getDB());
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::PartnerGroup::Container(app);
}
