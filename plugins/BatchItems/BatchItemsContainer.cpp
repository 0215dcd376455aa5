/*
 * Plugs batch handling into the application: get_plugin builds the container, init prepares the
 * database and registers the two entry prototypes and the product guard, and start adds a menu
 * command that opens the batch list. The prototypes and the guard are given this container and
 * reach the database through its app, so it has to outlive them.
 */
#include "BatchItemsContainer.h"

#include "BatchItemsIcons.h"
#include "BatchItemsTexts.h"
#include "BatchListWindow.h"
#include "BatchTables.h"
#include "EntityWithBatchDataVerifier.h"
#include "IncomingBatchDataEntry.h"
#include "OutgoingBatchDataEntry.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

FXDEFMAP(BatchItemsContainer) BatchItemsContainerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, BatchItemsContainer::ID_BATCH_LIST, BatchItemsContainer::onBatchList),
};

FXIMPLEMENT_ABSTRACT(BatchItemsContainer, IconPluginContainer, BatchItemsContainerMap, ARRAYNUMBER(BatchItemsContainerMap))

BatchItemsContainer::BatchItemsContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("Batch számok kezelése"), "2013.05.05",
                          N_("Lehetőséget biztosít a batch(sarzs) számok kezelésére.\n"),
                          BatchItemsIcons::icon_batchitems) {}

int BatchItemsContainer::init() {
  Model::initDb(app->getDB());
  // The item-data plug-in owns the prototypes from here on.
  ItemData::plugins.append(new IncomingBatchDataEntry(this));
  ItemData::plugins.append(new OutgoingBatchDataEntry(this));
  modules.append(new EntityWithBatchDataVerifier(this));
  return 1;
}

int BatchItemsContainer::start() {
  FX::FXMenuPane* pane = mainWindow->insertMenuPane(translate("Kész&let"), 1);
  FX::FXMenuCommand* entry = new FX::FXMenuCommand(pane, translate("&Batch(sarzs) listázása"), icon, this, ID_BATCH_LIST);
  // A menu pane that is already realized does not create children added later, so the entry is
  // created here; otherwise it is created together with its pane.
  if (pane->id()) entry->create();
  return 1;
}

long BatchItemsContainer::onBatchList(FX::FXObject*, FX::FXSelector, void*) {
  // One list window at a time: the command does nothing while one is open.
  if (!mainWindow || mainWindow->hasWindow("BatchListWindow")) return 1;
  UI::BatchListWindow* list = new UI::BatchListWindow(this, mainWindow);
  list->create();
  list->setFocus();
  return 1;
}

}
}
}

// C linkage keeps the symbol name plain for lookup by name. The caller receives the new container;
// nothing here keeps it.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::BatchItems::BatchItemsContainer(app);
}
