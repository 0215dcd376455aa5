/*
 * Adds type-ahead to the toolkit combo box. onKeyPress sorts out the keys that belong to the
 * target or to the toolkit, appends the others to the lookup text and restarts a timer; lookUp
 * then searches the list and pick makes the match current. The lookup text lives until the timer
 * fires or a search fails, and while it is empty the next key starts a new search from the item
 * then current.
 */
#include "FXComboBox.h"

#include <fxkeys.h>

namespace FXExt {

FXDEFMAP(FXComboBox) FXComboBoxMap[] = {
  FXMAPFUNC(FX::SEL_KEYPRESS, 0, FXComboBox::onKeyPress),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXComboBox::ID_LOOKUP_TIMER, FXComboBox::onLookupTimer),
};

}

FXIMPLEMENT(FXExt::FXComboBox, FX::FXComboBox, FXExt::FXComboBoxMap, ARRAYNUMBER(FXExt::FXComboBoxMap))

namespace FXExt {

namespace {

// Keys that keep the toolkit's meaning in a combo box.
bool isToolkitKey(FX::FXuint code) {
  // The space key is listed although it is printable, so it does not extend a lookup.
  switch (code) {
    case KEY_space:
    case KEY_Return:
    case KEY_KP_Enter:
    case KEY_KP_Space:
    case KEY_Home:
    case KEY_End:
    case KEY_Left:
    case KEY_Right:
    case KEY_Up:
    case KEY_Down:
    case KEY_Page_Up:
    case KEY_Page_Down:
    case KEY_KP_Home:
    case KEY_KP_Left:
    case KEY_KP_Up:
    case KEY_KP_Right:
    case KEY_KP_Down:
    case KEY_KP_Page_Up:
    case KEY_KP_Page_Down:
    case KEY_KP_End:
    case KEY_Shift_L:
    case KEY_Shift_R:
    case KEY_Control_L:
    case KEY_Control_R:
    case KEY_Alt_L:
    case KEY_Alt_R:
      return true;
    default:
      return false;
  }
}

}

FXComboBox::FXComboBox(FX::FXComposite* parent, FX::FXint cols, FX::FXObject* target, FX::FXSelector message,
                       FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl,
                       FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXComboBox(parent, cols, target, message, opts, x, y, w, h, pl, pr, pt, pb) {}

FXComboBox::~FXComboBox() { getApp()->removeTimeout(this, ID_LOOKUP_TIMER); }

void FXComboBox::detach() {
  // The timer holds a pointer to this object, so it must be gone before the window is.
  getApp()->removeTimeout(this, ID_LOOKUP_TIMER);
  FX::FXComboBox::detach();
}

void FXComboBox::destroy() {
  getApp()->removeTimeout(this, ID_LOOKUP_TIMER);
  FX::FXComboBox::destroy();
}

long FXComboBox::onKeyPress(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  if (!isEnabled()) return FX::FXComboBox::onKeyPress(sender, selector, data);
  // The target gets the key first; a nonzero answer means it has dealt with it.
  if (target && target->handle(this, FXSEL(FX::SEL_KEYPRESS, message), data)) return 1;
  if (quietLookup && (event->code == KEY_Return || event->code == KEY_KP_Enter) && !isPaneShown()) {
    // Items found quietly were not announced, so Return reports the final text here. With the list
    // popped up, Return is left to the toolkit.
    if (target) target->handle(this, FXSEL(FX::SEL_COMMAND, message), (void*)getText().text());
    return 1;
  }
  const FX::FXString& typed = event->text;
  if (isToolkitKey(event->code) || typed.empty() || static_cast<FX::FXuchar>(typed[0]) < 32 ||
      (event->state & (FX::CONTROLMASK | FX::ALTMASK)) || !FX::Unicode::isPrint(typed.wc(0)))
    return FX::FXComboBox::onKeyPress(sender, selector, data);
  // Remembered at the first key only, because each match moves the current item.
  if (lookup.empty()) lookupStart = getCurrentItem();
  lookup.append(typed);
  // Adding the same timer again reschedules it, so the pause is counted from the latest key.
  getApp()->addTimeout(this, ID_LOOKUP_TIMER, getApp()->getTypingSpeed());
  if (!lookUp()) {
    lookup.clear();
    if (getCurrentItem() != lookupStart) pick(lookupStart);
  }
  return 1;
}

bool FXComboBox::lookUp() {
  const FX::FXint count = list->getNumItems();
  // The search includes the current item, so a longer lookup can stay on it. With "Bar", "Baz",
  // "Foo" and Foo current, typing B wraps to Bar, a keeps Bar and z moves on to Baz. An empty list
  // finds nothing.
  const FX::FXint start = FXMAX(list->getCurrentItem(), 0);
  for (FX::FXint n = 0; n < count; n++) {
    const FX::FXint index = (start + n) % count;
    if (FX::compare(list->getItemText(index), lookup, lookup.length()) != 0) continue;
    pick(index);
    return true;
  }
  return false;
}

void FXComboBox::pick(FX::FXint index) {
  const FX::FXbool notify = quietLookup ? FALSE : TRUE;
  list->killSelection(notify);
  // With -1 there is nothing to select, and the cleared selection is what remains.
  if (index >= 0) {
    list->makeItemVisible(index);
    list->selectItem(index, notify);
    list->setAnchorItem(index);
  }
  setCurrentItem(index, notify);
}

long FXComboBox::onLookupTimer(FX::FXObject*, FX::FXSelector, void*) {
  lookup.clear();
  return 1;
}

}
