/*
 * Shows the groups as a tree with tick boxes, gathers edits in memory and writes them together.
 * create() runs the persister's query through PanelDataLoader, which makes a node and a record for
 * each row. The menu handlers change nodes and records, marking records as modified or queueing
 * removed ids, and save() turns those marks and the changed ticks into statements. The tree items
 * only point to their records; the page owns them and deletes them in its destructor.
 */
#include "ProductGroupPanel.h"

#include "AfterCommit.h"
#include "DataBaseValueLoader.h"
#include "FXCheckBoxTreeList.h"
#include "FXWaitCursor.h"
#include "PanelisedWindow.h"
#include "ProductGroupPersister.h"
#include "ProductGroupTexts.h"
#include "ProductGroupTreeData.h"
#include "Tobrel.h"

#include <cstdlib>
#include <unordered_map>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace UI {

using FXExt::FXCheckBoxTreeItem;
using Model::ProductGroupTreeData;

namespace {

// A null column reads as 0, which the code below takes as no parent or no membership.
int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// The next node depth first: a node, its subtree, its following siblings.
FX::FXTreeItem* following(FX::FXTreeItem* item) {
  if (item->getFirst()) return item->getFirst();
  // Without children, climbs until a node has a next sibling. With B and C under A, and D after A,
  // the order is A, B, C, D, then null.
  for (; item; item = item->getParent())
    if (item->getNext()) return item->getNext();
  return nullptr;
}

// Builds the tree one group a row; a node goes under the node of its parent
// id when that has arrived, else at the top.
class PanelDataLoader : public DataBaseValueLoader {
public:
  explicit PanelDataLoader(FXExt::FXCheckBoxTreeList* tree) : tree(tree), item(nullptr), record(nullptr) {}

  // Relies on the columns arriving in order: column 0 makes the record and node that the later
  // ones fill, and column 3 puts the node into the tree.
  int processValue(int column, const char*, const char* value) override {
    switch (column) {
      case 0:
        record = new ProductGroupTreeData();
        record->groupId = number(value);
        item = tree->createItem(FX::FXString(), nullptr, nullptr, false, record);
        nodes.emplace(record->groupId, item);
        break;
      case 1:
        record->name = value ? value : "";
        item->setText(record->name);
        break;
      case 2:
        item->checkState = item->initialCheckState = number(value) > 0 ? FXCheckBoxTreeItem::CHECKED
                                                                       : FXCheckBoxTreeItem::UNCHECKED;
        break;
      case 3: {
        record->parentId = number(value);
        const auto parent = nodes.find(record->parentId);
        // A parent id not met so far, or equal to the group's own, puts the node at the top level,
        // so a parent's row has to come before its child's for the child to be nested.
        tree->appendItem(parent == nodes.end() || parent->second == item ? nullptr : parent->second, item);
        break;
      }
      case 4: record->membershipId = number(value); break;
      case 5: record->otherMemberCount = number(value); break;
      default: break;
    }
    return 1;
  }

private:
  FXExt::FXCheckBoxTreeList* tree;
  FXCheckBoxTreeItem* item;
  ProductGroupTreeData* record;
  // Each group's node, the first of an id kept.
  std::unordered_map<int, FXCheckBoxTreeItem*> nodes;
};

// What a save changes of a node record, to put back when its unit rolls back.
struct Written {
  ProductGroupTreeData* record;
  int groupId;
  int parentId;
  int membershipId;
  int otherMemberCount;
};

}

FXDEFMAP(ProductGroupPanel) ProductGroupPanelMap[] = {
  FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, ProductGroupPanel::ID_GROUPTREE, ProductGroupPanel::onContextMenu),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupPanel::ID_CREATEGROUP, ProductGroupPanel::onCreateProductGroupClicked),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupPanel::ID_MODIFYGROUP, ProductGroupPanel::onModifyProductGroupClicked),
  FXMAPFUNC(FX::SEL_COMMAND, ProductGroupPanel::ID_DELETEGROUP, ProductGroupPanel::onDeleteProductGroupClicked),
  FXMAPFUNC(FX::SEL_UPDATE, ProductGroupPanel::ID_CREATEGROUP, ProductGroupPanel::onCreateProductGroupEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, ProductGroupPanel::ID_MODIFYGROUP, ProductGroupPanel::onModifyProductGroupEnabled),
  FXMAPFUNC(FX::SEL_UPDATE, ProductGroupPanel::ID_DELETEGROUP, ProductGroupPanel::onDeleteProductGroupEnabled),
};

FXIMPLEMENT(ProductGroupPanel, FX::FXVerticalFrame, ProductGroupPanelMap, ARRAYNUMBER(ProductGroupPanelMap))

