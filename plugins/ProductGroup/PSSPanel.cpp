/*
 * Shows the members of a product group and lets the user add, remove and open them. onChange
 * records the group and the window that sent it, and reload then clears the list and asks that
 * window for data; rows arrive through onDataArrived, one group per message. Adding and removing
 * go through ProductGroupPersister and finish with a reload, so the list is not patched by hand.
 * The kinds 1, 2 and 3 (product, service, suite) choose the icon, the database column and the
 * window command, so these places have to agree.
 */
#include "PSSPanel.h"

#include "DBTable.h"
#include "DBTableItem.h"
#include "FXPrompt.h"
#include "FXWaitCursor.h"
#include "PSSItemLoader.h"
#include "ProductGroupPersister.h"
#include "ProductGroupTexts.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace SettingsMenu {

namespace {

// Null and text that does not start with a number both give 0, a kind for which itemColumn answers
// null.
int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// The row has to be cast back to its type before deletion, since deleting through a void pointer
// would not run its destructor.
void releaseRow(void* data) { delete static_cast<PSSRow*>(data); }

// The item column of a kind; null for any other kind.
const char* itemColumn(int kind) {
  switch (kind) {
    case 1: return "t_product_1";
    case 2: return "t_service_1";
    case 3: return "t_suite_1";
    default: return nullptr;
  }
}

// One row per membership of the loaded group's products, services and suites.
class PSSLoader : public DataBaseValueLoader {
public:
  PSSLoader(PSSList* list, const ProductTreeData* group, const ProductTreeData* shown)
      : list(list), row(nullptr), item(nullptr), group(group), shown(shown) {}

  // The columns have to arrive in the order 0 to 4: the first creates the row and its item, the
  // last puts the finished item into the list. Meanwhile `text` collects the cells split by a tab,
  // name and then path, matching the two headers of the list.
  int processValue(int column, const char*, const char* value) override {
    switch (column) {
      case 0:
        row = new PSSRow();
        row->membershipId = number(value);
        // The item carries the row as its data, which rowOf reads back later, together with the
        // function that deletes it.
        item = new DBIconItem(FX::FXString(), nullptr, nullptr, row, releaseRow);
        text = FX::FXString();
        break;
      case 1:
        row->name = value ? value : "";
        if (!text.empty()) text.append('\t');
        text.append(row->name);
        break;
      case 2:
        // The group's name comes from the query and is kept for the question in onDelete; the path
        // comes from the group being loaded.
        row->groupName = value ? value : "";
        row->path = group->getPath();
        text.append('\t');
        text.append(row->path);
        break;
      case 3:
        row->kind = number(value);
        item->setBigIcon(list->getIconForStatus(row->kind));
        item->setMiniIcon(list->getIconForStatus(row->kind));
        break;
      case 4:
        row->itemId = number(value);
        item->setText(text);
        // A row is enabled when it was loaded for the shown group itself. With group 5 shown, rows
        // loaded for group 7 are disabled, and removal passes over them.
        item->setEnabled(shown && group->id == shown->id);
        list->appendItem(item, FALSE);
        item = nullptr;
        break;
      default: break;
    }
    return 1;
  }

private:
  PSSList* list;
  PSSRow* row;
  DBIconItem* item;
  FX::FXString text;
  const ProductTreeData* group;
  const ProductTreeData* shown;
};

}

FXIMPLEMENT(PSSList, DBIconList, nullptr, 0)

PSSList::PSSList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options)
    : DBIconList("PSSList", parent, target, selector, options, 0, 0, 0, 0, 2, 2, 2, 2, releaseRow) {}

// The SEL_UPDATE entries are FOX's regular queries by which the two menu commands are enabled or
// disabled; the matching SEL_COMMAND entries do the work.
FXDEFMAP(PSSPanel) PSSPanelMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_POST, PSSPanel::onDataArrived),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, PSSPanel::onChange),
  FXMAPFUNC(FX::SEL_COMMAND, PSSPanel::ID_ADDTOGROUP, PSSPanel::onModify),
  FXMAPFUNC(FX::SEL_UPDATE, PSSPanel::ID_ADDTOGROUP, PSSPanel::isModifyEnabled),
  FXMAPFUNC(FX::SEL_COMMAND, PSSPanel::ID_REMOVEFROMGROUP, PSSPanel::onDelete),
  FXMAPFUNC(FX::SEL_UPDATE, PSSPanel::ID_REMOVEFROMGROUP, PSSPanel::isDeleteEnabled),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, PSSPanel::ID_LIST, PSSPanel::onDblClick),
};

