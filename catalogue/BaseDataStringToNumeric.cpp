/*
 * Runs a small table editor inside an MDI child window, with virtual methods supplying the
 * columns, the query and the way of saving. On activation onFocus() calls reload(), which rebuilds
 * the columns and then lets loadData() fill the rows. Menu updates and deletions both go through
 * isDeleteEnabled(), which judges the table's current row. OK and a Yes answer on cancelling both
 * end in saveAndClose(), which either finishes its transaction and closes or leaves the window
 * open.
 */
#include "BaseDataStringToNumeric.h"

#include "CatalogueEditorSupport.h"
#include "DBTable.h"
#include "DBTableItem.h"
#include "DBTransaction.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"

#include <libintl.h>

#include <memory>
#include <vector>

namespace Korvane {

// The DBTable::ID_DELETEROW entries catch the table's own command here, so this window decides
// about a deletion before any row goes. Derived classes inherit these entries through the FOX
// metaclass chain.
FXDEFMAP(BaseDataStringToNumeric) BaseDataStringToNumericMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, BaseDataStringToNumeric::ID_CANCEL, BaseDataStringToNumeric::onCmdButtonCancel),
  FXMAPFUNC(FX::SEL_COMMAND, BaseDataStringToNumeric::ID_OK, BaseDataStringToNumeric::onCmdButtonOk),
  FXMAPFUNC(FX::SEL_SELECTED, 0, BaseDataStringToNumeric::onFocus),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, BaseDataStringToNumeric::onUpdDeleteRow),
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, BaseDataStringToNumeric::onDeleteRow),
};

FXIMPLEMENT(BaseDataStringToNumeric, FXExt::FXTDIChild, BaseDataStringToNumericMap,
            ARRAYNUMBER(BaseDataStringToNumericMap))

static_assert(int(BaseDataStringToNumeric::ID_LAST) < int(DBTable::ID_NEWROW),
              "the editor's ids stay clear of the table's forwarded commands");

namespace {

bool isMenuCommand(FX::FXObject* sender) {
  return sender && sender->isMemberOf(FXMETACLASS(FX::FXMenuCommand));
}

// FOX packs right-aligned children from the right edge in creation order, so OK stands at the far
// right and the cancel button to its left.
const FXuint buttonOptions = FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT;

void emptyCells(FX::FXWindow* owner) {
  FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext("Üres mezők"), "%s",
                         gettext("A táblázat néhány cellája nincs kitöltve, így az adatok nem menthetőek el!"));
}

}

// FOX's FXIMPLEMENT needs a default constructor to create objects by metaclass. The widget
// pointers stay null on this path.
BaseDataStringToNumeric::BaseDataStringToNumeric() {}

// The title is left empty and the table without columns because virtual calls made here would not
// reach the derived class. create() supplies both.
BaseDataStringToNumeric::BaseDataStringToNumeric(TobrelWindow* mainWindow)
    : FXExt::FXTDIChild(mainWindow->mdiClient, FX::FXString(), FX::FXString(), nullptr, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow) {
  outerFrame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FX::FXVerticalFrame* box = new FX::FXVerticalFrame(outerFrame, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                     0, 0, 0, 0, 0, 0, 0, 0);
  table = new DBTable(box, this, ID_TABLE, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0,
                      2, 2, 2, 2);
  new FX::FXHorizontalSeparator(outerFrame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  buttonRow = new FX::FXHorizontalFrame(outerFrame, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4);
  okButton = new FX::FXButton(buttonRow, gettext("&OK"), nullptr, this, ID_OK,
                              buttonOptions | FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL, 0, 0, 0, 0, 20, 20, 2, 2);
  cancelButton =
      new FX::FXButton(buttonRow, gettext("&Mégsem"), nullptr, this, ID_CANCEL, buttonOptions, 0, 0, 0, 0, 20, 20, 2, 2);
  static_cast<Tobrel*>(getApp())->applyWindowSettings(this);
}

TobrelDatabase* BaseDataStringToNumeric::database() const {
  return static_cast<Tobrel*>(getApp())->getDB();
}

// Runs after construction, so setColumnTexts() and getName() resolve to the derived editor's
// versions.
void BaseDataStringToNumeric::create() {
  setColumnTexts();
  FXExt::FXTDIChild::create();
  setTitle(getName());
}

void BaseDataStringToNumeric::loadData(DataBaseValueLoader*) {}

// With no persister, OK closes the window without saving.
DBTablePersister* BaseDataStringToNumeric::getPersister() {
  return nullptr;
}

FX::FXString BaseDataStringToNumeric::getName() {
  return gettext("Névtelen");
}

void BaseDataStringToNumeric::setColumnTexts() {
  table->setTableSize(0, 2);
  table->setColumnText(0, gettext("Megnevezés"));
  table->setColumnText(1, gettext("Érték"));
}

// The order matters: the columns must exist before the loader fills them, and emptying the table
// first keeps rows of an earlier load from showing twice.
void BaseDataStringToNumeric::reload() {
  setColumnTexts();
  // Rows deleted before the reload show again and stay.
  table->forgetDeletedIds();
  table->fitColumnsToCanvas();
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  loadData(loader.get());
}

long BaseDataStringToNumeric::onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FXExt::FXTDIChild::onSelected(sender, selector, data);
  reload();
  return 1;
}