ProductGroupPanel::ProductGroupPanel() : window(nullptr), database(nullptr), tree(nullptr), popup(nullptr) {}

ProductGroupPanel::ProductGroupPanel(FX::FXComposite* parent, PanelisedWindow* window, TobrelDatabase* db,
                                     const FX::FXString& itemColumn)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y),
      window(window),
      database(db),
      itemColumn(itemColumn) {
  // The tree stays empty until create() loads it.
  tree = new FXExt::FXCheckBoxTreeList(this, this, ID_GROUPTREE,
                                       FX::TREELIST_SINGLESELECT | FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES |
                                           FX::TREELIST_ROOT_BOXES | FXExt::CHECKBOXTREELIST_PROPAGATE |
                                           FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  Tobrel* app = static_cast<Tobrel*>(getApp());
  popup = new FX::FXMenuPane(this);
  new FX::FXMenuCommand(popup, translate("Új &csoport"), app->icon_add, this, ID_CREATEGROUP);
  new FX::FXMenuCommand(popup, translate("&Módosítás"), app->icon_edit, this, ID_MODIFYGROUP);
  new FX::FXMenuCommand(popup, translate("&Törlés"), app->icon_delete, this, ID_DELETEGROUP);
}

ProductGroupPanel::~ProductGroupPanel() {
  if (tree) {
    // A record is either on a node or in removedRecords, not in both, so none is deleted twice.
    for (FX::FXTreeItem* item = tree->getFirstItem(); item; item = following(item)) delete recordOf(item);
  }
  for (ProductGroupTreeData* record : removedRecords) delete record;
  delete popup;
}

ProductGroupTreeData* ProductGroupPanel::recordOf(const FX::FXTreeItem* item) {
  return item ? static_cast<ProductGroupTreeData*>(item->getData()) : nullptr;
}

void ProductGroupPanel::create() {
  FX::FXVerticalFrame::create();
  // A menu pane is a shell window and not a child of this frame, so it is created here and deleted
  // in the destructor by hand.
  popup->create();
  FXExt::FXWaitCursor waiting(getApp());
  load();
  for (FX::FXTreeItem* item = tree->getFirstItem(); item; item = following(item)) tree->expandTree(item);
}

void ProductGroupPanel::load() {
  PanelDataLoader loader(tree);
  ProductGroupPersister(database, window ? window->id : 0, itemColumn).load(&loader);
}

FX::FXTreeItem* ProductGroupPanel::getHighlighted() const {
  for (FX::FXTreeItem* item = tree->getFirstItem(); item; item = following(item))
    if (item->isSelected()) return item;
  return nullptr;
}

bool ProductGroupPanel::save() {
  ProductGroupPersister persister(database, window ? window->id : 0, itemColumn);
  std::vector<Written> written;
  // Whatever the save wrote goes back into the records when its unit rolls back.
  auto undoWhenRolledBack = [this, &written]() {
    if (written.empty()) return;
    // The callback holds its own copy of the list, as the local one ends with save(). Its record
    // pointers stay valid while the page lives, because records of removed nodes are kept too.
    AfterCommit::onRollback(database, life, [written]() {
      for (auto each = written.rbegin(); each != written.rend(); ++each) {
        each->record->groupId = each->groupId;
        each->record->parentId = each->parentId;
        each->record->membershipId = each->membershipId;
        each->record->otherMemberCount = each->otherMemberCount;
      }
    });
  };
  // Removals go first; a failure here returns before any record has been changed, so there is
  // nothing to put back.
  for (int id : removedIds) {
    if (!persister.deleteGroup(id)) return false;
  }
  bool stored = true;
  for (FX::FXTreeItem* item = tree->getFirstItem(); item && stored; item = following(item)) {
    ProductGroupTreeData* record = recordOf(item);
    if (record->modified) {
      // The old values are noted before anything changes, so a failed write is covered too.
      written.push_back({record, record->groupId, record->parentId, record->membershipId, record->otherMemberCount});
      // A record with parentId 0 below another node takes that node's current groupId. The walk
      // reaches parents before children, so with Y created under a new X, X is written before Y
      // looks up its id.
      if (record->parentId == 0 && item->getParent()) record->parentId = recordOf(item->getParent())->groupId;
      stored = persister.writeGroup(record);
      if (!stored) break;
    }
    const FXCheckBoxTreeItem* box = static_cast<const FXCheckBoxTreeItem*>(item);
    if (box->checkState == box->initialCheckState) continue;
    // Unticking deletes by the membership's id, ticking inserts by the group's id. The group
    // itself was written above, so a new group can be joined in the same pass.
    if (box->checkState != FXCheckBoxTreeItem::CHECKED)
      stored = persister.deleteMembership(record->membershipId);
    else if (record->membershipId == 0)
      stored = persister.insertMembership(record->groupId);
  }
  // Runs after a failed write as well, because records may have been changed by then.
  undoWhenRolledBack();
  return stored;
}

void ProductGroupPanel::getAllSelectedItems(FX::FXObjectListOf<FX::FXTreeItem>& list) const {
  getAllSelectedItems(list, tree->getFirstItem());
}

void ProductGroupPanel::getAllSelectedItems(FX::FXObjectListOf<FX::FXTreeItem>& list, FX::FXTreeItem* first) const {
  for (FX::FXTreeItem* item = first; item; item = item->getNext()) {
    const FX::FXint before = list.no();
    getAllSelectedItems(list, item->getFirst());
    // If the children's pass made the list grow, this node is an ancestor of a ticked one and
    // follows them. With only C ticked in A > B > C the list becomes C, B, A.
    if (list.no() > before || static_cast<FXCheckBoxTreeItem*>(item)->checkState == FXCheckBoxTreeItem::CHECKED)
      list.append(item);
  }
}

long ProductGroupPanel::onContextMenu(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // A release after dragging opens no menu and is left unhandled.
  if (event && event->moved) return 0;
  popup->popup(nullptr, event ? event->root_x : 0, event ? event->root_y : 0);
  getApp()->runModalWhileShown(popup);
  return 1;
}

long ProductGroupPanel::onCreateProductGroupClicked(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* highlighted = getHighlighted();
  FX::FXString label;
  label.format(translate("A(z) (%s alá) létrehozandó termékcsoport neve:"),
               highlighted ? highlighted->getText().text() : translate("Gyökér"));
  FX::FXString name;
  // Cancelling returns before a record exists, so nothing has to be freed.
  if (!FX::FXInputDialog::getString(name, window, translate("Termékcsoport létrehozása"), label)) return 1;
  ProductGroupTreeData* record = new ProductGroupTreeData();
  record->modified = true;
  record->parentId = highlighted ? recordOf(highlighted)->groupId : 0;
  record->name = name;
  // getHighlighted() returns the first selected node, so the old selection is cleared to leave
  // just the new one.
  tree->killSelection();
  FXCheckBoxTreeItem* item = tree->createItem(name, nullptr, nullptr, false, record);
  tree->appendItem(highlighted, item);
  tree->selectItem(item, TRUE);
  tree->setCurrentItem(item);
  if (highlighted) tree->expandTree(highlighted);
  tree->makeItemVisible(item);
  return 1;
}

long ProductGroupPanel::onModifyProductGroupClicked(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* highlighted = getHighlighted();
  if (!highlighted) return 1;
  ProductGroupTreeData* record = recordOf(highlighted);
  FX::FXString name = record->name;
  if (!FX::FXInputDialog::getString(name, window, translate("Termékcsoport módosítása"),
                                    translate("A termékcsoport neve:")))
    return 1;
  // Changes only the record and the shown text; the modified mark makes save() write the name.
  record->name = name;
  record->modified = true;
  tree->setItemText(highlighted, name);
  return 1;
}

long ProductGroupPanel::onDeleteProductGroupClicked(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTreeItem* highlighted = getHighlighted();
  if (!highlighted) return 1;
  // The node, then its subtree depth first.
  FX::FXTreeItem* end = highlighted;
  while (end && !end->getNext()) end = end->getParent();
  // Makes end the first node after the whole subtree. For B with child C and next sibling D it is
  // D, so the walk takes B and C; a null end lets it run to the end of the tree.
  if (end) end = end->getNext();
  for (FX::FXTreeItem* item = highlighted; item && item != end; item = following(item)) {
    ProductGroupTreeData* record = recordOf(item);
    // A group that was never stored has no row to delete, so only positive ids are queued.
    if (record->groupId > 0) removedIds.push_back(record->groupId);
    // Kept rather than deleted, since a rollback callback from an earlier save() may still point
    // to the record.
    removedRecords.push_back(record);
  }
  tree->removeItem(highlighted);
  return 1;
}

long ProductGroupPanel::onCreateProductGroupEnabled(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long ProductGroupPanel::onModifyProductGroupEnabled(FX::FXObject* sender, FX::FXSelector, void*) {
  sender->handle(this, FXSEL(FX::SEL_COMMAND, getHighlighted() ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE),
                 nullptr);
  return 1;
}

// Deleting needs a selected node just as renaming does.
long ProductGroupPanel::onDeleteProductGroupEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return onModifyProductGroupEnabled(sender, selector, data);
}

}
}
}
}
