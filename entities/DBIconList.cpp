/*
 * Shows query rows in a sortable icon list. getLoader empties the list and returns a loader that
 * assembles each row as tab-separated text with its id as item data; destroying the loader moves
 * the rows into the list and sorts them. Sorting, cell access and the collator all cut columns out
 * of that text. Column widths and sort order are read from the registry in create() and written
 * back by the destructor, so headers have to be added before create(). Commands for new and delete
 * are passed on to the target.
 */
#include "DBIconList.h"

#include "IconForStatus.h"
#include "Tobrel.h"

#include <libintl.h>

#include <cstdlib>
#include <cstring>

FXDEFMAP(DBIconList) DBIconListMap[] = {
  FXMAPFUNC(FX::SEL_CONFIGURE, 0, DBIconList::onResize),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE, DBIconList::onCmdHeader),
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXIconList::ID_HEADER_CHANGE, DBIconList::onUpdHeader),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_EXPORT, DBIconList::onCmdExport),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_PRINT, DBIconList::onCmdPrint),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_NEW, DBIconList::isNewEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_NEW, DBIconList::onCmdNew),
  FXMAPFUNC(FX::SEL_UPDATE, DBIconList::ID_DELETE, DBIconList::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, DBIconList::ID_DELETE, DBIconList::onCmdDelete),
  FXMAPFUNC(FX::SEL_KEYRELEASE, 0, DBIconList::onKeyRelease),
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, 0, DBIconList::onContextMenu),
};

FXIMPLEMENT(DBIconList, FX::FXIconList, DBIconListMap, ARRAYNUMBER(DBIconListMap))

namespace {

const char* const UI_SECTION = "UISettings";

// Text columns by the application's Hungarian collation, numeric columns by value.
class MyListCollator : public ListCollator {
public:
  explicit MyListCollator(Korvane::Tobrel* app) : app(app) {}

  // sortList only asks whether the result is above 0, so the numeric branch answers 1 or 0 and
  // never a negative number. Compared by value, 10 comes after 9; as text "10" would come first.
  int compareItems(FX::FXIconItem* a, FX::FXIconItem* b, int column, bool ascending, int type) override {
    const FX::FXString left = a->getText().section('\t', column);
    const FX::FXString right = b->getText().section('\t', column);
    if (type == DBIconList::NUMERIC) {
      const double x = FX::FXDoubleVal(left);
      const double y = FX::FXDoubleVal(right);
      if (ascending) return x > y ? 1 : 0;
      return y >= x ? 1 : 0;
    }
    // Descending order swaps the operands instead of negating the result.
    return ascending ? collate(left, right) : collate(right, left);
  }

private:
  int collate(const FX::FXString& a, const FX::FXString& b) const {
    // Without a collator the toolkit's plain string comparison decides.
    if (app && app->collator) return app->compare(a, b);
    return FX::compare(a, b);
  }

  Korvane::Tobrel* app;
};

bool isStatusColumn(const char* name) {
  return name && (!strcmp(name, "status") || !strcmp(name, "active") || !strcmp(name, "_status") ||
                  !strcmp(name, "_active"));
}

}

// Fits items whose data is a single heap-allocated FXint, as the loader creates them.
void zapDBIconListDataItem(void* data) {
  delete static_cast<FX::FXint*>(data);
}

DBIconItem::DBIconItem(const FX::FXString& text, FX::FXIcon* bigIcon, FX::FXIcon* miniIcon, void* data,
                       void (*release)(void*))
    : FXExt::FXColorIconItem(text, bigIcon, miniIcon, data), release(release) {}

DBIconItem::~DBIconItem() {
  // The item frees its data through the function given at construction; with a null function the
  // data stays with whoever supplied it.
  if (release) release(getData());
}

void DBIconItem::adoptText(FX::FXString& text) {
  // adopt takes over the buffer without copying and leaves the caller's string empty.
  label.adopt(text);
}

FX::FXint DBIconItem::getId() const {
  const FX::FXint* id = static_cast<const FX::FXint*>(getData());
  // An item without data reports id 0.
  return id ? *id : 0;
}

DBIconList::IconListLoader::IconListLoader(DBIconList* list, void (*release)(void*))
    : list(list), item(nullptr), hiddenCount(0), release(release) {}

