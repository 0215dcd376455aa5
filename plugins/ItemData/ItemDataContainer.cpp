/*
 * Sets up the item-data plug-in: get_plugin creates the container, and init registers its modules
 * and entry kinds and calls the table set-up on the application's database. The settings command
 * edits the variables in a dialog and writes them in one transaction.
 */
#include "ItemDataContainer.h"

#include "InvoiceCheck.h"
#include "ItemDataAssociationPanel.h"
#include "InvoiceItemMenu.h"
#include "InvoiceItemPlugin.h"
#include "ItemDataEntries.h"
#include "DBTransaction.h"
#include "FXPrompt.h"
#include "ItemDataIcons.h"
#include "ItemDataSettingsPanel.h"
#include "ItemDataTables.h"
#include "ItemDataTexts.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <libintl.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(ItemDataContainer, IconPluginContainer, nullptr, 0)

ItemDataContainer::ItemDataContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Egyéb tételadatok"), "2013.01.02",
                          N_("Lehetőséget biztosít arra, hogy bizonyos áruk számlázásakor egyéb (saját) adatot is "
                             "nyomtassunk a számlára.\n"),
                          ItemDataIcons::icon_itemdata) {}

// The entry kinds are deleted here and the registry is emptied, so that no pointer to them
// outlives this destructor body.
ItemDataContainer::~ItemDataContainer() {
  for (FX::FXint i = plugins.no() - 1; i >= 0; i--) delete plugins[i];
  plugins.clear();
}

int ItemDataContainer::init() {
  modules.append(new ItemDataAssociationPanel::Plugin(this));
  modules.append(new InvoiceCheck(this));
  modules.append(new InvoiceItemMenu(this));
  modules.append(new InvoiceItemPlugin(this));
  plugins.append(new ItemDataStringEntry());
  plugins.append(new ItemDataDateEntry());
  plugins.append(new ItemDataComboEntry());
  Model::initDB(app->getDB());
  return 1;
}

long ItemDataContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

// The same panel object is shown again after a failed save, which is how the edits survive. The
// loop ends when a commit succeeds or the dialog is cancelled.
long ItemDataContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  ItemDataSettingsPanel panel(this, app);
  panel.setWidth(600);
  panel.setHeight(400);
  while (panel.execute(FX::PLACEMENT_CURSOR)) {
    TobrelDatabase* db = app->getDB();
    // Created inside the loop, so every new try has a transaction of its own.
    std::unique_ptr<DBTransaction> unit(db->tx(""));
    ItemDataSettingsPersister persister(db);
    // The order matters: nothing is written unless the transaction started, and nothing is
    // committed unless the panel reported success.
    if (unit->isStarted() && panel.save(&persister) && unit->commit()) return 1;
    // Only a transaction that is still open is rolled back; a failed step may have ended it
    // already.
    if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
    FXExt::FXPrompt::error(&panel, FX::MBOX_OK, gettext("Mentési hiba"), "%s",
                           translate("A mezők mentése nem sikerült; semmi sem változott. A beírt adatok megmaradnak."));
  }
  return 1;
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ItemData::ItemDataContainer(app);
}
