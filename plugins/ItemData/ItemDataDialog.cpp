/*
 * Edits the item data of one invoice line, working on the ItemDataList attached to it. Values kept
 * once per line go into a form, values kept per unit into a table with a column for each variable.
 * Table cells carry their entry as item data, which is how the dialog gets from a cell back to the
 * list. Row commands reach the table first, which changes its rows and informs the dialog, and the
 * dialog then changes the list; an edited quantity is passed on to the other entries of its row.
 */
#include "ItemDataDialog.h"

#include "InvoiceItem.h"
#include "ItemDataList.h"
#include "ItemDataTexts.h"
#include "Tobrel.h"

#include <libintl.h>

#include <algorithm>
#include <map>
#include <set>

namespace Korvane {
namespace Plugin {
namespace ItemData {

static_assert(UI::ItemDataTable::ID_ADD_ROW == 88 && UI::ItemDataTable::ID_DELETE_ROW == 89 &&
                  ItemDataDialog::ID_TABLE == 63,
              "the row commands and the table's message keep their numbers");

namespace UI {

FXDEFMAP(ItemDataTable) ItemDataTableMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, 0, ItemDataTable::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, ItemDataTable::ID_ADD_ROW, ItemDataTable::onAddRow),
  FXMAPFUNC(FX::SEL_COMMAND, ItemDataTable::ID_DELETE_ROW, ItemDataTable::onDeleteRow),
};

FXIMPLEMENT(ItemDataTable, FX::FXTable, ItemDataTableMap, ARRAYNUMBER(ItemDataTableMap))

ItemDataTable::ItemDataTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options,
                             FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop, FX::FXint padBottom)
    : FX::FXTable(parent, target, selector, options, 0, 0, 0, 0, padLeft, padRight, padTop, padBottom), popup(nullptr) {}

// The menu is a top-level shell and not a child window, so the table has to delete it, and for the
// same reason create it, by itself.
ItemDataTable::~ItemDataTable() { delete popup; }

void ItemDataTable::create() {
  FX::FXTable::create();
  if (popup) popup->create();
}

void ItemDataTable::layout() {
  // The heading's height was taken before its titles existed and cuts their descenders.
  FX::FXHeader* heading = getColumnHeader();
  // The height only ever grows, and is set before the base layout so that this pass already uses
  // it.
  if (heading->shown() && heading->getDefaultHeight() > getColumnHeaderHeight())
    setColumnHeaderHeight(heading->getDefaultHeight());
  FX::FXTable::layout();
}

// Takes ownership of the menu and deletes the one set before.
void ItemDataTable::setPopupMenu(FX::FXMenuPane* menu) {
  delete popup;
  popup = menu;
}

long ItemDataTable::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  if (!popup) return 0;
  // This handler takes the place of the table's own one for the right button, so it has to end the
  // mouse mode itself.
  mode = MOUSE_NONE;
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // The pointer moved while the button was down, which is a drag and not a request for the menu.
  if (event && event->moved) return 1;
  const FX::FXint x = event ? event->root_x : 0;
  const FX::FXint y = event ? event->root_y : 0;
  popup->popup(nullptr, x, y);
  getApp()->runModalWhileShown(popup);
  return 1;
}

long ItemDataTable::onAddRow(FX::FXObject*, FX::FXSelector, void*) {
  // The row must exist before the target is told, because the dialog fills the table's last row.
  insertRows(getNumRows(), 1);
  if (target) target->handle(this, FXSEL(FX::SEL_COMMAND, ID_ADD_ROW), this);
  return 1;
}

// Deletes the selected rows together with the current one; the set keeps a row that is both from
// being deleted twice.
long ItemDataTable::onDeleteRow(FX::FXObject*, FX::FXSelector, void*) {
  std::set<FX::FXint> rows;
  for (FX::FXint row = 0; row < getNumRows(); row++)
    if (isRowSelected(row)) rows.insert(row);
  if (getCurrentRow() >= 0 && getCurrentRow() < getNumRows()) rows.insert(getCurrentRow());
  // Going from the highest row down keeps the remaining indexes valid. With rows 1 and 3, removing
  // 1 first would make index 3 point at the former row 4.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // The target comes first, since it finds the entry through the row's cell, which removeRows
    // destroys. The row index itself travels in the data pointer.
    if (target) target->handle(this, FXSEL(FX::SEL_COMMAND, ID_DELETE_ROW), reinterpret_cast<void*>(FX::FXival(*row)));
    removeRows(*row, 1);
  }
  return 1;
}

}

