/*
 * Edits one stock-taking: a comment and a table of products with their machine and counted
 * quantities. setId loads the data and has to come before create, which uses the id for the title
 * and the rows. OK and Cancel check the counted cells and then call saveUnit, which stores
 * everything in one transaction and, for a final save, also carries the counts into the stock.
 * Once the stock-taking is finalised, the fields are locked and neither the fill commands nor the
 * closing buttons change anything.
 */
#include "InventoryCheckWindow.h"

#include "DBTable.h"
#include "DBTransaction.h"
#include "FXPrompt.h"
#include "FXWindowHeader.h"
#include "InventoryCheckData.h"
#include "InventoryContainer.h"
#include "InventoryItemPersister.h"
#include "InventoryTexts.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "FXWaitCursor.h"

#include <ctime>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace UI {

FXDEFMAP(InventoryCheckWindow) InventoryCheckWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, InventoryCheckWindow::ID_OK, InventoryCheckWindow::onOKClicked),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryCheckWindow::ID_CANCEL, InventoryCheckWindow::onCancelClicked),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryCheckWindow::ID_TABLE_NEWROW, InventoryCheckWindow::onMenuItemNotEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryCheckWindow::ID_TABLE_DELETEROW, InventoryCheckWindow::onMenuItemNotEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryCheckWindow::ID_INVENTORY_TO_X, InventoryCheckWindow::onInventoryToX),
  FXMAPFUNC(FX::SEL_COMMAND, InventoryCheckWindow::ID_INVENTORY_TO_X_IF_EMPTY, InventoryCheckWindow::onInventoryToXIfEmpty),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryCheckWindow::ID_INVENTORY_TO_X, InventoryCheckWindow::onMenuItemEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, InventoryCheckWindow::ID_INVENTORY_TO_X_IF_EMPTY, InventoryCheckWindow::onMenuItemEnabled),
};

FXIMPLEMENT(InventoryCheckWindow, KorvaneTDIWindow, InventoryCheckWindowMap, ARRAYNUMBER(InventoryCheckWindowMap))

