#ifndef FXDUALLIST_H
#define FXDUALLIST_H

#include <fx.h>

namespace FXExt {

// Two lists side by side, the available and the selected items, with arrow
// buttons (or double clicks) that move the marked items across and reorder
// the selected ones. Nothing is notified; the owner reads the lists.
class FXDualList : public FX::FXHorizontalFrame {
  FXDECLARE(FXDualList)
public:
  enum {
    ID_FROM_LIST = FX::FXHorizontalFrame::ID_LAST,
    ID_TO_LIST,
    ID_MAKE_SELECTED,
    ID_MAKE_UNSELECTED,
    ID_MOVE_UP,
    ID_MOVE_DOWN,
    ID_LAST
  };

  FXDualList(FX::FXComposite* parent, const FX::FXString& availableCaption, const FX::FXString& selectedCaption,
             FX::FXuint opts = 0);

  // Both answer the new item's index.
  FX::FXint appendFromListItem(const FX::FXString& text, FX::FXIcon* icon = nullptr, void* data = nullptr);
  FX::FXint appendToListItem(const FX::FXString& text, FX::FXIcon* icon = nullptr, void* data = nullptr);

  FX::FXList* getFromList() const { return fromList; }
  FX::FXList* getToList() const { return toList; }

  long onCmdMakeSelected(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMakeUnSelected(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMoveUp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMoveDown(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXDualList() {}

private:
  // One column: the caption over the list with its two arrow buttons.
  FX::FXList* addColumn(const FX::FXString& caption, FX::FXSelector listId, FX::FXuint firstArrow,
                        FX::FXSelector firstId, FX::FXuint secondArrow, FX::FXSelector secondId);
  // The marked items of `from` go after the items of `to`, in their order.
  static void moveSelected(FX::FXList* from, FX::FXList* to);

  FX::FXList* fromList = nullptr;
  FX::FXList* toList = nullptr;
};

}

#endif