DBIconList::IconListLoader::~IconListLoader() {
  // A row the query left unfinished is not shown.
  delete item;
  // Rows become visible only here, so the loader must be destroyed after the query has run and
  // while the list still exists.
  list->appendRows(rows);
  list->sortList();
}

int DBIconList::IconListLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // Column 0 starts a new row and supplies its id, which is not shown; NULL counts as 0. A
  // previous row that never got its last column is dropped.
  if (column == 0) {
    delete item;
    rowText.clear();
    item = new DBIconItem("", nullptr, nullptr, new FX::FXint(value ? FX::FXint(strtol(value, nullptr, 10)) : 0),
                          release);
    hiddenCount = 0;
    return 0;
  }
  if (isStatusColumn(name)) {
    // The row may be complete already: a status column after the last shown one still finds it
    // through getCurrentItem.
    if (DBIconItem* row = getCurrentItem()) {
      FX::FXIcon* icon = list->getIconForStatus(value ? FX::FXint(strtol(value, nullptr, 10)) : 0);
      row->setMiniIcon(icon);
      row->setBigIcon(icon);
    }
  }
  if (!item) return 0;
  // Names starting with an underscore are not displayed, but they do use up a column number;
  // counting them keeps the test for the last column right.
  if (name && name[0] == '_') {
    hiddenCount++;
    return 0;
  }
  if (value) rowText.append(value);
  // The row ends when every header has its cell. With two headers and the columns id, name,
  // _status, city, column 1 is below 2 and adds a tab, column 2 raises hiddenCount to 1, and
  // column 3 is not below 3, so the row is finished as "name", tab, "city".
  if (column < list->getNumHeaders() + hiddenCount) {
    rowText.push_back('\t');
  } else {
    FX::FXString text(rowText.data(), FX::FXint(rowText.size()));
    item->adoptText(text);
    rows.push_back(item);
    item = nullptr;
  }
  return 0;
}

DBIconItem* DBIconList::IconListLoader::getCurrentItem() const {
  if (item) return item;
  // Once a row is finished `item` is null, and the row last stored is the current one.
  return rows.empty() ? nullptr : static_cast<DBIconItem*>(rows.back());
}

// The null comparer and popup mark a list built this way: create(), sortList() and the destructor
// test them and skip their work.
DBIconList::DBIconList()
    : comparer(nullptr), sortColumn(0), ascending(1), popup(nullptr), statusProvider(nullptr), release(nullptr) {}

DBIconList::DBIconList(const FX::FXString& name, FX::FXComposite* parent, FX::FXObject* target,
                       FX::FXSelector selector, FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint width,
                       FX::FXint height, FX::FXint, FX::FXint, FX::FXint, FX::FXint, void (*release)(void*))
    : FX::FXIconList(parent, target, selector, options, x, y, width, height),
      comparer(new MyListCollator(static_cast<Korvane::Tobrel*>(getApp()))),
      sortColumn(0),
      ascending(1),
      name(name),
      rowName(gettext("Sor")),
      rootName(name),
      popup(new FX::FXMenuPane(this)),
      statusProvider(nullptr),
      release(release) {
  Korvane::Tobrel* app = static_cast<Korvane::Tobrel*>(getApp());
  // The text holds label, accelerator and help, separated by tabs; create() later reads the
  // accelerator part to fill the key table.
  new FX::FXMenuCommand(popup, gettext("&Új\tINS\tÚj elem létrehozása"), app->icon_add, this, ID_NEW,
                        FX::MENU_AUTOGRAY);
  new FX::FXMenuCommand(popup, gettext("&Törlés\tDel\tA kijelölt elem törlése"), app->icon_delete, this, ID_DELETE,
                        FX::MENU_AUTOGRAY);
  new FX::FXMenuSeparator(popup);
  new FX::FXMenuCommand(popup, gettext("&Nyomtatás\tCtl+P\tA lista nyomtatása"), app->icon_print, this, ID_PRINT);
  new FX::FXMenuCommand(popup, gettext("&Exportálás\tCtl+E\tA lista exportálása"), app->icon_other, this, ID_EXPORT);
}

