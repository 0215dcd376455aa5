/*
 * Builds the invoice line table and keeps its rows in step with the invoice's lines. Row n shows
 * items[n], and since the two lists can differ in length, most methods check an index against the
 * item count, the row count or both. Text flows from a line to its cells through addItemRow and
 * calculate; a user's edit flows back through onChange, which wraps the current row in
 * TableRowCells and lets LineCellEdit apply it. Which cells accept input is decided by EditorRules
 * as a bit mask over the columns.
 */
#include "InvoiceDataWindow.h"

#include "ComboLoader.h"
#include "DBTableItem.h"
#include "EditorCalculation.h"
#include "EditorRules.h"
#include "FXTextInputDialog.h"
#include "Invoice.h"
#include "InvoiceItemMenuPlugin.h"
#include "InvoiceItemListTable.h"
#include "LineCellEdit.h"
#include "LookupTables.h"
#include "PSSItemLoader.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

namespace {

using Table = InvoiceItemListTable;

// One row of the line table as the cell edit sees it.
class TableRowCells : public LineCells {
public:
  // Keeps plain pointers and a fixed row number, so it is meant for one edit, as in onChange. Once
  // rows are inserted or deleted above it, it would point at another line.
  TableRowCells(InvoiceDataWindow* window, Table* table, int row) : window(window), table(table), row(row) {}

  FX::FXString text(int column) const override { return table->getItemText(row, column); }
  void setText(int column, const FX::FXString& text) override { table->setItemText(row, column, text); }
  // An empty string means that the name cell carries no database record, as with freely typed
  // text.
  FX::FXString chosenRecord() const override {
    const DBTableDataItem* record = tableRecord(table->getItem(row, Table::NAME));
    return record ? record->record : FX::FXString();
  }
  void selectId(int column, int id) override {
    FX::FXTableItem* cell = table->getItem(row, column);
    // The id can be set on a combo cell alone; the type check guards the cast. Other cells are
    // just repainted.
    if (cell && cell->isMemberOf(FXMETACLASS(DBComboTableItem)))
      static_cast<DBComboTableItem*>(cell)->setIdValue(FX::FXStringVal(id));
    table->updateItem(row, column);
  }
  int selectedId(int column) const override {
    const DBTableDataItem* record = tableRecord(table->getItem(row, column));
    // 0 stands for no record in the cell.
    return record ? FX::FXIntVal(record->value) : 0;
  }
  void setNote(const FX::FXString& comment) override {
    // The note goes to two places: the icon and tip on the name cell, and the table's help text.
    window->showItemComment(row, comment);
    table->setHelpText(comment);
  }
  void setNewItem(bool freeText) override { window->setNewItem(row, freeText); }

private:
  InvoiceDataWindow* window;
  Table* table;
  int row;
};

// Puts one entry per item-menu module into the line table's popup.
class ItemMenuEnumerator : public Plugin::PluginModuleEnumerator {
public:
  explicit ItemMenuEnumerator(FX::FXMenuPane* pane) : pane(pane) {}
  int enumerate(Plugin::PluginModule* module) override {
    // The cast relies on the caller limiting the enumeration to InvoiceItemMenuPlugin modules, as
    // buildItemTable does with the metaclass it passes.
    Plugin::InvoiceItemMenuPlugin* item = static_cast<Plugin::InvoiceItemMenuPlugin*>(module);
    // The pane becomes the parent and deletes the entry with itself, so the pointer is not kept.
    // The command goes to the plugin, not to the invoice window.
    new FX::FXMenuCommand(pane, item->label, item->icon, item, Plugin::InvoiceItemMenuPlugin::ID_MENU_ITEM,
                          FX::MENU_AUTOGRAY);
    return 1;
  }

private:
  FX::FXMenuPane* pane;
};

const FXuint leftCell = FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y;
const FXuint rightCell = FX::FXTableItem::RIGHT | FX::FXTableItem::CENTER_Y;

// Runs one of the lookup loaders, such as Measure::getMap, against a temporary ComboLoader and
// returns the choice text it collected.
FX::FXString choicesOf(TobrelDatabase* db, void (*load)(TobrelDatabase*, DataBaseValueLoader*)) {
  ComboLoader loader;
  load(db, &loader);
  return loader.choices;
}

}

