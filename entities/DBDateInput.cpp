/*
 * Passes the date text of a column to the date field and back, leaving its interpretation to the
 * base class.
 */
#include "DBDateInput.h"

namespace Korvane {

FXIMPLEMENT(DBDateInput, FXExt::FXDateInput, nullptr, 0)

DBDateInput::DBDateInput(FX::FXComposite* parent, FX::FXString fieldName, FXExt::FXDatePickerHoliday* holidays,
                         FX::FXObject* target, FX::FXSelector selector, FX::FXuint options, FX::FXint x, FX::FXint y,
                         FX::FXint width, FX::FXint height, FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop,
                         FX::FXint padBottom)
    : FXExt::FXDateInput(parent, holidays, target, selector, options, x, y, width, height, padLeft, padRight, padTop,
                         padBottom) {
  // There is no test for an empty name: such a field is entered in the form's registry under "",
  // where a later one with an empty name replaces it.
  registerWithForm(parent, fieldName);
}

void DBDateInput::create() {
  FXExt::FXDateInput::create();
}

void DBDateInput::setDataValue(const FX::FXString& value) {
  setValue(value, true);
}

FX::FXString DBDateInput::getDataValue() {
  return getValue();
}

}