DBIconList::~DBIconList() {
  // Headers and widths belong to the base class and are still intact at this point.
  if (comparer) storeLayout();
  // A menu pane is a top-level window and not a child of the list, so it has to be deleted
  // explicitly.
  delete popup;
  delete comparer;
}

void DBIconList::layout() {
  FX::FXIconList::layout();
  // The columns as the code gives them fill the list at its first width; stored
  // widths stay as they were, and later widths come with SEL_CONFIGURE.
  if (!fitAtLayout || getWidth() <= 20) return;
  // Cleared before fitting, so that the fitting happens once. The second layout pass then places
  // everything with the new widths.
  fitAtLayout = false;
  fitColumnsToCanvas();
  FX::FXIconList::layout();
}

void DBIconList::create() {
  FX::FXIconList::create();
  if (!popup) return;
  popup->create();
  // The table is replaced by one built from the popup menu, so menu and keyboard cannot drift
  // apart.
  delete getAccelTable();
  FX::FXAccelTable* table = new FX::FXAccelTable;
  for (FX::FXWindow* child = popup->getFirst(); child; child = child->getNext()) {
    // Separators are not menu commands and are skipped by the cast.
    FX::FXMenuCommand* command = dynamic_cast<FX::FXMenuCommand*>(child);
    if (!command) continue;
    const FX::FXHotKey key = FX::parseAccel(command->getAccelText());
    if (!key) continue;
    const FX::FXSelector message = FXSEL(FX::SEL_COMMAND, command->getSelector());
    // The message is entered for both key press and key release; onKeyRelease relies on the
    // release entry.
    table->addAccel(key, command->getTarget(), message, message);
  }
  setAccelTable(table);
  readStoredLayout();
  sortList();
}

void DBIconList::readStoredLayout() {
  FX::FXRegistry& registry = getApp()->reg();
  const FX::FXString sizes = registry.readStringEntry(UI_SECTION, (name + "-Sizes").text(), "");
  if (!sizes.empty()) {
    // Stored widths win over the automatic fit at the first layout.
    fitAtLayout = false;
    for (FX::FXint i = 0; i < getNumHeaders(); i++) {
      const FX::FXString width = sizes.section(' ', i);
      // With "120 80 " stored and three headers, the third section is empty and that header keeps
      // its width from the code.
      if (width.empty()) break;
      setHeaderSize(i, FX::FXIntVal(width, 10));
    }
  }
  const FX::FXString sort = registry.readStringEntry(UI_SECTION, (name + "-Sort").text(), "");
  if (!sort.empty()) {
    // "2 0" means column 2, descending.
    sortColumn = FX::FXIntVal(sort.section(' ', 0), 10);
    ascending = FX::FXuchar(FX::FXIntVal(sort.section(' ', 1), 10) & 0xFF);
  }
}

void DBIconList::storeLayout() {
  FX::FXString sizes;
  // Every width is followed by a space, the separator that readStoredLayout splits at.
  for (FX::FXint i = 0; i < getNumHeaders(); i++) sizes += FX::FXStringVal(getHeaderSize(i)) + " ";
  FX::FXRegistry& registry = getApp()->reg();
  registry.writeStringEntry(UI_SECTION, (name + "-Sizes").text(), sizes.text());
  const FX::FXString sort = FX::FXStringVal(sortColumn) + " " + (ascending ? "1" : "0");
  registry.writeStringEntry(UI_SECTION, (name + "-Sort").text(), sort.text());
}

void DBIconList::addHeader(const FX::FXString& text, FX::FXIcon* icon, int width, COL_TYPE type) {
  appendHeader(text, icon, width);
  // columnTypes runs parallel to the headers. A header appended without this method would leave
  // later types at the wrong column.
  columnTypes.append(type);
}

void DBIconList::addTitledHeader(const FX::FXString& text, int width, COL_TYPE type) {
  // The given width is a minimum: a title 50 pixels wide needs 66, so 40 becomes 66 while 100
  // stays.
  const int fitting = getFont()->getTextWidth(text) + 16;
  addHeader(text, nullptr, width > fitting ? width : fitting, type);
}

