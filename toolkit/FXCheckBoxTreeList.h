#ifndef FXCHECKBOXTREELIST_H
#define FXCHECKBOXTREELIST_H

#include <fx.h>

namespace FXExt {

// Keeps ancestors and descendants consistent; the first option bit above the
// toolkit tree list's own.
enum { CHECKBOXTREELIST_PROPAGATE = 0x04000000 };

// A tree item with a three-state check box shown as its icon.
class FXCheckBoxTreeItem : public FX::FXTreeItem {
  FXDECLARE(FXCheckBoxTreeItem)
public:
  enum { UNCHECKED = 0, CHECKED = 1, PARTLY_CHECKED = 2 };

  FX::FXint checkState = UNCHECKED;
  // The state the item was created or loaded with; the list never changes it.
  FX::FXint initialCheckState = UNCHECKED;

  FXCheckBoxTreeItem(const FX::FXString& text, FX::FXint state, void* data);

  // Whether this item, a later sibling or a descendant of these is checked
  // or partly checked; asked of an item's first child.
  bool hasCheckedChild() const;

protected:
  FXCheckBoxTreeItem() {}
};

// A tree list of check-box items. A release on an item's icon toggles it;
// with CHECKBOXTREELIST_PROPAGATE checking an item greys its unchecked
// ancestors, and unchecking it unchecks its subtree and clears the grey of
// ancestors left without a checked descendant. Nothing is notified; the
// owner reads the states.
class FXCheckBoxTreeList : public FX::FXTreeList {
  FXDECLARE(FXExt::FXCheckBoxTreeList)
public:
  FXCheckBoxTreeList(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
                     FX::FXuint opts = FX::TREELIST_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
                     FX::FXint h = 0);
  ~FXCheckBoxTreeList() override;

  void create() override;

  // The icon arguments are not used: the icon shows the state.
  FXCheckBoxTreeItem* createItem(const FX::FXString& text, FX::FXIcon* openIcon, FX::FXIcon* closedIcon, bool checked,
                                 void* data);
  // Appends and propagates.
  FXCheckBoxTreeItem* appendItem(FX::FXTreeItem* parent, FXCheckBoxTreeItem* item, bool notify = false);
  // Appends without propagating.
  FXCheckBoxTreeItem* appendItem(FX::FXTreeItem* parent, const FX::FXString& text, FX::FXIcon* openIcon,
                                 FX::FXIcon* closedIcon, bool checked, void* data, bool notify = false);
  // Unchecks and propagates, then removes.
  void removeItem(FX::FXTreeItem* item, bool notify = false);

  void unCheckDown(FXCheckBoxTreeItem* item);
  void greyUp(FXCheckBoxTreeItem* item);
  void unGreyUp(FXCheckBoxTreeItem* item);
  void applyToParent(FXCheckBoxTreeItem* item);

  long onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXCheckBoxTreeList() {}
  // Items the toolkit's own operations make are check-box items too.
  FX::FXTreeItem* createItem(const FX::FXString& text, FX::FXIcon* openIcon, FX::FXIcon* closedIcon,
                             void* data) override;

private:
  void setState(FXCheckBoxTreeItem* item, FX::FXint state);
  FX::FXIcon* iconFor(FX::FXint state) const;

  FX::FXIcon* checkedIcon = nullptr;
  FX::FXIcon* uncheckedIcon = nullptr;
  FX::FXIcon* partlyCheckedIcon = nullptr;
};

}

#endif
