/*
 * Shows the group tree beside the plug-ins' tabs and keeps database, tree items and records in
 * step. The tree is filled once, during construction; after that each menu command writes through
 * ProductGroupPersister first and touches the tree only if that succeeded. Picking a group or a
 * tab ends in tell, which sends the panel the current record and remembers the pair in lastItem
 * and lastTab. A panel can send ID_POST back to receive related records too. The menu commands
 * work on the selected item, while tell and onPost use the tree's current item.
 */
#include "ProductGroupSettingsWindow.h"

#include "DataBaseValueLoader.h"
#include "FXMDIClient.h"
#include "FXPrompt.h"
#include "ProductGroupContainer.h"
#include "ProductGroupPersister.h"
#include "ProductGroupTexts.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace SettingsMenu {

namespace {

// Fills the tree from its rows, depth first: a group's row comes after its
// parent's.
class TreePopulate : public DataBaseValueLoader {
public:
  TreePopulate(FX::FXTreeList* tree, FX::FXManagedObjectListOf<ProductTreeData>* records)
      : tree(tree), records(records), record(nullptr), item(nullptr) {}

  // Relies on columns 0 to 3 arriving in that order for each row: 0 starts a new record and item,
  // 1 and 2 fill them in, and 3 hangs the finished item in the tree. A null value counts as 0 or
  // as an empty name.
  int processValue(int column, const char*, const char* value) override {
    const int number = value ? int(strtol(value, nullptr, 10)) : 0;
    switch (column) {
      case 0:
        record = new ProductTreeData();
        records->append(record);
        record->id = number;
        item = new FX::FXTreeItem(FX::FXString(), nullptr, nullptr, record);
        break;
      case 1:
        record->name = value ? value : "";
        item->setText(record->name);
        break;
      case 2: record->depth = number; break;
      case 3: {
        // A top-level group has parent 0, which is not found in items, so it goes to the root.
        // With the rows (1, A, 1, 0) and (4, B, 2, 1), the second finds the item of group 1 and is
        // placed below it.
        const auto parent = items.find(number);
        FX::FXTreeItem* parentItem = parent == items.end() ? nullptr : parent->second;
        record->parent = parentItem ? static_cast<ProductTreeData*>(parentItem->getData()) : nullptr;
        tree->appendItem(parentItem, item, FALSE);
        items[record->id] = item;
        break;
      }
      default: break;
    }
    return 1;
  }

private:
  FX::FXTreeList* tree;
  FX::FXManagedObjectListOf<ProductTreeData>* records;
  ProductTreeData* record;
  FX::FXTreeItem* item;
  std::unordered_map<int, FX::FXTreeItem*> items;
};

// The next item in pre-order within the subtree of `top`.
FX::FXTreeItem* following(FX::FXTreeItem* item, FX::FXTreeItem* top) {
  // Children come first; without any, the loop climbs until an item has a next sibling. It stops
  // at top before looking at top's own siblings. If A has the children B and D, and B has C, a
  // walk from B gives B, C and then null.
  if (item->getFirst()) return item->getFirst();
  for (; item && item != top; item = item->getParent())
    if (item->getNext()) return item->getNext();
  return nullptr;
}

}

FXDEFMAP(ProductGroupSettingsWindow) ProductGroupSettingsWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TREE, ProductGroupSettingsWindow::onTreeList),
  FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, ProductGroupSettingsWindow::ID_TREE,
            ProductGroupSettingsWindow::onRightMouseButton),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_NEWGROUP, ProductGroupSettingsWindow::onNewGroup),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_EDITGROUP, ProductGroupSettingsWindow::onEditGroup),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_DELETEGROUP, ProductGroupSettingsWindow::onDeleteGroup),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupSettingsWindow::ID_TABS, ProductGroupSettingsWindow::onTabs),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_POST, ProductGroupSettingsWindow::onPost),
};

FXIMPLEMENT(ProductGroupSettingsWindow, FXExt::FXTDIChild, ProductGroupSettingsWindowMap,
            ARRAYNUMBER(ProductGroupSettingsWindowMap))

ProductGroupSettingsWindow::ProductGroupSettingsWindow()
    : owner(nullptr), container(nullptr), tree(nullptr), tabs(nullptr), lastItem(nullptr), lastTab(-1),
      popup(nullptr) {}

