#ifndef KORVANE_DBTREELISTTABLEITEM_H
#define KORVANE_DBTREELISTTABLEITEM_H

#include "DBTableItem.h"

#include <fx.h>

#include <cstdlib>
#include <unordered_map>

namespace Korvane {

// A cell whose value is the id of a node of a tree, such as a product group:
// it shows the node's name and is edited in a drop-down tree of every node,
// nested by parent. `T` is the node record, with the fields `groupId`,
// `parentId` and `name`; the table's owner fills the node list and keeps it
// alive while the cells exist (all cells of a column may share it). The
// record's value is the decimal text of the chosen id.
//
// The metaclass and the message dispatch are defined once, by the library
// that owns the node record; every other member is compiled by each user.
template <class T>
class DBTreeListTableItem : public FX::FXTableItem {
public:
  static const FX::FXMetaClass metaClass;
  static FX::FXObject* manufacture() { return new DBTreeListTableItem<T>(); }
  long handle(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  const FX::FXMetaClass* getMetaClass() const override { return &metaClass; }

  // The record's value becomes the decimal text of its number ("0" when it
  // is none), and the label the name of the first node of that id, if any.
  DBTreeListTableItem(const FX::FXString& text, FX::FXIcon* icon, DBTableDataItem* data, FX::FXObjectListOf<T>* nodes)
      : FX::FXTableItem(text, icon, nullptr), nodes(nodes) {
    setTableRecord(this, data ? data : new DBTableDataItem());
    DBTableDataItem* record = tableRecord(this);
    const int id = int(strtol(record->value.text(), nullptr, 10));
    record->value = FX::FXStringVal(id);
    for (FX::FXint i = 0; nodes && i < nodes->no(); i++) {
      if ((*nodes)[i]->groupId == id) {
        FX::FXTableItem::setText((*nodes)[i]->name);
        break;
      }
    }
  }
  ~DBTreeListTableItem() override { delete tableRecord(this); }

  // A tree box of every node in list order, each under the first node of its
  // parent id listed before it (else at the top), the stored one current.
  FX::FXWindow* getControlFor(FX::FXTable* table) override {
    FX::FXTreeListBox* box =
        new FX::FXTreeListBox(table, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK, 0, 0, 0, 0, table->getMarginLeft(),
                              table->getMarginRight(), table->getMarginTop(), table->getMarginBottom());
    const DBTableDataItem* record = tableRecord(this);
    const int current = record ? int(strtol(record->value.text(), nullptr, 10)) : 0;
    std::unordered_map<int, FX::FXTreeItem*> byId;
    FX::FXTreeItem* stored = nullptr;
    const FX::FXint count = nodes ? nodes->no() : 0;
    for (FX::FXint i = 0; i < count; i++) {
      T* node = (*nodes)[i];
      const auto parent = byId.find(node->parentId);
      FX::FXTreeItem* item =
          box->appendItem(parent == byId.end() ? nullptr : parent->second, node->name, nullptr, nullptr, node);
      byId.emplace(node->groupId, item);
      if (node->groupId == current) stored = item;
    }
    // The box makes its first item current by itself.
    box->setCurrentItem(stored, FALSE);
    box->create();
    box->setFont(table->getFont());
    box->setNumVisible(count < 20 ? count : 20);
    return box;
  }

  // The box's current node, when there is one, becomes the cell's value.
  void setFromControl(FX::FXWindow* control) override {
    FX::FXTreeListBox* box = dynamic_cast<FX::FXTreeListBox*>(control);
    FX::FXTreeItem* item = box ? box->getCurrentItem() : nullptr;
    if (!item) return;
    FX::FXTableItem::setText(item->getText());
    DBTableDataItem* record = tableRecord(this);
    if (!record) setTableRecord(this, record = new DBTableDataItem());
    record->value = FX::FXStringVal(static_cast<T*>(item->getData())->groupId);
  }

  // The first item, depth first from `first` (an item, its subtree, its
  // following siblings), whose node has the id; null when none has.
  static FX::FXTreeItem* getParentNode(FX::FXTreeItem* first, int groupId) {
    for (FX::FXTreeItem* item = first; item; item = item->getNext()) {
      if (item->getData() && static_cast<T*>(item->getData())->groupId == groupId) return item;
      if (FX::FXTreeItem* found = getParentNode(item->getFirst(), groupId)) return found;
    }
    return nullptr;
  }

protected:
  DBTreeListTableItem() : nodes(nullptr) {}

private:
  FX::FXObjectListOf<T>* nodes;
};

}

#endif
