/*
 * Translates between the state of a check button and the text of a flag column.
 */
#include "DBChkInput.h"

namespace Korvane {

FXIMPLEMENT(DBChkInput, FX::FXCheckButton, nullptr, 0)

DBChkInput::DBChkInput(FX::FXComposite* parent, FX::FXString fieldName, FX::FXString text, FX::FXObject* target,
                       FXSelector message, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                       FXint pt, FXint pb)
    : FX::FXCheckButton(parent, text, target, message, opts, x, y, w, h, pl, pr, pt, pb) {
  if (!fieldName.empty()) registerWithForm(parent, fieldName);
}

void DBChkInput::setDataValue(const FX::FXString& value) {
  // The second TRUE makes the button notify its target, so loading a row has the same effect there
  // as a click.
  setCheck(value == "1" ? TRUE : FALSE, TRUE);
}

FX::FXString DBChkInput::getDataValue() {
  return getCheck() == FALSE ? "0" : "1";
}

}
