/*
 * Shows query rows as an editable table and writes the edits back through a persister. A loader
 * turns column 0 into the row's label, hidden at width 0, and the following columns into cells
 * whose kind follows the per-column settings, so these have to be made before loading. Cells
 * remember the loaded text, which changed and saveToDB compare with the present state. A label
 * starting with "-" marks a row not yet stored, while the ids of deleted stored rows are collected
 * for saveToDB. The target can refuse adding or deleting by answering -1.
 */
#include "DBTable.h"

#include "DBTableItem.h"
#include "FXPrompt.h"
#include "FXSmartListLoader.h"
#include "Tobrel.h"

#include <cstdlib>
#include <fxkeys.h>
#include <libintl.h>
#include <malloc.h>
#include <set>

namespace Korvane {

// State of the generator behind the labels of new rows; onAddRow advances it with each row.
FX::FXuint randomSeed = 0;

FXDEFMAP(DBTable) DBTableMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, 0, DBTable::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_NEWROW, DBTable::onAddRow),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_NEWROW, DBTable::isNewEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, DBTable::ID_DELETEROW, DBTable::onDeleteRow),
  FXMAPFUNC(FX::SEL_UPDATE, DBTable::ID_DELETEROW, DBTable::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_KEYPRESS, 0, DBTable::onKeyRelease),
  FXMAPFUNC(FX::SEL_CONFIGURE, 0, DBTable::onResize),
  FXMAPFUNC(FX::SEL_QUERY_TIP, 0, DBTable::onQueryTip),
};

FXIMPLEMENT(DBTable, FX::FXTable, DBTableMap, ARRAYNUMBER(DBTableMap))

static_assert(int(DBTable::ID_NEWROW) > int(FX::FXTable::ID_LAST), "the table's own ids follow the toolkit table's");

namespace {

template <class Value>
Value lookUp(const std::map<int, Value>& map, int column) {
  // A column without a setting yields the default value: a null loader or choice list,
  // justification 0, or read-only off. Using find rather than [] keeps the lookup from adding
  // entries.
  auto found = map.find(column);
  return found == map.end() ? Value() : found->second;
}

int labelId(const FX::FXString& label) {
  // Parses the decimal id at the start of the label, "42" giving 42; a label without a leading
  // number gives 0.
  return int(strtol(label.text(), nullptr, 10));
}

bool isNewRow(const FX::FXString& label) {
  return !label.empty() && label[0] == '-';
}

// A date cell shows what was loaded with dots, and its text may be either
// form: the dates it shows compare.
bool isDate(const FX::FXTableItem* cell) {
  return cell && cell->isMemberOf(FXMETACLASS(DBDateTableItem));
}

bool dateChanged(const FX::FXTableItem* cell, const DBTableDataItem& record) {
  return DBDateTableItem::shownDate(record.loaded) != DBDateTableItem::shownDate(cell->getText());
}

}

DBTablePersister::~DBTablePersister() {}

// These base answers report success without storing anything, so saveToDB carries on as if the row
// had been handled.
bool DBTablePersister::updateItem(int, ValueMap) {
  return true;
}

bool DBTablePersister::deleteItem(int) {
  return true;
}

bool DBTablePersister::insertItem(ValueMap) {
  return true;
}

// An empty name makes saveToDB leave the column out of the values of an update.
FX::FXString DBTablePersister::getColName(int) {
  return FX::FXString();
}

DBTable::DBTableLoader::DBTableLoader(DBTable* table) : table(table) {}

int DBTable::DBTableLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 0) {
    // Column 0 has to come first in each row: it appends the row that the following cells go into,
    // since loadCell writes to the last row.
    table->appendRow(value ? value : "");
  } else if (column > 0 && table->getNumRows() > 0 && column - 1 < table->getNumColumns()) {
    // Query column 1 lands in table column 0, because the id takes no table column. Cells beyond
    // the last table column are dropped.
    table->loadCell(column - 1, value);
  }
  return 0;
}