namespace {

FX::FXString today() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return FX::FXStringFormat("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}

// FXIMPLEMENT needs a default constructor. commentTarget must be null here because the destructor
// deletes it.
InventoryCheckWindow::InventoryCheckWindow()
    : container(nullptr), id(-1), finalised(false), header(nullptr), commentTarget(nullptr), commentField(nullptr),
      table(nullptr) {}

InventoryCheckWindow::InventoryCheckWindow(TobrelWindow* mainWindow, InventoryContainer* container)
    : KorvaneTDIWindow(mainWindow, "InventoryCheckWindow", container->getIcon16()),
      container(container),
      id(-1),
      finalised(false),
      commentTarget(new FX::FXDataTarget(comment)) {
  header = new FXExt::FXWindowHeader(contentFrame, "", container->getIcon16());
  new FX::FXLabel(contentFrame, translate("Megjegyzés"));
  // The data target ties the field to the comment member in both directions, so saveData can use
  // the member without reading the field.
  commentField = new FX::FXTextField(contentFrame, 40, commentTarget, FX::FXDataTarget::ID_VALUE,
                                     FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X);
  table = new DBTable(contentFrame, this, ID_TABLE, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXMenuPane* popup = table->getPopupMenu();
  new FX::FXMenuCommand(popup, translate("Készletek átállítása..."), nullptr, this, ID_INVENTORY_TO_X);
  new FX::FXMenuCommand(popup, translate("Kitöltetlen &készletek átállítása..."), nullptr, this, ID_INVENTORY_TO_X_IF_EMPTY);
}

// The child widgets are deleted with their parent window, but a data target is no widget and
// belongs to this class.
InventoryCheckWindow::~InventoryCheckWindow() { delete commentTarget; }

TobrelDatabase* InventoryCheckWindow::database() const { return container->app->getDB(); }

void InventoryCheckWindow::setId(int newId) {
  id = newId;
  // For an id without a stored row the members keep their initial values, which gives an empty,
  // editable stock-taking dated today.
  Model::getInventoryCheckData(database(), id, comment, date, finalised);
  if (date.empty()) date = today();
  FX::FXString caption(translate("Leltár: (%d.) %s"));
  header->setText(FX::FXStringFormat(caption.text(), id, date.text()));
  table->setEditable(!finalised);
  commentField->setEditable(!finalised);
  if (finalised) okButton->hide();
}

void InventoryCheckWindow::create() {
  table->setTableSize(0, 4);
  const char* headings[] = {N_("Megnevezés"), N_("Gépi készlet"), N_("Valós készlet"), "t_product_1"};
  // Wide enough for the headings.
  const int widths[] = {200, 80, 80, 0};
  // The product column has width 0: it only carries the id with each row, and its heading is
  // therefore not translated. The other headings are marked with N_ and translated here.
  for (int column = 0; column < 4; column++) {
    table->setColumnText(column, column == COLUMN_PRODUCT ? headings[column] : translate(headings[column]));
    table->setColumnWidth(column, widths[column]);
  }
  table->setColumnCellJustify(COLUMN_NAME, FX::FXTableItem::LEFT);
  table->setColumnReadOnly(COLUMN_NAME, true);
  table->setColumnReadOnly(COLUMN_MACHINE, true);
  KorvaneTDIWindow::create();
  FX::FXString caption(translate("Leltározás: %d"));
  setTitle(FX::FXStringFormat(caption.text(), id));
  reload();
}

void InventoryCheckWindow::reload() {
  FXExt::FXWaitCursor waiting(getApp());
  // The loader belongs to the caller and is released after the rows have been read.
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  loadData(loader.get());
}

void InventoryCheckWindow::loadData(DataBaseValueLoader* loader) { Model::getInventoryCheckItems(database(), id, loader); }

// Takes the id as it is at the time of the call, and the caller owns the result.
DBTablePersister* InventoryCheckWindow::getPersister() { return new Model::InventoryItemPersister(database(), id); }

bool InventoryCheckWindow::saveData(bool final) {
  if (!Model::saveInventoryCheckData(database(), id, comment, date, final)) return false;
  // Must follow the saving of the main row: a new stock-taking gets its id there, and the
  // persister needs that id for the items.
  std::unique_ptr<DBTablePersister> persister(getPersister());
  return table->saveToDB(persister.get());
}

// Saves all or nothing. The id is remembered because a new stock-taking receives one during
// saveData; after a rollback no row has it, and keeping it would turn the next attempt into an
// update of nothing.
bool InventoryCheckWindow::saveUnit(bool final) {
  const int before = id;
  bool saved = false;
  {
    FXExt::FXWaitCursor waiting(getApp());
    std::unique_ptr<DBTransaction> unit(database()->tx(""));
    // The order counts: updateInventory reads the stored items, so they have to be written first,
    // and the commit comes last. The inner block ends the wait cursor and the transaction object
    // before the error prompt waits for the user.
    saved = unit->isStarted() && saveData(final) && (!final || Model::updateInventory(database(), id)) && unit->commit();
    if (!saved && unit->isStarted() && !unit->isRolledBack()) unit->rollback();
  }
  if (saved) return true;
  id = before;
  FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Leltár mentése"), "%s",
                         translate("A leltár adatait nem sikerült menteni, a módosítások megmaradtak."));
  return false;
}

// Stops at the first cell that cannot be stored, names it and moves the cursor there, so the user
// corrects one cell at a time.
bool InventoryCheckWindow::countsReadable() {
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    if (Model::isCountText(table->getItemText(row, COLUMN_COUNTED))) continue;
    FX::FXString text(translate("A(z) %s termék valós készlete nem szám: %s"));
    const FX::FXString product = table->getItemText(row, COLUMN_NAME);
    const FX::FXString count = table->getItemText(row, COLUMN_COUNTED);
    // Filled by hand: the product's name and the cell may hold anything.
    FX::FXint at = text.find("%s");
    if (at >= 0) text.replace(at, 2, product);
    // The search goes on behind the inserted name, so a "%s" within the name is not taken for the
    // second placeholder. With the first at 5 and a name of 4 bytes, it resumes at 9.
    at = at >= 0 ? text.find("%s", at + product.length()) : -1;
    if (at >= 0) text.replace(at, 2, count);
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Leltár mentése"), "%s", text.text());
    table->setCurrentItem(row, COLUMN_COUNTED);
    return false;
  }
  return true;
}

long InventoryCheckWindow::onOKClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (!finalised) {
    if (!countsReadable()) return 1;
    // With every cell filled, the stock-taking becomes final without a question. The first empty
    // cell asks once for the whole table: Yes still finalises, No saves it as pending, and any
    // other answer keeps the window open.
    bool final = true;
    for (FX::FXint row = 0; row < table->getNumRows(); row++) {
      // A copy is needed, as trim changes the string itself.
      FX::FXString counted = table->getItemText(row, COLUMN_COUNTED);
      if (!counted.trim().empty()) continue;
      const FX::FXuint answer = FXExt::FXPrompt::warning(
          this, FX::MBOX_YES_NO_CANCEL, translate("Leltár mentése"), "%s",
          translate("Vannak kitöltetlen tételek, kívánja mindezek ellenére véglegesíteni a leltár adatait?"));
      if (answer != FX::MBOX_CLICKED_YES && answer != FX::MBOX_CLICKED_NO) return 1;
      final = answer == FX::MBOX_CLICKED_YES;
      break;
    }
    if (!saveUnit(final)) return 1;
  }
  return KorvaneTDIWindow::onCmdOkClicked(sender, selector, data);
}