// The tree is filled before the tabs are built, and lastTab is read only after that. lastItem
// stays null, so the first group picked is told to its panel whichever tab is open.
ProductGroupSettingsWindow::ProductGroupSettingsWindow(TobrelWindow* owner, ProductGroupContainer* container)
    : FXExt::FXTDIChild(owner->mdiClient, FX::FXString(), translate("Árucsoportok"), container->getIcon16(),
                        owner->windowMenu, FX::MDI_TRACKING, 0, 0, 640, 480),
      owner(owner),
      container(container),
      lastItem(nullptr),
      lastTab(-1) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  FX::FXSplitter* splitter = new FX::FXSplitter(frame, FX::SPLITTER_HORIZONTAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* left =
      new FX::FXVerticalFrame(splitter, FX::FRAME_LINE | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0, 0, 200, 0, 0, 0,
                              0, 0);
  // Extended selection lets the user mark several groups; the menu commands act on the first one
  // in tree order.
  tree = new FX::FXTreeList(left, this, ID_TREE,
                            FX::TREELIST_EXTENDEDSELECT | FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES |
                                FX::TREELIST_ROOT_BOXES | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  tabs = new FX::FXTabBook(splitter, this, ID_TABS,
                           FX::TABBOOK_TOPTABS | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                           400, 0, 4, 4, 4, 4);
  loadTree();
  for (FX::FXint i = 0; i < container->settingsTabs.no(); i++) {
    ProductGroupSettingsTab* tab = container->settingsTabs[i];
    // The tab book pairs each tab item with the window created right after it, so the page must
    // follow its item directly.
    new FX::FXTabItem(tabs, tab->getName(), tab->getIcon16());
    FX::FXVerticalFrame* page = new FX::FXVerticalFrame(
        tabs, FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // panels gets one entry per tab in tab order, because getPanel uses the tab index on it. The
    // cast needs each tab's create to return an FXComposite.
    panels.append(static_cast<FX::FXComposite*>(tab->create(page)));
  }
  lastTab = tabs->getCurrent();
  Tobrel* app = container->app;
  popup = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(popup, translate("Új"), app->icon_add, this, ID_NEWGROUP);
  new FX::FXMenuCommand(popup, translate("Módosítás"), app->icon_edit, this, ID_EDITGROUP);
  new FX::FXMenuCommand(popup, translate("Törlés"), app->icon_delete, this, ID_DELETEGROUP);
}

// The menu pane is a shell window under the root, not a child of this window, so it is not deleted
// along with the children.
ProductGroupSettingsWindow::~ProductGroupSettingsWindow() { delete popup; }

// For the same reason the base class's create does not reach the pane, and it is created here.
void ProductGroupSettingsWindow::create() {
  FXExt::FXTDIChild::create();
  popup->create();
}

ProductTreeData* ProductGroupSettingsWindow::recordOf(const FX::FXTreeItem* item) {
  return item ? static_cast<ProductTreeData*>(item->getData()) : nullptr;
}

void ProductGroupSettingsWindow::loadTree() {
  TreePopulate loader(tree, &treeData);
  UI::ProductGroupPersister::loadTree(container->app->getDB(), &loader);
}

FX::FXTreeItem* ProductGroupSettingsWindow::getSelectedItem(FX::FXTreeItem* first) {
  for (FX::FXTreeItem* item = first; item; item = item->getNext()) {
    if (item->isSelected()) return item;
    if (FX::FXTreeItem* found = getSelectedItem(item->getFirst())) return found;
  }
  return nullptr;
}

void ProductGroupSettingsWindow::traverseTreeDown(FX::FXObject* target, FX::FXTreeItem* first) {
  for (FX::FXTreeItem* item = first; item; item = item->getNext()) {
    target->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), recordOf(item));
    traverseTreeDown(target, item->getFirst());
  }
}

// Compares both group and tab: the same group is sent again when the tab changes, since another
// panel then has to show it. With no current item, nothing is sent and the remembered pair stays.
void ProductGroupSettingsWindow::tell(FX::FXint tab) {
  FX::FXTreeItem* item = tree->getCurrentItem();
  if (!item || (item == lastItem && tab == lastTab)) return;
  if (FX::FXComposite* panel = getPanel(tab))
    panel->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), recordOf(item));
  lastItem = item;
  lastTab = tab;
}

long ProductGroupSettingsWindow::onTreeList(FX::FXObject*, FX::FXSelector, void*) {
  tell(tabs->getCurrent());
  return 1;
}

long ProductGroupSettingsWindow::onTabs(FX::FXObject*, FX::FXSelector, void* data) {
  // The tab book passes the index of the newly opened tab as the message data.
  tell(FX::FXint(reinterpret_cast<FX::FXival>(data)));
  return 1;
}

// Answers a panel's request by sending records back to it under the same message id. The number in
// data picks the range: 0 the current group only, above 0 also its subtree, below 0 also its
// ancestors, nearest first. With B current in the chain A, B, C, a 1 sends B and C, a -1 sends B
// and A.
long ProductGroupSettingsWindow::onPost(FX::FXObject* sender, FX::FXSelector, void* data) {
  FX::FXTreeItem* item = tree->getCurrentItem();
  if (!item || !sender) return 1;
  const FX::FXint mode = FX::FXint(reinterpret_cast<FX::FXival>(data));
  sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), recordOf(item));
  if (mode > 0) {
    traverseTreeDown(sender, item->getFirst());
  } else if (mode < 0) {
    for (FX::FXTreeItem* up = item->getParent(); up; up = up->getParent())
      sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), recordOf(up));
  }
  return 1;
}

long ProductGroupSettingsWindow::onRightMouseButton(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  if (event && event->moved) return 1;
  popup->setFocus();
  popup->popup(nullptr, event ? event->root_x : 0, event ? event->root_y : 0);
  // Blocks until the menu closes; the position given above is in root window coordinates.
  getApp()->runModalWhileShown(popup);
  return 1;
}