// Answers for the current row only, so callers must make the row in question current first. A
// count of "0" or an empty one allows deletion, while "3" refuses it. Without a current row or a
// count cell the answer is -1.
long BaseDataStringToNumeric::usageRule(FX::FXObject* sender) {
  const FX::FXint row = table->getCurrentRow();
  FX::FXTableItem* count = row >= 0 && countColumn >= 0 && countColumn < table->getNumColumns()
                               ? table->getItem(row, countColumn)
                               : nullptr;
  if (!count) return -1;
  if (count->getText() == "0" || count->getText().empty()) {
    if (isMenuCommand(sender)) sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_ENABLE), nullptr);
    return 1;
  }
  if (isMenuCommand(sender)) sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_DISABLE), nullptr);
  return -1;
}

// A negative countColumn means that no usage is tracked, so every row may be deleted.
long BaseDataStringToNumeric::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  if (countColumn >= 0) return usageRule(sender);
  if (isMenuCommand(sender)) sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_ENABLE), nullptr);
  return 1;
}

long BaseDataStringToNumeric::onUpdDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return isDeleteEnabled(sender, selector, data);
}

long BaseDataStringToNumeric::onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXint column = table->getSelStartColumn() < 0 ? 0 : table->getSelStartColumn();
  // A row in use stays.
  table->deleteSelectedRows([&](FX::FXint row) {
    table->setCurrentItem(row, column, FALSE);
    return isDeleteEnabled(sender, selector, data) > 0;
  });
  return 1;
}

bool BaseDataStringToNumeric::saveAllowed() {
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    for (FX::FXint column = 0; column < table->getNumColumns(); column++) {
      // Hidden columns have width 0 and are skipped, or an empty usage count would block saving.
      if (table->getColumnWidth(column) <= 0) continue;
      FX::FXTableItem* cell = table->getItem(row, column);
      if (cell && cell->isMemberOf(FXMETACLASS(DBCheckBoxTableItem))) continue;
      if (!cell || cell->getText().empty()) return false;
    }
  }
  return true;
}

void BaseDataStringToNumeric::saveAndClose() {
  std::unique_ptr<DBTablePersister> persister(getPersister());
  if (!persister) {
    close(TRUE);
    return;
  }
  if (!saveAllowed()) {
    emptyCells(this);
    return;
  }
  table->acceptInput(TRUE);
  std::unique_ptr<DBTransaction> unit(database()->tx(""));
  // The short circuit keeps the order: nothing is saved without a started transaction, and nothing
  // is committed after a failed save.
  if (!unit->isStarted() || !table->saveToDB(persister.get()) || !unit->commit()) {
    // Rolls back only a transaction that is still open, so one that never started or has already
    // ended is left alone.
    if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
    reportFailedSave(this);
    return;
  }
  close(TRUE);
}

long BaseDataStringToNumeric::onCmdButtonOk(FX::FXObject*, FX::FXSelector, void*) {
  saveAndClose();
  return 1;
}

long BaseDataStringToNumeric::onCmdButtonCancel(FX::FXObject*, FX::FXSelector, void*) {
  // An edit still open in a cell is taken over first, so that changed() can see it.
  table->acceptInput(TRUE);
  if (!table->changed()) {
    close(TRUE);
    return 1;
  }
  const FX::FXuint answer = FXExt::FXPrompt::question(this, FX::MBOX_YES_NO_CANCEL, getName().text(), "%s",
                                                      gettext("Megváltoztak az adatok!\nElmentsük?"));
  // Yes goes through the same checks as OK and may leave the window open. Cancel matches neither
  // branch, so the window stays with its edits.
  if (answer == FX::MBOX_CLICKED_YES)
    saveAndClose();
  else if (answer == FX::MBOX_CLICKED_NO)
    close(TRUE);
  return 1;
}

}