DBTable::DBTable() : popup(nullptr), valuesAreIds(false) {}

DBTable::DBTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options,
                 FX::FXint x, FX::FXint y, FX::FXint width, FX::FXint height, FX::FXint padLeft, FX::FXint padRight,
                 FX::FXint padTop, FX::FXint padBottom)
    : FX::FXTable(parent, target, selector, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      valuesAreIds(false) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  popup = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(popup, gettext("&Új sor\tINS\tÚj sor létrehozás."), app->icon_add, this, ID_NEWROW,
                        FX::MENU_AUTOGRAY);
  new FX::FXMenuCommand(popup, gettext("&Törlés\tDEL\tA sor törlése"), app->icon_delete, this, ID_DELETEROW,
                        FX::MENU_AUTOGRAY);
}

DBTable::~DBTable() {
  delete popup;
  // One loader may serve several columns; the set makes sure it is deleted only once. The table
  // owns the loaders given to setColumnLoader.
  std::set<FXExt::FXSmartListLoader*> loaders;
  for (const auto& entry : columnLoaders) loaders.insert(entry.second);
  for (FXExt::FXSmartListLoader* loader : loaders) delete loader;
}

void DBTable::create() {
  setRowHeaderMode(FX::LAYOUT_FIX_WIDTH);
  // The row header holds the database ids, which saving and deleting read back; at width 0 it
  // stays in use but out of sight.
  setRowHeaderWidth(0);
  FX::FXTable::create();
  if (popup) popup->create();
}

void DBTable::layout() {
  // The heading's height was taken before its titles existed and cuts their descenders.
  FX::FXHeader* heading = getColumnHeader();
  if (heading->shown() && heading->getDefaultHeight() > getColumnHeaderHeight())
    setColumnHeaderHeight(heading->getDefaultHeight());
  FX::FXTable::layout();
}

void DBTable::setColumnValues(int column, FX::FXString values, bool ids) {
  // Empty values take the choice list away, and cells loaded later fall back to the column's
  // loader or type.
  if (values.empty()) columnChoices.erase(column);
  else columnChoices[column] = ComboChoices::parse(values);
  // One flag serves the whole table, so the last call decides for all choice columns whether their
  // values are ids.
  valuesAreIds = ids;
}

void DBTable::setColumnType(int column, COLUMN_TYPES type) {
  columnTypes[column] = type;
}

void DBTable::setColumnLoader(int column, FXExt::FXSmartListLoader* loader) {
  columnLoaders[column] = loader;
}

void DBTable::setColumnLoaderCharNum(int column, int length) {
  columnSearchLength[column] = length;
}

void DBTable::setColumnCellJustify(int column, FX::FXuint justify) {
  columnJustify[column] = justify;
}

void DBTable::setColumnReadOnly(int column, FX::FXuchar readOnly) {
  columnReadOnly[column] = readOnly;
}

void DBTable::setContentColumnJustify(int column, FX::FXuint justify) {
  if (column < 0 || column >= getNumColumns()) return;
  // Changes only the cells that exist now; rows loaded later take the justification from
  // setColumnCellJustify.
  for (FX::FXint row = 0; row < getNumRows(); row++)
    if (FX::FXTableItem* cell = getItem(row, column)) cell->setJustify(justify);
  update();
}

void DBTable::disablePopupMenu() {
  delete popup;
  popup = nullptr;
}

void DBTable::replacePopupMenu(FX::FXMenuPane* menu) {
  delete popup;
  popup = menu;
  // Before the table itself is created the menu is left alone, as create() will create it along
  // with the table.
  if (popup && id()) popup->create();
}

DataBaseValueLoader* DBTable::getLoader() {
  return new DBTableLoader(this);
}

