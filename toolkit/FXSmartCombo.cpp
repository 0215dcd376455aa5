/*
 * Ties a text field, a drop button and a popup list together so that typing searches through a
 * loader. Key releases restart a timer; when it fires, the rows are loaded and the popup opens, or
 * closes when nothing matched. Key presses steer the open list, and a pick by key, click or timer
 * ends in onItemSelected(), which copies the label into the field and tells the target. A load
 * highlights its first row by itself, so hasSelection, not the highlight, says whether a row was
 * chosen.
 */
#include "FXSmartCombo.h"

#include "FXFitMenuButton.h"
#include "FXSmartList.h"
#include "FXSmartListLoader.h"

#include <fxkeys.h>

namespace FXExt {

// The text field, the button and the list all send to this combo and are told apart by ID. A key
// handler that returns 0 leaves the key to the text field; 1 consumes it.
FXDEFMAP(FXSmartCombo) FXSmartComboMap[] = {
  FXMAPFUNC(FX::SEL_KEYPRESS, FXSmartCombo::ID_TEXT, FXSmartCombo::onKeyPressed),
  FXMAPFUNC(FX::SEL_KEYRELEASE, FXSmartCombo::ID_TEXT, FXSmartCombo::onKeyReleased),
  FXMAPFUNC(FX::SEL_UPDATE, FXSmartCombo::ID_TEXT, FXButtonField::onUpdate),
  FXMAPFUNC(FX::SEL_COMMAND, FXSmartCombo::ID_MENUBUTTON, FXSmartCombo::onMenuButton),
  FXMAPFUNC(FX::SEL_COMMAND, FXSmartCombo::ID_LIST, FXSmartCombo::onItemSelected),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXSmartCombo::ID_SINGLE_TIMER, FXSmartCombo::onSingleItemSelectionTimeout),
  FXMAPFUNC(FX::SEL_TIMEOUT, FXSmartCombo::ID_LOAD_TIMER, FXSmartCombo::onLoadDataStart),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE, FXSmartCombo::onCmdSetStringValue),
};

FXIMPLEMENT(FXSmartCombo, FXButtonField, FXSmartComboMap, ARRAYNUMBER(FXSmartComboMap))

FXSmartCombo::FXSmartCombo() {}