FXIMPLEMENT(PSSPanel, FX::FXVerticalFrame, PSSPanelMap, ARRAYNUMBER(PSSPanelMap))

PSSPanel::PSSPanel(FX::FXComposite* parent, PluginContainer* container)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4),
      parentPage(parent),
      container(container) {
  FX::FXVerticalFrame* inner =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  FX::FXHorizontalFrame* lined = new FX::FXHorizontalFrame(
      inner, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  list = new PSSList(lined, this, ID_LIST, FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X |
                                               FX::LAYOUT_FILL_Y);
  // The list's own menu entries are deleted so that just the two commands below remain. Deleting a
  // child also unlinks it from the menu, so getFirst moves on and the loop ends.
  FX::FXMenuPane* menu = list->getPopup();
  while (menu && menu->getFirst()) delete menu->getFirst();
  Tobrel* app = container->app;
  if (menu) {
    // FOX splits this text at tabs into label, shortcut and help; the double tab leaves the
    // shortcut empty.
    new FX::FXMenuCommand(menu,
                          translate("Hozzáadás a csoporthoz\t\tA termék/szolgáltatás/szett felvétele a kiválasztott "
                                    "árucsoportba"),
                          app->icon_add, this, ID_ADDTOGROUP);
    new FX::FXMenuCommand(menu,
                          translate("Eltávolítás a csoportból\t\tA kijelölt termék/szolgáltatás/szett törlése a "
                                    "kiválasztott  árucsoportból"),
                          app->icon_delete, this, ID_REMOVEFROMGROUP, FX::MENU_AUTOGRAY);
  }
  // The order of the headers has to match the order in which PSSLoader joins the cells.
  list->addHeader(translate("Megnevezés"), nullptr, 100, DBIconList::TEXT);
  list->addHeader(translate("Útvonal"), nullptr, 100, DBIconList::TEXT);
  // The status numbers are the kinds, which PSSLoader uses to fetch the icons.
  list->setIconForStatus(1, app->icon_product);
  list->setIconForStatus(2, app->icon_service);
  list->setIconForStatus(3, app->icon_suite);
  FX::FXHorizontalFrame* line =
      new FX::FXHorizontalFrame(this, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  status = new FX::FXLabel(line, translate("Adatok betöltése folyamatban"), nullptr, FX::LABEL_NORMAL, 0, 0, 0, 0, 2,
                           2, 2, 2);
}

// The index must be that of an existing item, and the item's data must be a PSSRow, as PSSLoader
// sets it.
PSSRow* PSSPanel::rowOf(FX::FXIconList* list, FX::FXint index) {
  return static_cast<PSSRow*>(list->getItemData(index));
}

void PSSPanel::reload() {
  list->clearItems();
  // Without a window the list just stays empty. The label keeps its previous count until
  // onDataArrived renews it.
  if (window) window->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), reinterpret_cast<void*>(1));
}

long PSSPanel::onChange(FX::FXObject* sender, FX::FXSelector, void* data) {
  // Both fields have to be set before the reload, which asks the window and compares loaded groups
  // with `shown`. The pointer is kept, not a copy, so the group has to stay alive while it is
  // shown.
  shown = static_cast<ProductTreeData*>(data);
  window = sender;
  reload();
  return 1;
}

// Rows are added to those already listed, so several groups can be sent one after another;
// clearing is left to reload. A message without a group is ignored.
long PSSPanel::onDataArrived(FX::FXObject*, FX::FXSelector, void* data) {
  const ProductTreeData* group = static_cast<const ProductTreeData*>(data);
  if (!group) return 1;
  {
    FXExt::FXWaitCursor waiting(getApp());
    PSSLoader loader(list, group, shown);
    UI::ProductGroupPersister::loadMembers(container->app->getDB(), group->id, &loader);
  }
  FX::FXString count;
  // The count covers the whole list: three rows from one group and two from the next give 5.
  count.format(translate("Összesen: %d féle árucikk"), list->getNumItems());
  status->setText(count);
  status->update();
  return 1;
}

long PSSPanel::isModifyEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  // Adding needs a shown group with a positive id; with none, or with id 0, the command is
  // disabled.
  sender->handle(this, FXSEL(FX::SEL_COMMAND, shown && shown->id > 0 ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE),
                 nullptr);
  return 1;
}