void DBTable::appendRow(const FX::FXString& label) {
  // The toolkit's insertRows copies every cell for each row, which makes a
  // query of many rows quadratic; the cells grow by doubling instead.
  const size_t used = size_t(nrows) * size_t(ncols);
  // With 3 columns and 4 rows, used is 12 and needed 16; if the block holds fewer than 16 pointers
  // it grows to 32. The extra one keeps the request above zero for a table without columns.
  const size_t needed = used + size_t(ncols) + 1;
  if (malloc_usable_size(cells) < needed * sizeof(FX::FXTableItem*)) FXRESIZE(&cells, FX::FXTableItem*, 2 * needed);
  // The new slots hold leftover memory until they are cleared, and setItem and getItem would take
  // that for cells.
  for (FX::FXint column = 0; column < ncols; column++) cells[used + size_t(column)] = nullptr;
  rowHeader->insertItem(nrows, label, nullptr, defRowHeight, nullptr, FALSE);
  // As the toolkit does: the first row of an empty table becomes current.
  if (nrows == 0 && current.row < 0) current.row = 0;
  // Raised only now: until here nrows is the index of the new row, for the header item as well as
  // for the cells.
  nrows++;
  recalc();
}

void DBTable::loadCell(int column, const char* value) {
  const FX::FXString text = value ? value : "";
  // The first match decides the kind of cell: a choice list, then a search loader, then the column
  // type. A column with choices is therefore a combo whatever its type says.
  const bool editable = !lookUp(columnReadOnly, column);
  const COLUMN_TYPES type = lookUp(columnTypes, column);
  const std::shared_ptr<const ComboChoices> choices = lookUp(columnChoices, column);
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXTableItem* cell;
  if (choices) {
    // The data item keeps the text as loaded, the reference against which changed() and saveToDB
    // detect an edit.
    DBComboTableItem* combo = new DBComboTableItem(choices, nullptr, new DBTableDataItem(text));
    if (valuesAreIds)
      combo->setIdValue(text);
    else
      combo->setText(text);
    combo->setEdit(editable);
    cell = combo;
  } else if (FXExt::FXSmartListLoader* loader = lookUp(columnLoaders, column)) {
    DBSmartComboTableItem* search =
        new DBSmartComboTableItem(text, loader, lookUp(columnSearchLength, column), nullptr, new DBTableDataItem(text));
    search->setText(text);
    search->setEdit(editable);
    cell = search;
  } else if (type == CHECKBOX || type == CHOICE) {
    // Null becomes "0", a text starting with "0" stays as it is, and a text such as "t" becomes
    // "1".
    const FX::FXString flag = !value ? FX::FXString("0") : text[0] == '0' ? text : FX::FXString("1");
    if (type == CHECKBOX) {
      DBCheckBoxTableItem* box = new DBCheckBoxTableItem(flag, app->icon_checked, app->icon_unchecked);
      box->setEdit(editable);
      cell = box;
    } else {
      DBChoiceTableItem* choice = new DBChoiceTableItem(flag, app->icon_checked, app->icon_unchecked);
      choice->setEdit(editable);
      cell = choice;
    }
  } else if (type == DATE) {
    DBDateTableItem* date = new DBDateTableItem(text, nullptr, new DBTableDataItem(text));
    date->setEdit(editable);
    cell = date;
  } else {
    DBTableItem* plain = new DBTableItem(text, nullptr, new DBTableDataItem(text));
    plain->setEdit(editable);
    cell = plain;
  }
  // Justification 0 counts as not set and leaves the cell its own alignment.
  if (const FX::FXuint justify = lookUp(columnJustify, column)) cell->setJustify(justify);
  // Goes into the last row without notifying the target, so loading does not look like an edit.
  setItem(getNumRows() - 1, column, cell, FALSE);
}

FX::FXString DBTable::getItemToSave(int row, int column) {
  FX::FXTableItem* cell = getItem(row, column);
  const DBTableDataItem* record = tableRecord(cell);
  const COLUMN_TYPES type = lookUp(columnTypes, column);
  // These cells show something other than what is stored, such as a name for an id or an icon for
  // a flag, so the value comes from their record and not from their text.
  if ((valuesAreIds && columnChoices.count(column)) || type == CHECKBOX || type == CHOICE)
    return record ? record->value : FX::FXString();
  return cell ? cell->getText() : FX::FXString();
}

