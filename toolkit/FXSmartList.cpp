/*
 * Moves a list's highlight by marking items directly, which sends the target no message. The move
 * methods work out a wished index from the current row and hand it through moveSelectionTo() to
 * setSelectedItem(), which clamps it to the rows there are. The rows must be FXSmartListItem
 * objects, since ids and records are read through an unchecked cast.
 */
#include "FXSmartList.h"

#include "FXSmartListItem.h"

namespace FXExt {

FXIMPLEMENT(FXSmartList, FX::FXList, nullptr, 0)

FXSmartList::FXSmartList() {}

FXSmartList::FXSmartList(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FX::FXuint opts,
                         FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint, FX::FXint, FX::FXint,
                         FX::FXint)
    : FX::FXList(parent, target, message, opts, x, y, w, h) {}

FXSmartList::~FXSmartList() { delete smallFont; }

FX::FXint FXSmartList::getSelectedIndex() const {
  for (FX::FXint i = 0; i < getNumItems(); i++)
    if (isItemSelected(i)) return i;
  return -1;
}

FX::FXString FXSmartList::getSelectedItemText() const {
  const FX::FXint index = getSelectedIndex();
  return index < 0 ? FX::FXString() : getItemText(index);
}

FX::FXString FXSmartList::getSelectedItemId() const {
  const FX::FXint index = getSelectedIndex();
  return index < 0 ? FX::FXString() : static_cast<FXSmartListItem*>(getItem(index))->getId();
}

FX::FXString FXSmartList::getSelectedRecord() const {
  const FX::FXint index = getSelectedIndex();
  return index < 0 ? FX::FXString() : static_cast<FXSmartListItem*>(getItem(index))->getRecord();
}

bool FXSmartList::setSelectedItemId(const FX::FXString& id) {
  for (FX::FXint i = 0; i < getNumItems(); i++) {
    if (static_cast<FXSmartListItem*>(getItem(i))->getId() == id) {
      getItem(i)->setSelected(TRUE);
      updateItem(i);
      return true;
    }
  }
  return false;
}

void FXSmartList::setSelectedItem(FX::FXint i) {
  if (getNumItems() == 0) return;
  i = FXCLAMP(0, i, getNumItems() - 1);
  getItem(i)->setSelected(TRUE);
  updateItem(i);
  makeItemVisible(i);
}

// setSelectedItem() clears no other mark, so the old row is unmarked here first. With no row
// marked the current index is -1: Up asks for -2, Down for 0, and both land on the first row.
void FXSmartList::moveSelectionTo(FX::FXint index) {
  const FX::FXint selected = getSelectedIndex();
  if (selected >= 0) {
    getItem(selected)->setSelected(FALSE);
    updateItem(selected);
  }
  setSelectedItem(index);
}

void FXSmartList::moveSelectionUp() { moveSelectionTo(getSelectedIndex() - 1); }

void FXSmartList::moveSelectionDown() { moveSelectionTo(getSelectedIndex() + 1); }

// A page is one row less than the visible ones, so one row stays as a guide: with 10 visible, row
// 12 goes to row 3.
void FXSmartList::moveSelectionPgUp() { moveSelectionTo(getSelectedIndex() - getNumVisible() + 1); }

void FXSmartList::moveSelectionPgDown() { moveSelectionTo(getSelectedIndex() + getNumVisible() - 1); }

void FXSmartList::moveSelectionHome() { moveSelectionTo(0); }

void FXSmartList::moveSelectionEnd() { moveSelectionTo(getNumItems() - 1); }

void FXSmartList::setOnlyItemSelected() {
  if (getNumItems() == 1) getItem(0)->setSelected(TRUE);
}

// Must agree with FXSmartListItem::getHeight(): 10 rows in a font 15 pixels high take 10 * 36 =
// 360 pixels.
FX::FXint FXSmartList::getDefaultHeight() {
  if (getNumVisible() == 0) return FX::FXList::getDefaultHeight();
  return getNumVisible() * (2 * getFont()->getFontHeight() + 6);
}

// Built at first use and then kept, so a later change of the list font is not followed. Sizes are
// tenths of a point: 90 becomes 85. The list owns the font.
FX::FXFont* FXSmartList::getSmallFont() const {
  if (!smallFont) {
    FX::FXFontDesc description;
    getFont()->getFontDesc(description);
    description.size = FXMAX(description.size - 5, 10);
    smallFont = new FX::FXFont(getApp(), description);
    smallFont->create();
  }
  return smallFont;
}

}