void DBIconList::setIconForStatus(int status, FX::FXIcon* icon) {
  statusIcons[status] = icon;
}

void DBIconList::setIconForStatus(Korvane::IconForStatus* provider) {
  statusProvider = provider;
}

FX::FXIcon* DBIconList::getIconForStatus(int status) {
  // A provider takes precedence over the icons set one by one.
  if (statusProvider) return statusProvider->getIconForStatus(unsigned(status));
  return statusIcons[status];
}

DBIconList::IconListLoader* DBIconList::getLoader() {
  // Old rows go at once, so the list stays empty until the loader is destroyed.
  clearItems(FALSE);
  return new IconListLoader(this, release);
}

void DBIconList::appendRows(std::vector<FX::FXObject*>& rows) {
  if (rows.empty()) return;
  // Status icons may not have been created by anyone yet.
  if (id()) {
    for (FX::FXObject* row : rows) static_cast<FX::FXIconItem*>(row)->create();
  }
  // All at once: the toolkit's list grows its array by one on every append.
  items.append(rows.data(), FX::FXint(rows.size()));
  // The list owns the items from here on; the vector must not keep pointers to them.
  rows.clear();
  // Filling the array directly bypasses the toolkit's own append, so the current item, its focus
  // and the layout are brought up to date by hand.
  if (current < 0) {
    current = 0;
    if (hasFocus()) items[0]->setFocus(TRUE);
  }
  recalc();
}

FX::FXString DBIconList::getCellText(FX::FXint row, FX::FXint column) const {
  return getItemText(row).section('\t', column);
}

void DBIconList::sortList() {
  if (!comparer) return;
  // The current row is remembered by pointer, as its index changes when the rows move.
  FX::FXIconItem* remembered = current >= 0 && current < items.no() ? items[current] : nullptr;
  // A stored sort column may lie outside the present columns; it is then treated as text.
  const int type = sortColumn >= 0 && sortColumn < columnTypes.no() ? columnTypes[sortColumn] : TEXT;
  const FX::FXint n = items.no();
  // Rows that come in the list's order already (as a query ordered alike
  // gives them) need one look each instead of every pass of the sort.
  bool ordered = true;
  for (FX::FXint i = 1; i < n && ordered; i++)
    ordered = comparer->compareItems(items[i - 1], items[i], sortColumn, ascending != 0, type) <= 0;
  // A Shell sort whose gaps follow 3 * gap + 1. For 100 rows the limit is 11, so the gap grows 1,
  // 4, 13 and the passes run with 13, 4 and 1. Below 9 rows only the pass with gap 1 runs. Rows
  // already in order get gap 0 and skip the loop.
  FX::FXint gap = ordered ? 0 : 1;
  if (!ordered && n / 9 >= 1) {
    while (gap <= n / 9) gap = 3 * gap + 1;
  }
  for (; gap > 0; gap /= 3) {
    for (FX::FXint i = gap; i < n; i++) {
      FX::FXIconItem* v = items[i];
      FX::FXint j = i;
      // Insertion within one gap chain: larger rows move up by `gap` until the place for `v` is
      // free.
      while (j >= gap && comparer->compareItems(items[j - gap], v, sortColumn, ascending != 0, type) > 0) {
        items[j] = items[j - gap];
        j -= gap;
      }
      items[j] = v;
    }
  }
  if (remembered) {
    for (FX::FXint i = 0; i < n; i++) {
      if (items[i] == remembered) {
        // The index follows the remembered row without notifying the target.
        setCurrentItem(i, FALSE);
        break;
      }
    }
  }
  update();
}