bool DBTable::changed() {
  for (FX::FXint row = 0; row < getNumRows(); row++) {
    for (FX::FXint column = 0; column < getNumColumns(); column++) {
      FX::FXTableItem* cell = getItem(row, column);
      const DBTableDataItem* record = tableRecord(cell);
      if (!record) continue;
      if (isDate(cell)) {
        // Dates are compared in their shown form, so a loaded date that is merely written
        // differently does not count as an edit.
        if (dateChanged(cell, *record)) return true;
        continue;
      }
      // A text cell keeps no value of its own: its text alone tells.
      const bool plainText = cell->getMetaClass() == FXMETACLASS(DBTableItem);
      // A combo loaded with the id "3" may show "Apple": text and loaded value differ, but as long
      // as its value is still "3" the cell is unchanged.
      if (record->loaded != cell->getText() && (plainText || record->loaded != record->value)) return true;
    }
  }
  // Removed rows have no cells left to compare, so the collected ids stand for them.
  return !deletedIds.empty();
}

// Removes the selected rows after a question, in two passes: the first picks rows and collects
// ids, the second removes. The predicate thus sees row numbers that have not shifted yet; without
// one, every selected row goes.
void DBTable::deleteSelectedRows(const std::function<bool(FX::FXint row)>& deletable) {
  const FX::FXint first = getSelStartRow();
  const FX::FXint last = getSelEndRow();
  if (first < 0 || last < first) return;
  if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Törlés a táblázatból"), "%s",
                                gettext("Biztos, hogy törli a kijelölt sorokat?")) != FX::MBOX_CLICKED_YES)
    return;
  std::vector<FX::FXint> removed;
  for (FX::FXint row = first; row <= last && row < getNumRows(); row++) {
    if (deletable && !deletable(row)) continue;
    const FX::FXString label = getRowText(row);
    // A row that was never stored has no database id, so it vanishes without the persister being
    // told.
    if (!isNewRow(label)) deletedIds.push_back(labelId(label));
    removed.push_back(row);
  }
  // An open editor belongs to a cell that may be about to go, so the input is dropped first.
  if (editor) cancelInput();
  // Each removal moves the later rows up by one: for rows 2, 3 and 5 the calls remove 2, 2 and 3.
  for (size_t i = 0; i < removed.size(); i++) removeRows(removed[i] - FX::FXint(i), 1, FALSE);
}

// Passes on the deletions first, then inserts and updates in row order. The first refusal ends it
// with false; calls made before that are not taken back here.
bool DBTable::saveToDB(DBTablePersister* persister) {
  if (!persister) return false;
  for (int id : deletedIds)
    if (!persister->deleteItem(id)) return false;
  for (FX::FXint row = 0; row < getNumRows(); row++) {
    const FX::FXString label = getRowText(row);
    ValueMap values;
    if (isNewRow(label)) {
      for (FX::FXint column = 0; column < getNumColumns(); column++)
        values[persister->getColName(column + 1)] = getItemToSave(row, column);
      if (!persister->insertItem(values)) return false;
      continue;
    }
    bool rowChanged = false;
    for (FX::FXint column = 0; column < getNumColumns(); column++) {
      const FX::FXTableItem* cell = getItem(row, column);
      const DBTableDataItem* record = tableRecord(cell);
      if (!record) continue;
      const FX::FXString saved = getItemToSave(row, column);
      const FX::FXString name = persister->getColName(column + 1);
      // An update carries every named column that has a record, not only the edited ones; one
      // edited cell is enough to send the row.
      if (!name.empty()) values[name] = saved;
      if (isDate(cell) ? dateChanged(cell, *record) : record->loaded != saved) rowChanged = true;
    }
    if (rowChanged && !persister->updateItem(labelId(label), values)) return false;
  }
  return true;
}

