#include "ItemDataContainer.h"

#include "InvoiceCheck.h"
#include "InvoiceItemMenu.h"
#include "InvoiceItemPlugin.h"
#include "ItemDataEntries.h"
#include "ItemDataIcons.h"
#include "ItemDataTables.h"
#include "ItemDataTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(ItemDataContainer, PluginContainer, nullptr, 0)

ItemDataContainer::ItemDataContainer(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Egyéb tételadatok"), "2013.01.02",
                      N_("Lehetőséget biztosít arra, hogy bizonyos áruk számlázásakor egyéb (saját) adatot is "
                         "nyomtassunk a számlára.\n")),
      icon(nullptr) {
  title = translate(title.text());
  description = translate(description.text());
  icon = new FX::FXGIFIcon(app, ItemDataIcons::icon_itemdata);
}

ItemDataContainer::~ItemDataContainer() {
  for (FX::FXint i = plugins.no() - 1; i >= 0; i--) delete plugins[i];
  plugins.clear();
  delete icon;
}

FX::FXIcon* ItemDataContainer::getIcon16() { return icon; }

int ItemDataContainer::init() {
  modules.append(new InvoiceCheck(this));
  modules.append(new InvoiceItemMenu(this));
  modules.append(new InvoiceItemPlugin(this));
  plugins.append(new ItemDataStringEntry());
  plugins.append(new ItemDataDateEntry());
  plugins.append(new ItemDataComboEntry());
  Model::initDB(app->getDB());
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ItemData::ItemDataContainer(app);
}