FXDEFMAP(ItemDataDialog) ItemDataDialogMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, UI::ItemDataTable::ID_ADD_ROW, ItemDataDialog::onAddRow),
  FXMAPFUNC(FX::SEL_COMMAND, UI::ItemDataTable::ID_DELETE_ROW, ItemDataDialog::onDeleteRow),
  FXMAPFUNC(FX::SEL_REPLACED, ItemDataDialog::ID_TABLE, ItemDataDialog::onChange),
};

FXIMPLEMENT(ItemDataDialog, FX::FXDialogBox, ItemDataDialogMap, ARRAYNUMBER(ItemDataDialogMap))

ItemDataDialog::ItemDataDialog(FX::FXWindow* owner, InvoiceItem* line)
    : FX::FXDialogBox(owner, FX::FXString(), FX::DECOR_ALL, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      line(line),
      table(nullptr),
      list(nullptr) {
  setTitle(FX::FXStringFormat(gettext("%s egyéb tételadatai"), line ? line->name.text() : ""));
  setWidth(600);
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(frame, FX::LAYOUT_BOTTOM | FX::LAYOUT_FILL_X, 0, 0, 0,
                                                             0, 4, 4, 4, 4, 4, 4);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  FX::FXButton* ok = new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                                      FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK |
                                          FX::LAYOUT_RIGHT,
                                      0, 0, 0, 0, 20, 20, 2, 2);
  ok->setFocus();
  // Without a line or without a list the dialog shows just its title and the OK button.
  list = line ? dynamic_cast<ItemDataList*>(line->getMiscData(MISCDATA_NAME)) : nullptr;
  if (list) createContent(frame);
}

ItemDataDialog::~ItemDataDialog() {}

