/*
 * Runs a text field, a drop button and a popup as one input control. The constructors leave the
 * three pointers null, so a derived class has to set them before create(), layout() or the focus
 * and enable calls use them. Focus messages and the request for the string value are passed on to
 * the text field, and the target hears of changes through notifyChanged().
 */
#include "FXButtonField.h"

namespace FXExt {

FXDEFMAP(FXButtonField) FXButtonFieldMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE, FXButtonField::onCmdGetStringValue),
  FXMAPFUNC(FX::SEL_FOCUS_SELF, 0, FXButtonField::onFocusSelf),
  FXMAPFUNC(FX::SEL_FOCUSOUT, 0, FXButtonField::onFocusOut),
};

FXIMPLEMENT(FXButtonField, FX::FXPacker, FXButtonFieldMap, ARRAYNUMBER(FXButtonFieldMap))

FXButtonField::FXButtonField() {}

FXButtonField::FXButtonField(FX::FXComposite* parent, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w,
                             FX::FXint h)
    : FX::FXPacker(parent, opts, x, y, w, h, 0, 0, 0, 0, 0, 0) {
  // The target is asked through the text field's update instead.
  flags &= ~FLAG_UPDATE;
}

// The popup is a shell window under the root, not a child of the packer, so the packer's
// destructor would not delete it.
FXButtonField::~FXButtonField() {
  delete popup;
  popup = reinterpret_cast<FX::FXPopup*>(-1L);
}

void FXButtonField::create() {
  FX::FXPacker::create();
  popup->create();
}

void FXButtonField::detach() {
  FX::FXPacker::detach();
  popup->detach();
}

void FXButtonField::destroy() {
  popup->destroy();
  FX::FXPacker::destroy();
}

bool FXButtonField::isPaneShown() const { return popup->shown() != 0; }

void FXButtonField::notifyChanged() {
  if (!target) return;
  // The local copy keeps the characters alive while the target handles the message.
  const FX::FXString text = textField->getText();
  target->handle(this, FXSEL(FX::SEL_CHANGED, message), const_cast<FX::FXchar*>(text.text()));
}

void FXButtonField::enable() {
  textField->enable();
  dropButton->show();
  enabled = 1;
  recalc();
  layout();
}

void FXButtonField::disable() {
  textField->disable();
  dropButton->hide();
  enabled = 0;
  recalc();
  layout();
}

void FXButtonField::setFocus() {
  // The text field hands its focus up to us on its way: take it then.
  if (focusGuard) {
    FX::FXPacker::setFocus();
    return;
  }
  // Setting the field's focus calls setFocus() on its parent, which is this object. The guard
  // sends that inner call to the packer; without it the two would call each other endlessly.
  focusGuard = 1;
  textField->setFocus();
  focusGuard = 0;
}

void FXButtonField::layout() {
  // A hidden button gives its room to the text field. With width 200, border 2 and a button of 20,
  // the field gets 176 from x = 2 and the button starts at 178.
  const FX::FXint buttonWidth = dropButton->shown() ? dropButton->getDefaultWidth() : 0;
  textField->position(border, border, width - buttonWidth - 2 * border, height - 2 * border);
  dropButton->position(width - buttonWidth - border, border, buttonWidth, height - 2 * border);
  flags &= ~FLAG_DIRTY;
}

// The button counts even while hidden, so disabling the control does not change its default width.
FX::FXint FXButtonField::getDefaultWidth() {
  return textField->getDefaultWidth() + dropButton->getDefaultWidth() + 2 * border;
}

FX::FXint FXButtonField::getDefaultHeight() {
  return FXMAX(textField->getDefaultHeight(), dropButton->getDefaultHeight()) + 2 * border;
}

long FXButtonField::onUpdate(FX::FXObject*, FX::FXSelector, void*) {
  if (target && !isPaneShown()) return target->handle(this, FXSEL(FX::SEL_UPDATE, message), nullptr);
  return 0;
}

long FXButtonField::onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void* data) {
  *static_cast<FX::FXString*>(data) = textField->getText();
  return 1;
}

long FXButtonField::onFocusSelf(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return textField->handle(sender, selector, data);
}

long FXButtonField::onFocusOut(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  textField->handle(this, FXSEL(FX::SEL_FOCUSOUT, 0), data);
  FX::FXPacker::onFocusOut(sender, selector, data);
  return 1;
}

}