// Scales the column widths in proportion to the room beside the scroll bar, then corrects the
// rounding so that they add up to one pixel less than that room. Three columns of 100 in a room of
// 500 become 166 each, 498 together; extra is 1, and the first becomes 167.
void DBTable::fitColumnsToCanvas() {
  const FX::FXint columns = getNumColumns();
  long sum = 0;
  for (FX::FXint column = 0; column < columns; column++) sum += getColumnWidth(column);
  FX::FXint available = getWidth();
  if (verticalScrollBar() && verticalScrollBar()->shown()) available -= verticalScrollBar()->getWidth();
  // Also keeps the division below from dividing by zero when all columns are hidden.
  if (sum <= 0 || available <= 0 || sum == available) return;
  long total = 0;
  for (FX::FXint column = columns - 1; column >= 0; column--) {
    const FX::FXint width = getColumnWidth(column);
    FX::FXint fitted = FX::FXint(long(width) * available / sum);
    // Keeps a visible column from shrinking out of sight, while a column of width 0 stays hidden.
    if (width > 0 && fitted < 5) fitted = 5;
    setColumnWidth(column, fitted);
    total += fitted;
  }
  if (total == 0) return;
  const FX::FXint extra = FX::FXint(available - total - 1);
  if (total < available) {
    for (FX::FXint column = 0; column < columns; column++) {
      if (getColumnWidth(column) > 0) {
        setColumnWidth(column, getColumnWidth(column) + extra);
        break;
      }
    }
  } else {
    // Here extra is negative, so the last visible column gives up the surplus: 100 and 200 in a
    // room of 600 become 200 and 400, then 399.
    for (FX::FXint column = columns - 1; column >= 0; column--) {
      if (getColumnWidth(column) > 0) {
        setColumnWidth(column, getColumnWidth(column) + extra);
        break;
      }
    }
  }
}

void DBTable::loadFromDB() {}

long DBTable::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  if (!popup) return 1;
  // Ends any mouse action the table was in the middle of, since the menu takes over the mouse.
  mode = MOUSE_NONE;
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // A release after dragging opens no menu. The type is checked too, because the Menu key also
  // leads here, with a key event.
  if (event && event->type == FX::SEL_RIGHTBUTTONRELEASE && event->moved) return 1;
  FX::FXint x, y;
  FX::FXuint buttons;
  getRoot()->getCursorPosition(x, y, buttons);
  popup->popup(nullptr, x, y);
  getApp()->runModalWhileShown(popup);
  return 1;
}

long DBTable::onAddRow(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint row = getNumRows();
  const FX::FXint columns = getNumColumns();
  DataBaseValueLoader* loader = getLoader();
  // The leading "-" is what isNewRow looks for. A large random number may turn negative in the
  // cast and give "--5", which still counts as new.
  const FX::FXString label = FX::FXStringFormat("-%d", FX::FXint(FX::fxrandom(randomSeed)));
  loader->processValue(0, "", label.text());
  // Null values build the same kinds of cells as a query would, empty or with the flag "0", so a
  // new row needs no code of its own.
  for (FX::FXint column = 1; column <= columns; column++) loader->processValue(column, "", nullptr);
  delete loader;
  if (columns == 0 || getNumRows() <= row) return row;
  FX::FXint editing = 0;
  for (FX::FXint column = 0; column < columns; column++) {
    // Editing starts in the first visible column, as an editor in a column of width 0 could not be
    // seen.
    if (getColumnWidth(column) > 0) {
      editing = column;
      break;
    }
  }
  handle(this, FXSEL(FX::SEL_COMMAND, ID_MOVE_HOME), nullptr);
  handle(this, FXSEL(FX::SEL_COMMAND, ID_MOVE_BOTTOM), nullptr);
  setCurrentItem(row, editing, FALSE);
  startInput(row, editing);
  return row;
}