long PSSPanel::isDeleteEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  bool removable = false;
  // One selected and enabled row is enough, so the search stops there. A selection made up of
  // disabled rows leaves the command disabled.
  for (FX::FXint i = 0; i < list->getNumItems() && !removable; i++)
    removable = list->isItemSelected(i) && list->isItemEnabled(i);
  sender->handle(this, FXSEL(FX::SEL_COMMAND, removable ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
  return 1;
}

long PSSPanel::onDblClick(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXint current = list->getCurrentItem();
  // The list has no current item when this is negative, as when it is empty.
  if (current < 0) return 1;
  const PSSRow* row = rowOf(list, current);
  FX::FXSelector command;
  switch (row->kind) {
    case 1: command = TobrelWindow::ID_SHOW_PRODUCT; break;
    case 2: command = TobrelWindow::ID_SHOW_SERVICE; break;
    case 3: command = TobrelWindow::ID_SHOW_SUITE; break;
    default: return 1;
  }
  TobrelWindow* main = container->mainWindow;
  if (!main) return 1;
  // The item id travels inside the pointer argument; FXival is an integer as wide as a pointer,
  // which makes the conversion valid on 64-bit systems too.
  const long answer = main->handle(this, FXSEL(FX::SEL_COMMAND, command), reinterpret_cast<void*>(FX::FXival(row->itemId)));
  // A zero answer becomes 1, so the double click counts as handled.
  return answer ? answer : 1;
}

long PSSPanel::onDelete(FX::FXObject*, FX::FXSelector, void*) {
  if (!shown) return 0;
  TobrelDatabase* db = container->app->getDB();
  // The question is asked for each row, and a refusal skips just that row: with three selected and
  // the second refused, the first and third are removed. The list is left unchanged until the
  // reload after the loop, which keeps the indexes and row pointers valid.
  for (FX::FXint i = 0; i < list->getNumItems(); i++) {
    if (!list->isItemSelected(i) || !list->isItemEnabled(i)) continue;
    const PSSRow* row = rowOf(list, i);
    const char* column = itemColumn(row->kind);
    if (!column) continue;
    // Any kind but 1 and 2 is a suite here, since itemColumn has already ruled out the rest.
    const char* kindWord = row->kind == 1 ? translate("terméket") : row->kind == 2 ? translate("szolgáltatást")
                                                                                   : translate("szettet");
    if (FXExt::FXPrompt::question(this, FX::MBOX_OK_CANCEL, translate("Biztos a törlésben?"),
                                  translate("Biztos hogy eltávolítja a(z) \"%s\" %s a(z) \"%s\" árucsoportból?"),
                                  row->name.text(), kindWord, row->groupName.text()) != FX::MBOX_CLICKED_OK)
      continue;
    // The shown group is the right one for these rows, because PSSLoader enables a row just when
    // it was loaded for that group.
    UI::ProductGroupPersister::removeFromGroup(db, shown->id, column, row->itemId);
  }
  reload();
  return 0;
}

int PSSPanel::searchLength(int items) {
  // The result is the logarithm rounded down, but at least 1: 99 items give 1, 5000 give 3. The
  // check for a positive count avoids the logarithm of zero.
  const double digits = items > 0 ? std::log10(double(items)) : 0;
  return digits <= 1 ? 1 : int(std::floor(digits));
}

WantedItems PSSPanel::collect(DBTable* table) {
  WantedItems items;
  for (FX::FXint row = 0; row < table->getNumRows(); row++) {
    FX::FXTableItem* cell = table->getItem(row, 0);
    const DBTableDataItem* record = tableRecord(cell);
    // A row without a record matches no known item; its typed text is kept so that onModify can
    // report it.
    if (!record || record->record.empty()) {
      items.missing.push_back(cell ? cell->getText().text() : "");
      continue;
    }
    // The record starts with the key and the name, split by a tab. The key is the kind digit
    // followed by the item id: "142" means kind 1, item 42.
    const std::string key = record->record.section('\t', 0).text();
    const std::string name = record->record.section('\t', 1).text();
    bool known = false;
    // An item entered twice is kept once, at its first place.
    for (const auto& each : items.wanted) known = known || each.first == key;
    if (!known) items.wanted.emplace_back(key, name);
  }
  return items;
}

long PSSPanel::onModify(FX::FXObject*, FX::FXSelector, void*) {
  if (!shown) return 0;
  Tobrel* app = container->app;
  FX::FXString title;
  title.format(translate("Hozzáadás a(z) \"%s\" csoporthoz"), shown->name.text());
  // The dialog lives on the stack, and FOX deletes the child widgets along with it, so none of
  // them is freed by hand. The table can be read until this method returns.
  FX::FXDialogBox dialog(this, title, FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 640, 480, 10, 10, 10, 10, 4, 4);
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(&dialog, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXHorizontalFrame* around =
      new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FX::FXHorizontalFrame* lined =
      new FX::FXHorizontalFrame(around, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0,
                                FX::DEFAULT_SPACING, FX::DEFAULT_SPACING, FX::DEFAULT_SPACING, FX::DEFAULT_SPACING, 4, 4);
  DBTable* table = new DBTable(lined, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, &dialog, FX::FXDialogBox::ID_CANCEL,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 2, 2);
  new FX::FXButton(buttons, translate("&OK"), nullptr, &dialog, FX::FXDialogBox::ID_ACCEPT,
                   FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10,
                   10, 2, 2);
  table->setTableSize(0, 1);
  table->setColumnCellJustify(0, FX::FXTableItem::LEFT);
  table->setColumnText(0, translate("Megnevezés"));
  table->setColumnWidth(0, 200);
  table->setColumnLoader(0, new PSSItemLoader(app->getDB(), -1));
  // Missing settings count as zero items, which gives a length of 1.
  table->setColumnLoaderCharNum(0, searchLength(app->settings ? app->settings->catalogueCount : 0));
  if (FX::FXMenuPane* menu = table->getPopupMenu()) {
    // The menu's last entry gives way to the command that deletes a row.
    if (menu->getLast()) delete menu->getLast();
    new FX::FXMenuCommand(menu, translate("&Törlés\tDEL\tA sor törlése"), app->icon_delete, table,
                          DBTable::ID_DELETEROW, FX::MENU_AUTOGRAY);
  }
  if (dialog.execute(FX::PLACEMENT_CURSOR)) {
    WantedItems items = collect(table);
    std::vector<std::string> refused;
    std::vector<std::string> existing;
    // Wanted items that are already listed are taken out before anything is written. Disabled rows
    // count too, so an item listed through another loaded group is also refused.
    for (FX::FXint i = 0; i < list->getNumItems(); i++) {
      const PSSRow* row = rowOf(list, i);
      // Kind 2 and item 15 give "215". The kinds have one digit, so the first character always
      // tells the kind and two different items cannot share a key.
      const std::string key = std::to_string(row->kind) + std::to_string(row->itemId);
      for (auto wanted = items.wanted.begin(); wanted != items.wanted.end(); ++wanted) {
        if (wanted->first != key) continue;
        // Erasing invalidates the iterator, so the loop has to be left right after it; collect has
        // made sure that there is no second match.
        items.wanted.erase(wanted);
        refused.push_back(key);
        break;
      }
      // The refused keys are kept across rows, so an item listed twice is reported with both of
      // its paths, although the first row already took it out of the wanted ones.
      for (const std::string& each : refused) {
        if (each != key) continue;
        existing.push_back("\n      - \"" + std::string(row->name.text()) + "\" (\"" + row->path.text() + "\")");
        break;
      }
    }
    TobrelDatabase* db = app->getDB();
    for (const auto& wanted : items.wanted) {
      // The key is taken apart again: "215" gives '2' - '0' = 2, hence t_service_1, and the rest
      // gives item 15. An empty key gives kind 0, which has no column and is skipped.
      const char* column = itemColumn(wanted.first.empty() ? 0 : wanted.first[0] - '0');
      if (!column) continue;
      UI::ProductGroupPersister::addToGroup(db, shown->id, column, int(strtol(wanted.first.c_str() + 1, nullptr, 10)));
    }
    if (!existing.empty() || !items.missing.empty()) {
      FX::FXString existingPart;
      FX::FXString missingPart;
      for (const std::string& each : existing) existingPart.append(each.c_str());
      // The heading is put in front only when there are entries, so a reason that does not apply
      // leaves no trace in the message.
      if (!existingPart.empty()) existingPart.prepend(translate("\n   létező összerendelések miatt:"));
      for (const std::string& each : items.missing) missingPart.append(("\n      - \"" + each + "\"").c_str());
      if (!missingPart.empty()) missingPart.prepend(translate("\n   nem léteznek a rendszerben:"));
      FX::FXString caption;
      caption.format(translate("Sikertelen \"%s\" árucsoporthoz rendelés!"), shown->name.text());
      FXExt::FXPrompt::question(&dialog, FX::MBOX_OK, caption.text(),
                                translate("Az alábbiak hozzáadása nem történt meg:%s\n%s"), existingPart.text(),
                                missingPart.text());
    }
  }
  // The list is loaded again even after a cancelled dialog.
  reload();
  return 0;
}

FX::FXString PSSTab::getName() const { return translate("Tagok"); }

// The parent owns the new panel, as FOX does with child windows.
FX::FXWindow* PSSTab::create(FX::FXComposite* parent) { return new PSSPanel(parent, container); }

}
}
}
}