// Creates the table and its popup but no columns or rows; setupItemTable and addInvoiceItems
// supply those and need itemTable to be set.
void InvoiceDataWindow::buildItemTable(FX::FXComposite* parent) {
  Tobrel* app = application();
  itemTable = new InvoiceItemListTable(this, invoice, parent, this, ID_ITEM_CHANGE,
                                       FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2,
                                       2, 2);
  itemTable->setVisibleRows(6);
  FX::FXMenuPane* popup = itemTable->getPopupMenu();
  new FX::FXMenuCommand(popup,
                        gettext("Tételek hozzáadása szállítólevelek alapján\t\tLeválogatja a vevőhöz tartozó "
                                "szállítóleveleket, és beilleszti azok sorait."),
                        nullptr, this, ID_ADD_DELIVERY_ITEMS, FX::MENU_AUTOGRAY);
  new FX::FXMenuCommand(popup,
                        gettext("Tételek hozzáadása előlegszámla alapján\t\tLeválogatja a vevőhöz tartozó "
                                "előlegszámlákat, és beilleszti azok sorait."),
                        nullptr, this, ID_ADD_ADVANCE_ITEMS, FX::MENU_AUTOGRAY);
  new FX::FXMenuCommand(popup, gettext("Megjegyzés a tételhez\t\tMegjegyzés hozzáadása a kiválasztott tételhez."),
                        app->icon_note, this, ID_ADD_ITEM_COMMENT, FX::MENU_AUTOGRAY);
  new FX::FXMenuCommand(popup, gettext("Kedvezmény megadása\t\tKedvezmény megadása a kiválasztott tételhez."),
                        app->icon_sale, this, ID_SET_ITEM_ALLOWANCE, FX::MENU_AUTOGRAY);
  // Menu entries appear in the order they are created, so plugin entries land between the
  // allowance entry and the price reset.
  ItemMenuEnumerator walk(popup);
  app->enumeratePluginModules(&walk, FXMETACLASS(Plugin::InvoiceItemMenuPlugin));
  new FX::FXMenuCommand(popup, gettext("Eredeti ár visszaállítása"), nullptr, this, ID_RESET_ITEM_PRICE);
  allowanceCheck = new FX::FXMenuCheck(popup, gettext("Kedvezmény engedélyezése"), this, ID_ENABLE_ALLOWANCE);
}

void InvoiceDataWindow::setupItemTable() {
  TobrelDatabase* db = database();
  TobrelSettings* settings = application()->settings;
  itemTable->setTableSize(0, Table::COLUMNS);
  // Listed in the order of the Table column constants and indexed by them. A new column needs a
  // title at the same position, or the loop below reads past the end of the array.
  const char* titles[] = {"Megnevezés", "Egységár",  "Mennyiség", "Mennyiségi egység", "VTSZ/SZJ",
                          "ÁFA-kulcs",  "Érték",     "ÁFA",       "Érték ÁFA-val"};
  for (int column = 0; column < Table::COLUMNS; column++) {
    itemTable->setColumnText(column, gettext(titles[column]));
    const bool left = column == Table::NAME || column == Table::VTSZ;
    itemTable->setColumnCellJustify(column, left ? leftCell : rightCell);
  }
  itemTable->setColumnWidth(Table::NAME, 200);
  // The longest title keeps room for itself once the columns are fitted to the table.
  FX::FXFont* headerFont = itemTable->getColumnHeader()->getFont();
  // Adds 20 pixels to the title's own width: a 130-pixel title asks for 150, and a column already
  // 160 wide is left alone.
  const FX::FXint unitWidth = headerFont->getTextWidth(itemTable->getColumnText(Table::UNIT)) + 20;
  if (unitWidth > itemTable->getColumnWidth(Table::UNIT)) itemTable->setColumnWidth(Table::UNIT, unitWidth);
  itemTable->setColumnLoader(Table::NAME, new PSSItemLoader(db, -1));
  // The minimum number of typed characters before a search depends on the catalogue size; missing
  // settings count as a catalogue of 0.
  itemTable->setColumnLoaderCharNum(Table::NAME,
                                    EditorRules::catalogueSearchMinimum(settings ? settings->catalogueCount : 0));
  for (int column : {int(Table::UNIT), int(Table::VTSZ), int(Table::VAT)}) itemTable->setColumnReadOnly(column, 1);
  itemTable->setColumnValues(Table::UNIT, choicesOf(db, &Measure::getMap), false);
  itemTable->setColumnValues(Table::VAT, choicesOf(db, &VATRate::getMap), false);
}

void InvoiceDataWindow::addInvoiceItems() {
  for (FX::FXint i = 0; i < invoice->items.no(); i++) addItemRow(invoice->items[i]);
}