long DBTable::onDeleteRow(FX::FXObject* sender, FX::FXSelector, void* data) {
  // With a target the table removes nothing itself and leaves the deletion to it; -1 is its
  // refusal.
  if (target) return target->handle(sender, FXSEL(FX::SEL_COMMAND, ID_DELETEROW), data) == -1 ? 0 : 1;
  deleteSelectedRows();
  return 0;
}

long DBTable::isNewEnabled(FX::FXObject* sender, FX::FXSelector, void* data) {
  // Returning 0 leaves the update unanswered, which greys the menu entry because it was made with
  // MENU_AUTOGRAY.
  if (target && target->handle(sender, FXSEL(FX::SEL_UPDATE, ID_NEWROW), data) == -1) return 0;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_ENABLE), nullptr);
  return 1;
}

long DBTable::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void* data) {
  if (getCurrentRow() >= 0 && target && target->handle(sender, FXSEL(FX::SEL_UPDATE, ID_DELETEROW), data) != -1) {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_ENABLE), nullptr);
    return 1;
  }
  return 0;
}

// The map binds this to SEL_KEYPRESS, so it runs when a key goes down, and what it does not finish
// goes on to the toolkit's onKeyPress.
long DBTable::onKeyRelease(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  if (event->code == KEY_Tab) {
    if (getNumColumns() > 0 && getCurrentColumn() == getNumColumns() - 1) {
      // Tab in the last cell is left unhandled, so it does not wrap round inside the table.
      if (getCurrentRow() >= getNumRows() - 1) return 0;
      handle(this, FXSEL(FX::SEL_COMMAND, ID_MOVE_HOME), nullptr);
      handle(this, FXSEL(FX::SEL_COMMAND, ID_MOVE_DOWN), nullptr);
      return 1;
    }
    return FX::FXTable::onKeyPress(sender, selector, data);
  }
  // While a cell is being edited, Insert and Delete must not add or remove rows.
  if (!editor) {
    const bool rowKey = event->code == KEY_Insert || event->code == KEY_Delete;
    const FX::FXSelector rowCommand = event->code == KEY_Insert ? ID_NEWROW : ID_DELETEROW;
    // The keys obey the owner as the menu entries do.
    if (rowKey && (!target || target->handle(this, FXSEL(FX::SEL_UPDATE, rowCommand), nullptr) != -1))
      handle(this, FXSEL(FX::SEL_COMMAND, rowCommand), data);
    else if (event->code == KEY_Menu)
      onContextMenu(this, selector, data);
  }
  return FX::FXTable::onKeyPress(sender, selector, data);
}

long DBTable::onResize(FX::FXObject*, FX::FXSelector, void*) {
  fitColumnsToCanvas();
  update();
  return 1;
}

long DBTable::onQueryTip(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // A tip set for the whole table comes before the tips of the cells.
  if ((flags & FLAG_TIP) && FX::FXTable::onQueryTip(sender, selector, data)) return 1;
  FX::FXint x, y;
  FX::FXuint buttons;
  getCursorPosition(x, y, buttons);
  if (x < 0 || y < 0) return 0;
  // Cleared first, so that a place without a cell does not show the tip of the cell visited
  // before.
  tipText = FX::FXString();
  const FX::FXint row = rowAtY(y);
  const FX::FXint column = colAtX(x);
  if (row >= 0 && row < getNumRows() && column >= 0 && column < getNumColumns()) {
    FX::FXTableItem* cell = getItem(row, column);
    // Only DBTableItem and its subclasses have getTip, so the class is checked before the cast.
    if (cell && cell->isMemberOf(FXMETACLASS(DBTableItem))) tipText = static_cast<DBTableItem*>(cell)->getTip();
  }
  sender->handle(this, FXSEL(FX::SEL_COMMAND, ID_SETSTRINGVALUE), &tipText);
  return 1;
}

}
