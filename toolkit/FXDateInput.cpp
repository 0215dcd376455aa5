/*
 * Couples a text field with a month calendar in a popup so that each follows the other. Typed text
 * runs through onDateEntered and scanDate into the calendar; a clicked day or Return runs through
 * onDateSelected back into the text. Both sides are written without messages of their own, so
 * notifyChanged is called by hand where the target must hear.
 */
#include "FXDateInput.h"

#include "FXDatePicker.h"

#include <fxkeys.h>

#include <cstdio>

namespace FXExt {

FXDEFMAP(FXDateInput) FXDateInputMap[] = {
  FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, FXDateInput::ID_PICKER, FXDateInput::onDateSelected),
  FXMAPFUNC(FX::SEL_CHANGED, FXDateInput::ID_TEXT, FXDateInput::onDateEntered),
  FXMAPFUNC(FX::SEL_KEYPRESS, FXDateInput::ID_TEXT, FXDateInput::onKeyPress),
  FXMAPFUNC(FX::SEL_KEYRELEASE, FXDateInput::ID_TEXT, FXDateInput::onKeyReleased),
  FXMAPFUNC(FX::SEL_UPDATE, FXDateInput::ID_TEXT, FXButtonField::onUpdate),
  FXMAPFUNC(FX::SEL_KEYPRESS, FXDateInput::ID_BUTTON, FXDateInput::onPaneKeyPress),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE, FXDateInput::onCmdSetStringValue),
};

FXIMPLEMENT(FXDateInput, FXButtonField, FXDateInputMap, ARRAYNUMBER(FXDateInputMap))

FXDateInput::FXDateInput() {}

FXDateInput::FXDateInput(FX::FXComposite* parent, FXDatePickerHoliday* holiday, FX::FXObject* target,
                         FX::FXSelector message, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                         FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FXButtonField(parent, opts, x, y, w, h) {
  setTarget(target);
  setSelector(message);
  textField = new FX::FXTextField(this, 10, this, ID_TEXT, 0, 0, 0, 0, 0, pl, pr, pt, pb);
  popup = new FX::FXPopup(this, FX::POPUP_VERTICAL | FX::FRAME_LINE);
  picker = new FXDatePicker(popup, holiday, this, ID_PICKER, 0, 0, 0, 0, 0, 2, 2, 2, 2);
  dropButton = new FX::FXMenuButton(this, FX::FXString::null, nullptr, popup,
                                    FX::FRAME_RAISED | FX::FRAME_THICK | FX::MENUBUTTON_ATTACH_RIGHT);
  dropButton->setTarget(this);
  dropButton->setSelector(ID_BUTTON);
  dropButton->setXOffset(border);
  dropButton->setYOffset(border);
}

bool FXDateInput::scanDate(const FX::FXString& text, FX::FXDate& date) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(text.text(), "%4d.%2d.%2d", &year, &month, &day) != 3) return false;
  if (month > 12) month = 12;
  if (year < 1 || year > 2999 || month < 1 || day < 1 || day > 31) return false;
  date = FX::FXDate(year, month, day);
  return true;
}

FX::FXString FXDateInput::getValue(char) const { return textField->getText(); }

void FXDateInput::setValue(FX::FXString value, bool notify) {
  value.substitute('-', '.');
  textField->setText(value, FALSE);
  // The target is told before the calendar moves. setText sends no message here, hence the direct
  // call of onDateEntered below.
  if (notify) notifyChanged();
  onDateEntered(this, FXSEL(FX::SEL_CHANGED, ID_TEXT), nullptr);
}

void FXDateInput::setDate(FX::FXDate date) {
  textField->setText(FX::FXStringFormat("%04d.%02d.%02d", date.year(), date.month(), date.day()), FALSE);
}

// Arrow and page keys come here and send no SEL_CHANGED; that waits until Return reaches
// onDateSelected.
void FXDateInput::moveTo(FX::FXDate date) {
  picker->setSelectedDate(date);
  setDate(date);
}

long FXDateInput::onDateSelected(FX::FXObject*, FX::FXSelector, void*) {
  dropButton->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  popup->hide();
  // Asks the picker instead of reading the message data, which lets onPaneKeyPress call this
  // method with a null pointer.
  setDate(picker->getSelectedDate());
  notifyChanged();
  return 1;
}

long FXDateInput::onDateEntered(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXDate date;
  // Half-typed text such as 2024.3 fails the scan and leaves the calendar where it was.
  if (scanDate(textField->getText(), date)) picker->setSelectedDate(date);
  return 1;
}

// Returns 0 so that the text field still handles the key itself. The text is not changed yet at
// this point; the key release reports the result.
long FXDateInput::onKeyPress(FX::FXObject*, FX::FXSelector, void*) {
  notifyChanged();
  return 0;
}

long FXDateInput::onKeyReleased(FX::FXObject*, FX::FXSelector, void*) {
  notifyChanged();
  return 1;
}

long FXDateInput::onPaneKeyPress(FX::FXObject*, FX::FXSelector, void* data) {
  // The owner's target is offered each key first, and a nonzero answer keeps the calendar from
  // moving.
  if (target && target->handle(this, FXSEL(FX::SEL_KEYPRESS, message), data)) return 1;
  const FX::FXDate selected = picker->getSelectedDate();
  switch (static_cast<const FX::FXEvent*>(data)->code) {
    case KEY_Return:
    case KEY_KP_Enter:
    case KEY_ISO_Enter:
      onDateSelected(this, FXSEL(FX::SEL_LEFTBUTTONPRESS, ID_PICKER), nullptr);
      textField->setFocus();
      return 1;
    case KEY_Left:
    case KEY_KP_Left:
      moveTo(selected + (-1));
      return 1;
    case KEY_Right:
    case KEY_KP_Right:
      moveTo(selected + 1);
      return 1;
    case KEY_Up:
    case KEY_KP_Up:
      moveTo(selected + (-7));
      return 1;
    case KEY_Down:
    case KEY_KP_Down:
      moveTo(selected + 7);
      return 1;
    case KEY_Page_Up:
    case KEY_KP_Page_Up:
      moveTo(addMonths(selected, -1));
      return 1;
    case KEY_Page_Down:
    case KEY_KP_Page_Down:
      moveTo(addMonths(selected, 1));
      return 1;
    default:
      return 0;
  }
}

long FXDateInput::onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void* data) {
  // While the calendar is open an incoming value is dropped, so it cannot overwrite a choice in
  // progress; the message still counts as handled.
  if (!isPaneShown()) setValue(*static_cast<FX::FXString*>(data), false);
  return 1;
}

}