// Appends a row for a line that is already in the invoice and returns its index. Amounts stay
// blank until calculate fills them in, so a caller has to recalculate afterwards.
int InvoiceDataWindow::addItemRow(InvoiceItem* line) {
  // Six of the COLUMNS entries are given; the remaining ones are default-constructed empty
  // strings.
  const FX::FXString cells[Table::COLUMNS] = {line->name, "", "", line->measurement, line->vtsz, line->getVATName(true)};
  // A line with an id above 0 is labelled with it, for example 42; others get a generated label
  // that starts with a minus sign.
  const FX::FXString label = line->getId() > 0 ? FX::FXStringVal(line->getId())
                                               : FX::FXStringFormat("-%d", FX::FXint(FX::fxrandom(randomSeed)));
  const int row = itemTable->appendRow(label, cells);
  if (line->getId() <= 0) line->setId(FX::FXIntVal(label));
  if (!line->itemComment.empty()) showItemComment(row, line->itemComment);
  return row;
}

// Shows or clears the note marker on the name cell: an empty comment removes the icon and blanks
// the tip. The invoice line itself is not changed here.
void InvoiceDataWindow::showItemComment(int row, const FX::FXString& comment) {
  FX::FXTableItem* cell = itemTable->getItem(row, Table::NAME);
  if (!cell) return;
  Tobrel* app = application();
  // FOX icons need their server-side resource before they can be drawn. Repeating create on an
  // existing one does no harm.
  if (!comment.empty()) app->icon_note->create();
  cell->setIcon(comment.empty() ? nullptr : app->icon_note);
  cell->setIconPosition(FX::FXTableItem::BEFORE);
  if (cell->isMemberOf(FXMETACLASS(DBTableItem))) static_cast<DBTableItem*>(cell)->setTip(comment);
  itemTable->updateItem(row, Table::NAME);
}

// Recalculates one line and copies the results into its row. The line must be calculated before
// the cells are read from it, and an index outside either list is ignored.
void InvoiceDataWindow::calculate(int row) {
  Tobrel* app = application();
  app->icon_sale->create();
  if (row < 0 || row >= invoice->items.no() || row >= itemTable->getNumRows()) return;
  InvoiceItem* line = invoice->items[row];
  line->calculate();
  using EditorCalculation::shownValue;
  // Unchanged cells are left alone: every recalculation shows every row.
  auto show = [this, row](int column, const FX::FXString& text) {
    if (itemTable->getItemText(row, column) != text) itemTable->setItemText(row, column, text);
  };
  show(Table::QUANTITY, shownValue(line->quantity));
  show(Table::PRICE, shownValue(line->itemPrice));
  show(Table::NET, shownValue(line->value));
  show(Table::VAT_VALUE, shownValue(line->vatValue));
  show(Table::GROSS, shownValue(line->grossValue));
  show(Table::VAT, line->getVATName(true));
  FX::FXTableItem* price = itemTable->getItem(row, Table::PRICE);
  if (!price) return;
  // The sale icon marks a price below the catalogue price on an open, non-incoming document: with
  // origPrice 1000, a price of 900 gets it and 1000 does not. Lines that keep the catalogue price
  // are exempt.
  const bool belowCatalogue = !invoice->isStatusClosed() && invoice->status != Invoice::OPEN_INCOMING &&
                              line->getPriceInOrigCurrency() < line->origPrice && !line->keepsCataloguePrice();
  FX::FXIcon* icon = belowCatalogue ? app->icon_sale : nullptr;
  // Comparing the icon pointers first avoids a repaint when the marker has not changed.
  if (price->getIcon() != icon) {
    price->setIcon(icon);
    price->setIconPosition(FX::FXTableItem::BEFORE);
    itemTable->updateItem(row, Table::PRICE);
  }
}

// Governs which cells can be edited, not which are visible. Bit n of the mask stands for column n,
// so a mask of 5 opens columns 0 and 2 and closes the others.
void InvoiceDataWindow::setItemVisibility(int row) {
  if (row < 0 || row >= invoice->items.no()) return;
  const InvoiceItem* line = invoice->items[row];
  const unsigned editable =
      EditorRules::editableColumns(invoice->status, invoice->baseInvoiceId, line->sourceType, line->itemType);
  for (int column = 0; column < Table::COLUMNS; column++)
    itemTable->setItemEditable(row, column, (editable & (1u << column)) != 0);
}

void InvoiceDataWindow::setItemsVisibility() {
  // On a closed document the cells keep whatever editable state they already have.
  if (invoice->isStatusClosed()) return;
  for (FX::FXint row = 0; row < invoice->items.no(); row++) setItemVisibility(row);
}

// Starts at UNIT, so the columns before it keep their state; the mask is read as in
// setItemVisibility.
void InvoiceDataWindow::setNewItem(int row, bool freeText) {
  const unsigned editable = EditorRules::newItemColumns(freeText);
  for (int column = Table::UNIT; column < Table::COLUMNS; column++)
    itemTable->setItemEditable(row, column, (editable & (1u << column)) != 0);
}

