/*
 * Ties a text field to a named field of a form: the constructors register it, and setDataValue and
 * getDataValue carry the value in and out as text. An integer given to setDataIntValue is kept
 * beside the text and does not follow later edits. DBBankAccount differs only in how it sets its
 * text.
 */
#include "DBInput.h"

namespace Korvane {

FXIMPLEMENT(DBInput, FX::FXTextField, nullptr, 0)

DBInput::DBInput() : receiver(nullptr), label(nullptr), intValue(0) {}

DBInput::DBInput(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target,
                 FXSelector message, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                 FXint pb)
    : DBInput(parent, nullptr, nullptr, fieldName, columns, target, message, opts, x, y, w, h, pl, pr, pt, pb) {}

DBInput::DBInput(FX::FXComposite* parent, MessageReceiver* receiver, FX::FXLabel* label, FX::FXString fieldName,
                 FXint columns, FX::FXObject* target, FXSelector message, FXuint opts, FXint x, FXint y, FXint w,
                 FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FX::FXTextField(parent, columns, target, message, opts, x, y, w, h, pl, pr, pt, pb),
      receiver(receiver),
      label(label),
      intValue(0) {
  registerWithForm(parent, fieldName);
}

void DBInput::setDataValue(const FX::FXString& value) {
  setText(value, TRUE);
  makePositionVisible(0);
}

FX::FXString DBInput::getDataValue() {
  return getText();
}

// Does nothing, so this class itself turns no text down.
void DBInput::check() {}

void DBInput::setDataIntValue(int value) {
  intValue = value;
  // The call is virtual, so a DBBankAccount shows the number through its own setDataValue and
  // keeps its scroll position here too.
  setDataValue(FX::FXStringVal(value));
}

DBBankAccount::DBBankAccount() {}

DBBankAccount::DBBankAccount(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target,
                             FXSelector message, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                             FXint pt, FXint pb)
    : DBInput(parent, fieldName, columns, target, message, opts, x, y, w, h, pl, pr, pt, pb) {}

void DBBankAccount::setDataValue(const FX::FXString& value) {
  setText(value, TRUE);
}

}