// Scales all columns by one factor and gives the rounding difference to a single column. Widths
// 100, 50, 50 in 301 pixels become 150, 75, 75; the missing pixel makes the first one 151.
void DBIconList::fitColumnsToCanvas() {
  const FX::FXint count = getNumHeaders();
  FX::FXint sum = 0;
  for (FX::FXint i = 0; i < count; i++) sum += getHeaderSize(i);
  FX::FXint available = getWidth();
  if (verticalScrollBar()->shown()) available -= verticalScrollBar()->getWidth();
  // Nothing is done for a list too narrow to be useful, for columns without any width, or when the
  // sum is just one pixel short.
  if (available <= 20 || sum <= 0 || sum == available - 1) return;
  const double ratio = double(available) / double(sum);
  FX::FXint total = 0;
  for (FX::FXint i = count - 1; i >= 0; i--) {
    const FX::FXint width = getHeaderSize(i);
    FX::FXint fitted = FX::FXint(width * ratio);
    // Visible columns keep at least 5 pixels, while hidden ones of width 0 stay hidden. This
    // minimum can push the total above the available width.
    if (width > 0 && fitted < 5) fitted = 5;
    setHeaderSize(i, fitted);
    total += fitted;
  }
  if (total == 0 || total == available) return;
  // Spare pixels go to the first visible column, an excess is taken from the last. Widths 2 and
  // 398 in 200 pixels give 5 and 199, so the last one shrinks to 195.
  if (total < available) {
    for (FX::FXint i = 0; i < count; i++) {
      if (getHeaderSize(i) > 0) {
        setHeaderSize(i, getHeaderSize(i) + available - total);
        return;
      }
    }
  } else {
    for (FX::FXint i = count - 1; i >= 0; i--) {
      if (getHeaderSize(i) > 0) {
        setHeaderSize(i, getHeaderSize(i) + available - total);
        return;
      }
    }
  }
}

long DBIconList::onResize(FX::FXObject*, FX::FXSelector, void*) {
  fitColumnsToCanvas();
  return 0;
}

long DBIconList::onCmdHeader(FX::FXObject*, FX::FXSelector, void* data) {
  // The header passes the column index itself in the data pointer.
  const FX::FXint clicked = FX::FXint(reinterpret_cast<FX::FXival>(data));
  // A click on the sorted column reverses the order; another column starts ascending.
  if (clicked == sortColumn) {
    ascending = ascending ? 0 : 1;
  } else {
    sortColumn = clicked;
    ascending = 1;
  }
  sortList();
  return 1;
}

long DBIconList::onUpdHeader(FX::FXObject*, FX::FXSelector, void*) {
  for (FX::FXint i = 0; i < getNumHeaders(); i++) {
    // MAYBE shows no arrow, so only the sorted column carries one.
    header->setArrowDir(i, i == sortColumn ? (ascending ? TRUE : FALSE) : MAYBE);
  }
  return 1;
}

long DBIconList::isNewEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (!target) return 1;
  // Only an answer of -1 disables the command; a target that does not handle the message leaves it
  // enabled. Returning 0 lets the auto-graying menu item gray itself.
  return target->handle(sender, selector, data) == -1 ? 0 : 1;
}

long DBIconList::onCmdNew(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return target ? target->handle(sender, selector, data) : 0;
}

long DBIconList::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  bool anySelected = false;
  for (FX::FXint i = 0; i < items.no() && !anySelected; i++) anySelected = items[i]->isSelected() != 0;
  // Deleting needs a selected row, a target and an answer other than -1; otherwise 0 grays the
  // menu item.
  if (anySelected && target && target->handle(sender, selector, data) != -1) {
    if (sender) sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_ENABLE), nullptr);
    return 1;
  }
  return 0;
}

long DBIconList::onCmdDelete(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return target ? target->handle(sender, selector, data) : 0;
}

long DBIconList::onKeyRelease(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  FX::FXAccelTable* table = getAccelTable();
  // Other state bits, such as Caps Lock or a held mouse button, are masked out, since they would
  // keep the key from matching its table entry.
  const FX::FXuint modifiers = event->state & (FX::SHIFTMASK | FX::CONTROLMASK | FX::ALTMASK | FX::METAMASK);
  if (table && table->hasAccel(MKUINT(event->code, modifiers))) {
    table->handle(this, selector, data);
    return 1;
  }
  return FX::FXIconList::onKeyRelease(sender, selector, data);
}

long DBIconList::onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // A release after dragging opens no menu.
  if (event->moved || !popup) return 1;
  popup->setFocus();
  popup->popup(nullptr, event->root_x, event->root_y);
  // Blocks until the menu is closed; only then does the base class get the button release.
  getApp()->runModalWhileShown(popup);
  FX::FXIconList::onRightBtnRelease(sender, selector, data);
  return 1;
}
