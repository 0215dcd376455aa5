/*
 * Carries a column's text through the choice dialog unchanged: what setDataValue stores is what
 * getDataValue answers.
 */
#include "DBChoiceInput.h"

namespace Korvane {

FXIMPLEMENT(DBChoiceInput, FX::FXChoiceBox, nullptr, 0)

DBChoiceInput::DBChoiceInput(FX::FXComposite* parent, FX::FXString fieldName, const FX::FXString& text,
                             FX::FXIcon* icon, const FX::FXString& choices, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h)
    : FX::FXChoiceBox(parent, fieldName, text, icon, choices, opts, x, y, w, h) {
  if (!fieldName.empty()) registerWithForm(parent, fieldName);
}

void DBChoiceInput::create() {
  FX::FXChoiceBox::create();
}

void DBChoiceInput::setDataValue(const FX::FXString& shown) {
  // The parameter is not called `value` as in the header, because that name would hide the member
  // here.
  value = shown;
}

FX::FXString DBChoiceInput::getDataValue() {
  return value;
}

}