// Removes the table row and leaves the invoice alone, so the line has to be taken out separately.
// Being unsigned, an index of -1 turns into a huge number and fails the range check.
int InvoiceDataWindow::removeFromList(unsigned row) {
  if (row < unsigned(itemTable->getNumRows())) {
    // In FOX the second argument controls notification: FALSE selects the row without sending
    // messages; it does not deselect it.
    itemTable->selectRow(FX::FXint(row), FALSE);
    itemTable->deleteRow(row);
  }
  return 1;
}

// Rule 1 demands a current row that has an invoice line. Rule 2 accepts a row without one but
// needs a selection. A missing table gives -1, and the short-circuit then keeps case 2 from
// touching the null pointer.
bool InvoiceDataWindow::getItemCommentEnable() const {
  const FX::FXint current = itemTable ? itemTable->getCurrentRow() : -1;
  switch (EditorRules::itemCommentRule(invoice->status)) {
    case 1: return current >= 0 && current < invoice->items.no();
    case 2: return current >= 0 && itemTable->getSelStartRow() >= 0;
    default: return false;
  }
}

long InvoiceDataWindow::isAddItemCommentEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, getItemCommentEnable() ? ID_ENABLE : ID_DISABLE), nullptr);
  return 1;
}

long InvoiceDataWindow::onAddItemComment(FX::FXObject*, FX::FXSelector, void*) {
  // A row takes part if its name cell is selected or if it is the current row, so the command also
  // works without a selection.
  auto chosen = [this](int row) {
    return itemTable->isItemSelected(row, Table::NAME) || row == itemTable->getCurrentRow();
  };
  FX::FXString comment;
  // The dialog opens with the comment of the first chosen row. The text entered then replaces the
  // comments of all chosen rows, including those that had a different one.
  for (FX::FXint row = 0; row < itemTable->getNumRows() && row < invoice->items.no(); row++) {
    if (chosen(row)) {
      comment = invoice->items[row]->itemComment;
      break;
    }
  }
  if (!FX::FXTextInputDialog::getString(comment, this, gettext("Tételhez tartozó megjegyzés"),
                                        gettext("Kérem, adja meg a tételhez fűzendő megjegyzést:")))
    return 1;
  for (FX::FXint row = 0; row < itemTable->getNumRows(); row++) {
    if (!chosen(row)) continue;
    // A table row may not have an invoice line yet; its note is then shown in the cell but stored
    // nowhere in the invoice.
    if (row < invoice->items.no()) invoice->items[row]->itemComment = comment;
    showItemComment(row, comment);
  }
  return 1;
}

namespace {

// Stops at the shorter of the two lists, and a row counts when it is selected as a whole. One
// matching line is enough, so a mixed selection can satisfy several of the checks below.
bool selectionHolds(const InvoiceItemListTable* table, const Invoice* invoice, InvoiceItem::ITEM_SOURCE_TYPE source) {
  for (FX::FXint row = 0; row < table->getNumRows() && row < invoice->items.no(); row++)
    if (table->isRowSelected(row) && invoice->items[row]->sourceType == source) return true;
  return false;
}

}

bool InvoiceDataWindow::hasDeliverySelection() const {
  const int s = invoice->status;
  if (s != Invoice::OPEN_INVOICE && s != Invoice::OPEN_CORRECTION && s != Invoice::OPEN_INCOMING) return false;
  return selectionHolds(itemTable, invoice, InvoiceItem::SOURCE_DELIVERY);
}

bool InvoiceDataWindow::hasAdvanceSelection() const {
  const int s = invoice->status;
  // Unlike the delivery check, this one leaves out incoming invoices.
  if (s != Invoice::OPEN_INVOICE && s != Invoice::OPEN_CORRECTION) return false;
  return selectionHolds(itemTable, invoice, InvoiceItem::SOURCE_ADVANCE);
}

bool InvoiceDataWindow::hasNormalSelection() const {
  return selectionHolds(itemTable, invoice, InvoiceItem::SOURCE_ENTERED);
}

long InvoiceDataWindow::onChange(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint row = itemTable->getCurrentRow();
  // A closed document or a missing current row ends the handling before any line is touched.
  if (invoice->isStatusClosed() || row < 0) return 0;
  TobrelSettings* settings = application()->settings;
  LineCellEdit edit(invoice, database(), application()->entityHooks,
                    settings && settings->PrintItemDescription->getValue(), settings && settings->PrintProductNr->getValue());
  TableRowCells cells(this, itemTable, row);
  // The totals are refreshed when apply returns true; otherwise the other rows are not
  // recalculated from here.
  if (edit.apply(cells, row, itemTable->getCurrentColumn())) calculateAll();
  return 0;
}

}
