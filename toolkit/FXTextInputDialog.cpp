/*
 * Builds a dialog around a multi-line editor and runs it modally. Both public constructors leave
 * the widgets to initialize, which sets the editor that execute, getText and setText rely on. The
 * static getString calls put a dialog on the stack and go through ask, which presets the text,
 * runs the dialog and copies the text back if it was accepted.
 */
#include "FXTextInputDialog.h"

#include <libintl.h>

namespace FX {

FXDEFMAP(FXTextInputDialog) FXTextInputDialogMap[] = {
  FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FXTextInputDialog::onCmdAccept),
};

FXIMPLEMENT(FXTextInputDialog, FXDialogBox, FXTextInputDialogMap, ARRAYNUMBER(FXTextInputDialogMap))

FXTextInputDialog::FXTextInputDialog(FXWindow* owner, const FXString& caption, const FXString& label, FXIcon* icon,
                                     FXuint, FXint x, FXint y, FXint w, FXint h)
    : FXDialogBox(owner, caption, DECOR_ALL, x, y, w, h, 10, 10, 10, 10, 10, 10), text(NULL) {
  initialize(label, icon);
}

FXTextInputDialog::FXTextInputDialog(FXApp* app, const FXString& caption, const FXString& label, FXIcon* icon, FXuint,
                                     FXint x, FXint y, FXint w, FXint h)
    : FXDialogBox(app, caption, DECOR_ALL, x, y, w, h, 10, 10, 10, 10, 10, 10), text(NULL) {
  initialize(label, icon);
}

void FXTextInputDialog::initialize(const FXString& label, FXIcon* icon) {
  // Children at the bottom take their space in the order they are made: first the buttons, then
  // the separator above them, and the body fills what is left.
  FXHorizontalFrame* buttons =
      new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  // Both buttons are packed from the right, so OK, made first, stands rightmost with Cancel to its
  // left.
  new FXButton(buttons, gettext("&OK"), NULL, this, ID_ACCEPT,
               BUTTON_INITIAL | BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT | LAYOUT_CENTER_Y, 0, 0, 0, 0,
               20, 20, 2, 2);
  new FXButton(buttons, gettext("&Mégsem"), NULL, this, ID_CANCEL,
               BUTTON_DEFAULT | FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT | LAYOUT_CENTER_Y, 0, 0, 0, 0, 20, 20, 2, 2);
  new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
  FXVerticalFrame* body = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(body, label, icon, ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X);
  FXHorizontalFrame* frame =
      new FXHorizontalFrame(body, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // The fixed height of 100 pixels gives the editor its share when the dialog works out its
  // default size.
  text = new FXText(frame, NULL, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_FIX_HEIGHT, 0, 0, 0, 100, 8, 8, 4, 4);
}

FXuint FXTextInputDialog::execute(FXuint placement) {
  // The X windows have to exist before the dialog is shown and run. Selecting everything lets the
  // first typed character replace the preset text.
  create();
  text->setFocus();
  text->setSelection(0, text->getLength());
  show(placement);
  // Returns the value the modal loop was stopped with: the base dialog gives TRUE on accept and
  // FALSE on cancel.
  return getApp()->runModalFor(this);
}

FXString FXTextInputDialog::getText() const {
  return text->getText();
}

void FXTextInputDialog::setText(const FXString& value) {
  text->setText(value);
}

long FXTextInputDialog::onCmdAccept(FXObject* sender, FXSelector selector, void* data) {
  // The base class stops the modal loop and hides the dialog, which lets execute return.
  FXDialogBox::onCmdAccept(sender, selector, data);
  return 1;
}

FXbool FXTextInputDialog::ask(FXTextInputDialog& dialog, FXString& result) {
  dialog.setText(result);
  if (!dialog.execute(PLACEMENT_CURSOR)) return FALSE;
  // The dialog is hidden by now, but it lives in the caller, so its editor can still be read.
  result = dialog.getText();
  return TRUE;
}

FXbool FXTextInputDialog::getString(FXString& result, FXWindow* owner, const FXString& caption, const FXString& label,
                                    FXIcon* icon) {
  FXTextInputDialog dialog(owner, caption, label, icon);
  return ask(dialog, result);
}

FXbool FXTextInputDialog::getString(FXString& result, FXApp* app, const FXString& caption, const FXString& label,
                                    FXIcon* icon) {
  FXTextInputDialog dialog(app, caption, label, icon);
  return ask(dialog, result);
}

}