// The selected group becomes the parent; with no selection the new group goes to the top level,
// passed on as parent id 0.
long ProductGroupSettingsWindow::onNewGroup(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* parentItem = getSelectedItem(tree->getFirstItem());
  FX::FXString label;
  label.format(translate("A(z) (%s alá) létrehozandó árucsoport neve:"),
               parentItem ? parentItem->getText().text() : translate("Gyökér"));
  FX::FXString name;
  if (!FX::FXInputDialog::getString(name, this, translate("Árucsoport létrehozása"), label)) return 1;
  ProductTreeData* parent = recordOf(parentItem);
  const int id = UI::ProductGroupPersister::createGroup(container->app->getDB(), name, parent ? parent->id : 0);
  if (id <= 0) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("Az árucsoport létrehozása nem sikerült; semmi sem változott."));
    return 1;
  }
  ProductTreeData* record = new ProductTreeData();
  treeData.append(record);
  record->id = id;
  record->name = name;
  record->parent = parent;
  // Counts as the tree query does: 1 at the top, so a group under a parent of depth 2 gets 3.
  record->depth = parent ? parent->depth + 1 : 1;
  tree->killSelection(TRUE);
  FX::FXTreeItem* item = tree->appendItem(parentItem, name, nullptr, nullptr, record, FALSE);
  tree->selectItem(item, FALSE);
  tree->setCurrentItem(item, FALSE);
  // The calls above send no command to ID_TREE, so onTreeList does not run and the panel has to be
  // told here.
  if (item != lastItem) tell(lastTab);
  if (parentItem) tree->expandTree(parentItem);
  return 1;
}

long ProductGroupSettingsWindow::onEditGroup(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* item = getSelectedItem(tree->getFirstItem());
  if (!item) return 1;
  FX::FXString label;
  label.format(translate("A(z) %s új neve:"), item->getText().text());
  FX::FXString name = item->getText();
  if (!FX::FXInputDialog::getString(name, this, translate("Árucsoport átnevezése"), label)) return 1;
  if (!UI::ProductGroupPersister::renameGroup(container->app->getDB(), recordOf(item)->id, name)) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("Az árucsoport átnevezése nem sikerült; semmi sem változott."));
    return 1;
  }
  // Record and label both hold the name, so they change together, and only once the database has
  // it.
  recordOf(item)->name = name;
  tree->setItemText(item, name);
  if (tree->getCurrentItem() != lastItem) tell(lastTab);
  return 1;
}

long ProductGroupSettingsWindow::onDeleteGroup(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* item = getSelectedItem(tree->getFirstItem());
  if (!item) return 1;
  FX::FXString question;
  question.format(translate("Biztosan törölni akarja a(z) %s árucsoportot?"), item->getText().text());
  if (item->getFirst()) question.append(translate("\nAz alcsoportjai is törlődnek."));
  if (FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, translate("Árucsoport törlése"), "%s", question.text()) !=
      FX::MBOX_CLICKED_YES)
    return 1;
  std::vector<int> ids;
  // Collects the group and its whole subtree, since deleteGroups removes just the ids it is given.
  for (FX::FXTreeItem* each = item; each; each = following(each, item)) ids.push_back(recordOf(each)->id);
  if (!UI::ProductGroupPersister::deleteGroups(container->app->getDB(), ids)) {
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("Az árucsoport törlése nem sikerült; semmi sem változott."));
    return 1;
  }
  tree->killSelection(TRUE);
  // The current item moves off the subtree before that is removed: to the previous sibling, else
  // to the parent, else to none when the first top-level group goes.
  FX::FXTreeItem* current = item->getPrev() ? item->getPrev() : item->getParent();
  tree->setCurrentItem(current, FALSE);
  // The item last told may go with the subtree.
  for (FX::FXTreeItem* each = item; each; each = following(each, item))
    if (each == lastItem) lastItem = nullptr;
  // Must come after the loop above, which still walks these items. Clearing lastItem there matters
  // because a later item could get the freed address, and tell would then take it for one already
  // told.
  tree->removeItem(item, FALSE);
  if (tree->getCurrentItem() && tree->getCurrentItem() != lastItem) tell(lastTab);
  return 1;
}

FXIMPLEMENT_ABSTRACT(Plugin, SettingsPlugin, nullptr, 0)

Plugin::Plugin(ProductGroupContainer* container) : SettingsPlugin(container) {}

FX::FXString Plugin::getMenuName() const { return translate("Árucsoportok"); }

long Plugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // The downcast holds because the constructor accepts only a ProductGroupContainer.
  ProductGroupContainer* groups = static_cast<ProductGroupContainer*>(container);
  if (!groups->mainWindow) return 1;
  ProductGroupSettingsWindow* window = new ProductGroupSettingsWindow(groups->mainWindow, groups);
  // The application is already running, so the window has to be created explicitly before it can
  // take the focus.
  window->create();
  window->setFocus();
  return 1;
}

}
}
}
}
