/*
 * Sets up the product-group plug-in: get_plugin() builds the container, and init() adds the panel
 * and entity modules and then prepares the tables.
 */
#include "ProductGroupContainer.h"

#include "ProductEntityPlugin.h"
#include "ProductGroupIcons.h"
#include "ProductGroupPanelPlugin.h"
#include "ProductGroupTables.h"
#include "ProductGroupTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {

FXIMPLEMENT_ABSTRACT(ProductGroupContainer, PluginContainer, nullptr, 0)

ProductGroupContainer::ProductGroupContainer(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Árucsoport beállítása"), "2011.09.02",
                      N_("Segít az árucsoportok beállításában.\n")),
      icon(nullptr) {
  // The base class receives the texts untranslated; their translations replace them here.
  title = translate(title.text());
  description = translate(description.text());
  icon = new FX::FXGIFIcon(app, ProductGroupIcons::icon_productgroup, FXRGB(192, 192, 192), FX::IMAGE_ALPHACOLOR);
}

ProductGroupContainer::~ProductGroupContainer() { delete icon; }

FX::FXIcon* ProductGroupContainer::getIcon16() { return icon; }

int ProductGroupContainer::init() {
  modules.append(new ProductGroupPanel::Plugin(this));
  modules.append(new Entity::Plugin(this));
  Model::initDB(app->getDB());
  return 1;
}

}
}
}

// C linkage keeps the symbol name unmangled, so it can be looked up as get_plugin.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ProductGroup::ProductGroupContainer(app);
}