long InventoryCheckWindow::onCancelClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (!finalised) {
    const FX::FXuint answer =
        FXExt::FXPrompt::question(this, FX::MBOX_YES_NO_CANCEL, translate("Leltár mentése"), "%s",
                                  translate("Kívánja menteni a leltár módosításait a későbbi folytatás érdekében?"));
    if (answer != FX::MBOX_CLICKED_YES && answer != FX::MBOX_CLICKED_NO) return 1;
    // Saving from here leaves the stock-taking pending and the stock untouched. An unreadable
    // count or a failed save keeps the window open, so the input is not lost; No closes it without
    // saving.
    if (answer == FX::MBOX_CLICKED_YES && (!countsReadable() || !saveUnit(false))) return 1;
  }
  return KorvaneTDIWindow::onCmdCancelClicked(sender, selector, data);
}

long InventoryCheckWindow::onMenuItemNotEnabled(FX::FXObject*, FX::FXSelector, void*) { return -1; }

long InventoryCheckWindow::onMenuItemEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  // The menu command asks for its state through SEL_UPDATE and gets it back as an enable or
  // disable command.
  if (sender) sender->handle(this, FXSEL(FX::SEL_COMMAND, finalised ? FX::FXWindow::ID_DISABLE : FX::FXWindow::ID_ENABLE), nullptr);
  return 1;
}

// Writes one value into the counted cells of the selected rows, or only into the empty ones.
// Nothing is stored until the window is saved.
void InventoryCheckWindow::fillCounted(const char* caption, bool emptyOnly) {
  FX::FXdouble value = 0;
  // The limits allow zero and any larger finite double, but no negative stock.
  if (!FX::FXInputDialog::getReal(value, this, caption, translate("Kérem adja meg a készlet új értékét:"), nullptr, 0,
                                  1.797693134862315e308)) {
    return;
  }
  const FX::FXint first = table->getSelStartRow();
  const FX::FXint last = table->getSelEndRow();
  // Without a selection the table reports -1 for the rows, and nothing is filled.
  if (first < 0 || last < first) return;
  FXExt::FXWaitCursor waiting(getApp());
  // "%f" writes six decimals, so 12.5 appears as 12.500000 and smaller fractions are rounded away.
  const FX::FXString text = FX::FXStringFormat("%f", value);
  for (FX::FXint row = first; row <= last && row < table->getNumRows(); row++) {
    if (emptyOnly && !table->getItemText(row, COLUMN_COUNTED).empty()) continue;
    table->setItemText(row, COLUMN_COUNTED, text);
  }
}

long InventoryCheckWindow::onInventoryToX(FX::FXObject*, FX::FXSelector, void*) {
  if (!finalised) fillCounted(translate("Készlet átállítása"), false);
  return 1;
}

long InventoryCheckWindow::onInventoryToXIfEmpty(FX::FXObject*, FX::FXSelector, void*) {
  if (!finalised) fillCounted(translate("Készlet átállítása, ha a mező üres"), true);
  return 1;
}

}
}
}
}