// A lineEntryCount of zero or more splits the list: that many entries at the front belong to the
// line, the rest to units. With a count of 2, three columns and 8 entries, entries 0 and 1 go into
// the form and 2 to 7 fill two table rows. A negative count puts all entries into the form and
// makes no table.
void ItemDataDialog::createContent(FX::FXComposite* parent) {
  const FX::FXint perLine = list->lineEntryCount < 0 ? list->no() : std::min(list->lineEntryCount, list->no());
  if (perLine > 0) {
    FX::FXMatrix* form = new FX::FXMatrix(parent, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4,
                                          4, 4);
    for (FX::FXint i = 0; i < perLine; i++) {
      ItemDataEntry* entry = (*list)[i];
      new FX::FXLabel(form, entry->name + ":", nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_RIGHT | FX::LAYOUT_CENTER_Y, 0, 0,
                      0, 0, 2, 2, 2, 2);
      entry->addWidget(form, targets);
    }
    // Not laid out yet: the dialog keeps the height its content asks for.
    setHeight(form->getHeight());
  }
  if (list->lineEntryCount < 0 || list->columnCount <= 0) return;

  setHeight(400);
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(
      parent, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  table = new UI::ItemDataTable(frame, this, ID_TABLE, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 2,
                                2, 2, 2);
  table->setRowHeaderWidth(0);
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXMenuPane* menu = new FX::FXMenuPane(table);
  new FX::FXMenuCommand(menu, gettext("&Új sor\tIns"), app->icon_add, table, UI::ItemDataTable::ID_ADD_ROW);
  new FX::FXMenuCommand(menu, gettext("&Törlés\tDel"), app->icon_delete, table, UI::ItemDataTable::ID_DELETE_ROW);
  table->setPopupMenu(menu);

  const int columns = list->columnCount;
  table->setTableSize(list->getRowNum(), columns);
  const ItemDataList* shape = list->templateList;
  // The template has the same split, so its unit variables start after its line entries: with 2 of
  // those, column 0 takes its title from template entry 2.
  const int firstUnit = shape && shape->lineEntryCount >= 0 ? shape->lineEntryCount : 0;
  for (int j = 0; j < columns; j++) {
    if (shape && firstUnit + j < shape->no()) table->setColumnText(j, (*shape)[firstUnit + j]->name);
    // Integer division, so three columns get 189 each.
    table->setColumnWidth(j, 568 / columns);
  }
  // Entries stand in the row of their row number and the column of their
  // variable, so a row missing a value keeps the others in place.
  std::map<int, int> tableRows;
  std::map<int, std::vector<bool>> taken;
  for (FX::FXint i = list->lineEntryCount; i < list->no(); i++) {
    ItemDataEntry* entry = (*list)[i];
    if (entry->del) continue;
    // A row number gets the next free table row when first met and keeps it afterwards: the
    // numbers 4, 7, 4 lead to table rows 0, 1, 0. Deleted entries are skipped before this, so they
    // use up no row.
    const int row = tableRows.emplace(entry->row, int(tableRows.size())).first->second;
    std::vector<bool>& used = taken.emplace(entry->row, std::vector<bool>(size_t(columns), false)).first->second;
    const int column = columnOf(entry->itemvariable, used);
    // An entry that finds no free column or lies beyond the table's rows is not shown.
    if (column < 0 || row >= table->getNumRows()) continue;
    used[size_t(column)] = true;
    table->setItem(row, column, entry->getTableItem());
  }
  // An empty list starts with one row. The command goes through the table, so that the row is
  // inserted before onAddRow fills it.
  if (list->getRowNum() == 0) table->handle(this, FXSEL(FX::SEL_COMMAND, UI::ItemDataTable::ID_ADD_ROW), nullptr);
}

// Looks first for a free column whose template variable matches, then for any free column, so that
// an entry whose variable the template lacks still gets a place; -1 means all are taken. With
// columns for variables 5, 6 and 5, a second entry of variable 5 in the same row lands in column
// 2, as column 0 is taken.
int ItemDataDialog::columnOf(int itemvariable, const std::vector<bool>& taken) const {
  const ItemDataList* shape = list->templateList;
  const int firstUnit = shape && shape->lineEntryCount >= 0 ? shape->lineEntryCount : 0;
  for (int c = 0; c < list->columnCount; c++)
    if (!taken[size_t(c)] && shape && firstUnit + c < shape->no() && (*shape)[firstUnit + c]->itemvariable == itemvariable)
      return c;
  for (int c = 0; c < list->columnCount; c++)
    if (!taken[size_t(c)]) return c;
  return -1;
}

long ItemDataDialog::onAddRow(FX::FXObject*, FX::FXSelector, void*) {
  if (!list) return 1;
  // Entries from this index on are the ones addRows appended.
  const FX::FXint before = list->no();
  list->addRows(1);
  if (list->no() > before) {
    ItemDataEntry* quantity = (*list)[before];
    // The first entry of a new row is treated as its quantity and proposes what is left of the
    // line: with a line quantity of 10 and a sum of 6, it starts at 4. A value it already has is
    // kept.
    if (quantity->getValue().empty()) quantity->value = (line->quantity - list->getSumQuantity()).toString();
  }
  const FX::FXint row = table->getNumRows() - 1;
  for (FX::FXint i = before; i < list->no() && i - before < table->getNumColumns(); i++)
    table->setItem(row, i - before, (*list)[i]->getTableItem());
  return 1;
}

// Table indexes and entry row numbers differ once numbers have gaps, so the number is read from
// the entry in column 0. The entries are marked in the list and not removed here.
long ItemDataDialog::onDeleteRow(FX::FXObject*, FX::FXSelector, void* row) {
  if (!list || !table) return 1;
  const FX::FXint at = FX::FXint(reinterpret_cast<FX::FXival>(row));
  FX::FXTableItem* cell = at >= 0 && at < table->getNumRows() ? table->getItem(at, 0) : nullptr;
  if (ItemDataEntry* entry = cell ? static_cast<ItemDataEntry*>(cell->getData()) : nullptr)
    list->markRowForDelete(entry->row);
  return 1;
}

// One message can cover a range of cells, so each is looked at and only those holding a quantity
// entry go on.
long ItemDataDialog::onChange(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXTableRange* range = static_cast<const FX::FXTableRange*>(data);
  if (!range || !table) return 1;
  for (FX::FXint row = range->fm.row; row <= range->to.row; row++) {
    for (FX::FXint column = range->fm.col; column <= range->to.col; column++) {
      FX::FXTableItem* cell = table->getItem(row, column);
      const ItemDataEntry* entry = cell ? static_cast<const ItemDataEntry*>(cell->getData()) : nullptr;
      if (entry && entry->type == ItemDataEntry::QUANTITY) triggerQtyChange(row, column);
    }
  }
  return 1;
}

// Hands the text now in the cell to the row's other entries. The quantity's own column is left
// out, and so are cells without an entry.
void ItemDataDialog::triggerQtyChange(int row, int column) {
  const FX::FXString quantity = table->getItemText(row, column);
  for (FX::FXint other = 0; other < table->getNumColumns(); other++) {
    if (other == column) continue;
    FX::FXTableItem* cell = table->getItem(row, other);
    if (ItemDataEntry* entry = cell ? static_cast<ItemDataEntry*>(cell->getData()) : nullptr)
      entry->onQuantityChanged(quantity);
  }
}

}
}
}
