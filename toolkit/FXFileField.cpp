/*
 * Builds two input rows, each a text field beside a "..." button, one for a file name and one for
 * a folder. The constructors wire the text field straight to the owner's target and message, while
 * the button reports to the row itself, whose ID_BUTTON map entry opens the dialog. The dialog
 * starts from the field's current text, and an accepted answer goes back through takeAnswer, so
 * the owner hears of it from the text field and not from the row.
 */
#include "FXFileField.h"

namespace FXExt {

namespace {

FX::FXTextField* makeTextField(FX::FXComposite* field, FX::FXObject* target, FX::FXSelector message) {
  return new FX::FXTextField(field, 0, target, message, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2,
                             2);
}

// The row is both parent and target of the button, so message has to be an ID in the row's own
// map. In text, the part before the tab is the label and the part after it the tooltip.
FX::FXButton* makeButton(FX::FXComposite* field, const char* text, FX::FXSelector message) {
  return new FX::FXButton(field, field->tr(text), nullptr, field, message,
                          FX::FRAME_RAISED | FX::FRAME_THICK | FX::ICON_BEFORE_TEXT, 0, 0, 0, 0, 0, 0, 0, 0);
}

// A chosen name goes into the field as if typed; an empty one changes nothing.
void takeAnswer(FX::FXTextField* textField, const FX::FXString& answer) {
  if (!answer.empty()) textField->setText(answer, TRUE);
}

}

FXDEFMAP(FXFileField) FXFileFieldMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXFileField::ID_BUTTON, FXFileField::onCmdButton),
};

FXIMPLEMENT(FXFileField, FX::FXHorizontalFrame, FXFileFieldMap, ARRAYNUMBER(FXFileFieldMap))

FXFileField::FXFileField(FX::FXComposite* parent, FX::FXString patterns, FX::FXObject* target, FX::FXSelector message,
                         FX::FXuint opts, Modes mode, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint,
                         FX::FXint, FX::FXint, FX::FXint)
    : FX::FXHorizontalFrame(parent, opts, x, y, w, h, 0, 0, 0, 0, 0, 0), patterns(patterns), mode(mode) {
  textField = makeTextField(this, target, message);
  button = makeButton(this, "...\tFájl kiválasztása", ID_BUTTON);
}

long FXFileField::onCmdButton(FX::FXObject*, FX::FXSelector, void*) {
  const bool open = mode == OPEN;
  FX::FXFileDialog dialog(this, tr(open ? "Kérem válasszon ki egy fájlt!" : "Kérem adja meg a file nevét!"));
  // SELECTFILE_ANY lets the user enter a name that does not exist yet, which saving needs; opening
  // insists on an existing file.
  dialog.setSelectMode(open ? FX::SELECTFILE_EXISTING : FX::SELECTFILE_ANY);
  dialog.setPatternList(patterns);
  dialog.setFilename(textField->getText());
  if (dialog.execute(FX::PLACEMENT_OWNER)) takeAnswer(textField, dialog.getFilename());
  return 1;
}

FXDEFMAP(FXPathField) FXPathFieldMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXPathField::ID_BUTTON, FXPathField::onCmdButton),
};

FXIMPLEMENT(FXPathField, FX::FXHorizontalFrame, FXPathFieldMap, ARRAYNUMBER(FXPathFieldMap))

FXPathField::FXPathField(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FX::FXuint opts,
                         FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint, FX::FXint, FX::FXint,
                         FX::FXint)
    : FX::FXHorizontalFrame(parent, opts, x, y, w, h, 0, 0, 0, 0, 0, 0) {
  textField = makeTextField(this, target, message);
  button = makeButton(this, "...\tKönyvtár kiválasztása", ID_BUTTON);
}

long FXPathField::onCmdButton(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXString start = textField->getText();
  // One trailing slash is dropped: "/home/a/" becomes "/home/a". The length test keeps a lone "/"
  // as the root folder and guards the index against an empty field.
  if (start.length() > 1 && start[start.length() - 1] == '/') start.trunc(start.length() - 1);
  FX::FXDirDialog dialog(this, tr("Kérem válasszon ki egy könyvtárat!"));
  dialog.setDirectory(start);
  if (dialog.execute(FX::PLACEMENT_OWNER)) takeAnswer(textField, dialog.getDirectory());
  return 1;
}

}
