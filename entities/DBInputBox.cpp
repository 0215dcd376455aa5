/*
 * Binds a multi-line editor to a named field of a form: the constructor registers it, and the
 * value goes in and out as the editor's plain text, without conversion.
 */
#include "DBInputBox.h"

namespace Korvane {

FXIMPLEMENT(DBInputBox, FX::FXText, nullptr, 0)

DBInputBox::DBInputBox(FX::FXComposite* parent, FX::FXString fieldName, FX::FXObject* target, FXSelector message,
                       FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FX::FXText(parent, target, message, opts, x, y, w, h, pl, pr, pt, pb) {
  registerWithForm(parent, fieldName);
}

void DBInputBox::create() {
  FX::FXText::create();
}

void DBInputBox::setDataValue(const FX::FXString& value) {
  setText(value, TRUE);
}

FX::FXString DBInputBox::getDataValue() {
  return getText();
}

}