FXSmartCombo::FXSmartCombo(FX::FXComposite* parent, FXSmartListLoader* loader, FX::FXObject* target,
                           FX::FXSelector message, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w,
                           FX::FXint h, FX::FXint, FX::FXint, FX::FXint, FX::FXint)
    : FXButtonField(parent, opts, x, y, w, h), loader(loader) {
  setTarget(target);
  setSelector(message);
  textField = new FX::FXTextField(this, 1, this, ID_TEXT, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0,
                                  0, 0, 0, 2, 2, 2, 2);
  popup = new FX::FXPopup(this, FX::POPUP_VERTICAL | FX::FRAME_LINE);
  list = new FXSmartList(popup, this, ID_LIST, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  list->setNumVisible(10);
  button = new FXFitMenuButton(this, FX::FXString::null, this, ID_MENUBUTTON, nullptr, popup, this,
                               FX::FRAME_RAISED | FX::FRAME_THICK | FX::ICON_BEFORE_TEXT | FX::LAYOUT_FILL_Y |
                                   FX::MENUBUTTON_DOWN,
                               0, 0, 0, 0, 0, 0, 0, 0);
  dropButton = button;
}

// The application keeps a pointer to this object for each pending timer, so both are cancelled
// before it goes.
FXSmartCombo::~FXSmartCombo() {
  getApp()->removeTimeout(this, ID_LOAD_TIMER);
  getApp()->removeTimeout(this, ID_SINGLE_TIMER);
}

FX::FXint FXSmartCombo::loadItems(bool autoSelect) {
  if (!loader) return 0;
  getApp()->beginWaitCursor();
  // A pick still pending from an earlier load must not fire on the new rows.
  getApp()->removeTimeout(this, ID_SINGLE_TIMER);
  list->clearItems();
  FX::FXObjectListOf<FXSmartListItem> rows = loader->loadData(getText());
  for (FX::FXint i = 0; i < rows.no(); i++) list->appendItem(rows[i]);
  const FX::FXint count = rows.no();
  // The popup grows with the hits up to ten rows: 4 hits show 4 rows, 25 show 10 and scroll.
  list->setNumVisible(FXMIN(count, 10));
  list->recalc();
  list->update();
  list->layout();
  if (count > 0) list->setSelectedItem(0);
  // A single hit is picked after 500 milliseconds, during which a key release can still cancel it.
  // A disabled combo gets no typing, so it hardly waits.
  if (count == 1 && autoSelect) getApp()->addTimeout(this, ID_SINGLE_TIMER, enabled ? 500 : 1);
  getApp()->endWaitCursor();
  return count;
}

void FXSmartCombo::appendItem(FXSmartListItem* item) { list->appendItem(item); }

FX::FXString FXSmartCombo::getText() const { return textField->getText(); }

// An open list keeps the text from being replaced while a row is being chosen. A disabled combo
// goes back to its first character even when the text is unchanged.
void FXSmartCombo::setText(const FX::FXString& text, bool) {
  if (text != textField->getText() && !isPaneShown()) textField->setText(text, FALSE);
  if (!enabled) {
    textField->setCursorPos(0);
    textField->makePositionVisible(0);
  }
}

FX::FXString FXSmartCombo::getSelectedItemId() const { return list->getSelectedItemId(); }

// A row is highlighted after each load with hits, so the flag is asked first: the record is handed
// out only once a row was chosen.
FX::FXString FXSmartCombo::getSelectedRecord() const {
  return hasSelection ? list->getSelectedRecord() : FX::FXString();
}

// An unknown id leaves an earlier choice in force.
bool FXSmartCombo::setSelectedItemId(const FX::FXString& id) {
  if (!list->setSelectedItemId(id)) return false;
  hasSelection = 1;
  return true;
}

FX::FXint FXSmartCombo::getNumItems() const { return list->getNumItems(); }

void FXSmartCombo::setObjectToFitList(FX::FXWindow* window) { button->setObjectToFit(window); }

void FXSmartCombo::disable() {
  textField->setCursorPos(0);
  textField->makePositionVisible(0);
  FXButtonField::disable();
  textField->update();
}

long FXSmartCombo::notifyTyped() {
  if (!silent) notifyChanged();
  return 1;
}

// Sends itself the message of the typing timer, so a forced load takes the same way through
// onLoadDataStart().
void FXSmartCombo::loadNow() { handle(this, FXSEL(FX::SEL_TIMEOUT, ID_LOAD_TIMER), nullptr); }

long FXSmartCombo::onKeyPressed(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // Ctrl+Space loads at once, however short the text is.
  if (event->code == KEY_space && (event->state & FX::CONTROLMASK)) {
    quickLoad = 1;
    loadNow();
    hasSelection = 0;
    return 0;
  }
  if (event->code == KEY_Escape) {
    button->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
    return 1;
  }
  // Any key not listed may change the text, so it drops the choice and goes on to the text field.
  switch (event->code) {
    case KEY_Up:
    case KEY_KP_Up:
    case KEY_Down:
    case KEY_KP_Down:
    case KEY_Page_Up:
    case KEY_KP_Page_Up:
    case KEY_Page_Down:
    case KEY_KP_Page_Down:
    case KEY_Home:
    case KEY_KP_Home:
    case KEY_End:
    case KEY_KP_End:
    case KEY_Tab:
    case KEY_Return:
    case KEY_KP_Enter:
      break;
    default:
      hasSelection = 0;
      return 0;
  }
  // The list's keys while it is open; the text field's while it is shut.
  if (!isPaneShown()) return 0;
  switch (event->code) {
    case KEY_Up:
    case KEY_KP_Up:
      list->moveSelectionUp();
      break;
    case KEY_Down:
    case KEY_KP_Down:
      list->moveSelectionDown();
      break;
    case KEY_Page_Up:
    case KEY_KP_Page_Up:
      list->moveSelectionPgUp();
      break;
    case KEY_Page_Down:
    case KEY_KP_Page_Down:
      list->moveSelectionPgDown();
      break;
    case KEY_Home:
    case KEY_KP_Home:
      list->moveSelectionHome();
      break;
    case KEY_End:
    case KEY_KP_End:
      list->moveSelectionEnd();
      break;
    default:
      // Only Tab, Return and keypad Enter get here. The key is noted because its release comes
      // when the list is already shut and would otherwise start a new search.
      pickingKey = event->code;
      onItemSelected(this, 0, nullptr);
      break;
  }
  return 1;
}

// Works on the release because the text field holds the typed character by then. Each release
// cancels the pending load, so only a pause in typing lets one start.
long FXSmartCombo::onKeyReleased(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXEvent* event = static_cast<const FX::FXEvent*>(data);
  // A key after a single hit leaves the pick to the user.
  getApp()->removeTimeout(this, ID_LOAD_TIMER);
  getApp()->removeTimeout(this, ID_SINGLE_TIMER);
  if (pickingKey && event->code == pickingKey) {
    // The press picked a row and told the target already.
    pickingKey = 0;
    return 1;
  }
  switch (event->code) {
    case KEY_Up:
    case KEY_Down:
    case KEY_Page_Up:
    case KEY_Page_Down:
    case KEY_Escape:
    case KEY_KP_Up:
    case KEY_KP_Down:
    case KEY_KP_Page_Up:
    case KEY_KP_Page_Down:
      return 1;
    case KEY_Return:
    case KEY_KP_Enter:
      if (isPaneShown()) return onItemSelected(this, 0, nullptr);
      // With the list shut, Return searches without waiting for the pause or for minFilterLength.
      loadNow();
      break;
    case KEY_BackSpace:
    case KEY_Delete:
    case KEY_Home:
    case KEY_End:
    case KEY_Left:
    case KEY_Right:
    case KEY_KP_Delete:
    case KEY_KP_Home:
    case KEY_KP_End:
    case KEY_KP_Left:
    case KEY_KP_Right:
      // Correcting or moving within the text slows the next search: a character typed afterwards
      // waits 3 * 500 = 1500 milliseconds instead of 500, until opening the list sets quickLoad
      // again.
      quickLoad = 0;
      break;
    case KEY_Insert:
    case KEY_KP_Insert:
    case KEY_F1:
    case KEY_F2:
    case KEY_F3:
    case KEY_F4:
    case KEY_F5:
    case KEY_F6:
    case KEY_F7:
    case KEY_F8:
    case KEY_F9:
    case KEY_F10:
      break;
    default:
      if (textField->getText().length() >= minFilterLength)
        getApp()->addTimeout(this, ID_LOAD_TIMER, quickLoad ? loadDelay : 3 * loadDelay);
      break;
  }
  return notifyTyped();
}

// Opening by the button passes false, so even a single hit waits for the user to pick it.
long FXSmartCombo::onMenuButton(FX::FXObject*, FX::FXSelector, void*) {
  quickLoad = 1;
  loadItems(false);
  return 1;
}

// The single-hit timer is removed so that a row is not picked twice. The popup is closed and
// hasSelection set before the target is told, so its handler can already ask for
// getSelectedRecord().
long FXSmartCombo::onItemSelected(FX::FXObject*, FX::FXSelector, void*) {
  getApp()->removeTimeout(this, ID_SINGLE_TIMER);
  textField->setText(list->getSelectedItemText(), FALSE);
  button->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  hasSelection = 1;
  notifyChanged();
  return 1;
}

long FXSmartCombo::onSingleItemSelectionTimeout(FX::FXObject*, FX::FXSelector, void*) {
  // Asked again here, since the flag may have been switched off while the timer ran.
  if (autoSelectSingle) {
    list->setOnlyItemSelected();
    onItemSelected(this, 0, nullptr);
  }
  return 1;
}

long FXSmartCombo::onLoadDataStart(FX::FXObject*, FX::FXSelector, void*) {
  // Opening the list from the shut state counts as the drop button; the
  // rows are loaded once, before the popup takes their height.
  if (!button->isPosted()) quickLoad = 1;
  // No hits, or no loader, close a popup left open by an earlier load.
  if (loadItems(autoSelectSingle) > 0)
    button->postFitted();
  else
    button->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  return 1;
}

// Lets a data target write the text; `data` must point to an FXString. As in setText(), an open
// list keeps its text.
long FXSmartCombo::onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXString& text = *static_cast<FX::FXString*>(data);
  if (text != getText()) setText(text, false);
  return 1;
}

}
