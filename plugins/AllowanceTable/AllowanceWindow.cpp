/*
 * Runs the discount window from loading the rules to storing them. Creation and activation both go
 * through reloadUnlessEdited(), which leaves a table with pending edits alone. onCmdOK() first
 * takes over the open cell, then has every row checked, and only then opens a transaction for the
 * changes. The window closes only after a successful commit.
 */
#include "AllowanceWindow.h"

#include "AllowanceRules.h"
#include "AllowanceTable.h"
#include "AllowanceTexts.h"
#include "DBTransaction.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "PluginContainer.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace Allowance {
namespace UI {

FXDEFMAP(AllowanceWindow) AllowanceWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, AllowanceWindow::ID_OK, AllowanceWindow::onCmdOK),
  FXMAPFUNC(FX::SEL_SELECTED, 0, AllowanceWindow::onFocus),
};

FXIMPLEMENT(AllowanceWindow, TableEditWindow, AllowanceWindowMap, ARRAYNUMBER(AllowanceWindowMap))

namespace {

// Called only for a refused row, so NONE does not occur and the default stands for TO.
const char* fieldName(Model::RuleField field) {
  switch (field) {
    case Model::RuleField::VALUE: return translate("Kedvezmény");
    case Model::RuleField::FROM: return translate("tól-");
    default: return translate("-ig");
  }
}

}

AllowanceWindow::AllowanceWindow(TobrelWindow* mainWindow, PluginModule* module)
    : TableEditWindow(mainWindow, translate("Kedvezmények beállítása"), module->container->getIcon16(),
                      translate("&Mégsem"), translate("&OK")),
      module(module) {
  table = new AllowanceTable(getTableFrame(), this, ID_TABLE,
                             FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::TABLE_COL_SIZABLE);
}

void AllowanceWindow::create() {
  FXTDIChild::create();
  reloadUnlessEdited();
}

void AllowanceWindow::reloadUnlessEdited() {
  // Edits not yet saved stay on screen, and so do the deletions they hold.
  if (table->hasUnsavedEdits()) return;
  FXExt::FXWaitCursor waiting(getApp());
  table->reload(module->container->app->getDB());
}

long AllowanceWindow::onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXMDIChild::onSelected(sender, selector, data);
  reloadUnlessEdited();
  return 1;
}

long AllowanceWindow::onCmdOK(FX::FXObject*, FX::FXSelector, void*) {
  // Text still in an open cell editor must reach its cell first, or it would be missing from both
  // the check and the save.
  table->acceptInput(TRUE);
  Model::RuleField field;
  // Checking all rows before the transaction lets the message name the exact cell. Rows count from
  // 0 here and from 1 in the message.
  const FX::FXint refused = table->refusedRow(field);
  if (refused >= 0) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Kedvezmények beállítása"), "%s",
                           FX::FXStringFormat(translate("A(z) %d. sor „%s” mezője nem értelmezhető: „%s”. Egyik "
                                                        "kedvezmény sem került mentésre."),
                                              refused + 1, fieldName(field),
                                              table->getItemText(refused, field == Model::RuleField::VALUE
                                                                              ? AllowanceTable::VALUE
                                                                              : field == Model::RuleField::FROM
                                                                                    ? AllowanceTable::FROM
                                                                                    : AllowanceTable::TO)
                                                  .text())
                               .text());
    return 1;
  }
  TobrelDatabase* db = module->container->app->getDB();
  bool stored;
  {
    // The inner block ends the wait cursor, the statements and the transaction object before a
    // message can wait for the user. The persister is declared after the unit, so its statements
    // are destroyed first.
    FXExt::FXWaitCursor waiting(getApp());
    std::unique_ptr<DBTransaction> unit(db->tx(""));
    Model::AllowancePersister persister(db);
    // Each step runs only if the one before succeeded: nothing is written without a started unit,
    // and nothing is committed after a failed save.
    stored = unit->isStarted() && table->saveToDB(&persister) && unit->commit();
    // Rolls back only a unit that is still open; a failure may already have ended it.
    if (!stored && unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  }
  if (!stored) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Kedvezmények beállítása"), "%s",
                           translate("A kedvezmények mentése nem sikerült; semmi sem változott, az ablak nyitva marad "
                                     "a beírt adatokkal."));
    return 1;
  }
  close(TRUE);
  return 1;
}

}
}
}
}
