/*
 * Builds two list columns with arrow buttons and moves marked items between or within them. The
 * widget is itself the target of its lists and buttons, so double clicks and arrow presses come
 * back through the message map, where a double click shares its handler with the arrow that moves
 * items the same way. The lists hold all the state, and the handlers change them without
 * notification.
 */
#include "FXDualList.h"

#include <initializer_list>
#include <utility>

namespace FXExt {

FXDEFMAP(FXDualList) FXDualListMap[] = {
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, FXDualList::ID_FROM_LIST, FXDualList::onCmdMakeSelected),
  FXMAPFUNC(FX::SEL_COMMAND, FXDualList::ID_MAKE_SELECTED, FXDualList::onCmdMakeSelected),
  FXMAPFUNC(FX::SEL_DOUBLECLICKED, FXDualList::ID_TO_LIST, FXDualList::onCmdMakeUnSelected),
  FXMAPFUNC(FX::SEL_COMMAND, FXDualList::ID_MAKE_UNSELECTED, FXDualList::onCmdMakeUnSelected),
  FXMAPFUNC(FX::SEL_COMMAND, FXDualList::ID_MOVE_UP, FXDualList::onCmdMoveUp),
  FXMAPFUNC(FX::SEL_COMMAND, FXDualList::ID_MOVE_DOWN, FXDualList::onCmdMoveDown),
};

FXIMPLEMENT(FXDualList, FX::FXHorizontalFrame, FXDualListMap, ARRAYNUMBER(FXDualListMap))

FXDualList::FXDualList(FX::FXComposite* parent, const FX::FXString& availableCaption,
                       const FX::FXString& selectedCaption, FX::FXuint opts)
    : FX::FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  // FOX lays out children in creation order, so the available column comes first. Its arrows move
  // items across, while those of the second column reorder the selected items.
  fromList = addColumn(availableCaption, ID_FROM_LIST, FX::ARROW_RIGHT, ID_MAKE_SELECTED, FX::ARROW_LEFT,
                       ID_MAKE_UNSELECTED);
  toList = addColumn(selectedCaption, ID_TO_LIST, FX::ARROW_UP, ID_MOVE_UP, FX::ARROW_DOWN, ID_MOVE_DOWN);
}

// The widgets made here belong to their parent windows, which delete them; only the list is
// returned, because the handlers need it later.
FX::FXList* FXDualList::addColumn(const FX::FXString& caption, FX::FXSelector listId, FX::FXuint firstArrow,
                                  FX::FXSelector firstId, FX::FXuint secondArrow, FX::FXSelector secondId) {
  FX::FXVerticalFrame* column =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2);
  new FX::FXLabel(column, caption, nullptr, FX::LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  FX::FXHorizontalFrame* row =
      new FX::FXHorizontalFrame(column, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // The list draws no border of its own, so this frame supplies the sunken edge.
  FX::FXVerticalFrame* box = new FX::FXVerticalFrame(
      row, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXList* list = new FX::FXList(box, this, listId, FX::LIST_EXTENDEDSELECT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  FX::FXVerticalFrame* arrows =
      new FX::FXVerticalFrame(row, FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  for (const auto& arrow : {std::make_pair(firstArrow, firstId), std::make_pair(secondArrow, secondId)}) {
    FX::FXArrowButton* button = new FX::FXArrowButton(arrows, this, arrow.second,
                                                      arrow.first | FX::FRAME_RAISED | FX::FRAME_THICK, 0, 0, 0, 0,
                                                      2, 2, 2, 2);
    button->setArrowSize(10);
  }
  return list;
}

FX::FXint FXDualList::appendFromListItem(const FX::FXString& text, FX::FXIcon* icon, void* data) {
  return fromList->appendItem(text, icon, data, FALSE);
}

FX::FXint FXDualList::appendToListItem(const FX::FXString& text, FX::FXIcon* icon, void* data) {
  return toList->appendItem(text, icon, data, FALSE);
}

void FXDualList::moveSelected(FX::FXList* from, FX::FXList* to) {
  // The insertion index stays fixed while the source is walked backwards, which keeps the order.
  // With two items in the target and A and C marked, C goes to index 2, then A goes to 2 and
  // pushes C to 3. Walking backwards also keeps the indices still to be visited valid after a
  // removal.
  const FX::FXint end = to->getNumItems();
  for (FX::FXint i = from->getNumItems() - 1; i >= 0; i--) {
    if (!from->isItemSelected(i)) continue;
    // Removing an item deletes it, so the target list gets a new one with the same text, icon and
    // data.
    FX::FXListItem* item = new FX::FXListItem(from->getItemText(i), from->getItemIcon(i), from->getItemData(i));
    // The item stays marked, so the next arrow press can reorder it or move it back.
    item->setSelected(TRUE);
    to->insertItem(end, item, FALSE);
    from->removeItem(i, FALSE);
  }
}

long FXDualList::onCmdMakeSelected(FX::FXObject*, FX::FXSelector, void*) {
  moveSelected(fromList, toList);
  return 1;
}

long FXDualList::onCmdMakeUnSelected(FX::FXObject*, FX::FXSelector, void*) {
  moveSelected(toList, fromList);
  return 1;
}

long FXDualList::onCmdMoveUp(FX::FXObject*, FX::FXSelector, void*) {
  // Ascending order moves each item one place at most; descending would meet a moved item again
  // and carry it to the top. With B and C marked, A B C becomes B A C, then B C A.
  for (FX::FXint i = 1; i < toList->getNumItems(); i++)
    if (toList->isItemSelected(i)) toList->moveItem(i - 1, i, FALSE);
  return 1;
}

long FXDualList::onCmdMoveDown(FX::FXObject*, FX::FXSelector, void*) {
  // Descending for the mirrored reason: an item moved down to i + 1 is not visited again. A list
  // with fewer than two items skips the loop.
  for (FX::FXint i = toList->getNumItems() - 2; i >= 0; i--)
    if (toList->isItemSelected(i)) toList->moveItem(i + 1, i, FALSE);
  return 1;
}

}
