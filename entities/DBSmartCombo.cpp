/*
 * Binds a search combo to a named field of a form: the constructor passes the loader on to the
 * combo and registers the field, and the value is the combo's text, whose setting also asks for
 * notification.
 */
#include "DBSmartCombo.h"

namespace Korvane {

FXIMPLEMENT(DBSmartCombo, FXExt::FXSmartCombo, nullptr, 0)

DBSmartCombo::DBSmartCombo(FX::FXComposite* parent, FX::FXString fieldName, FXExt::FXSmartListLoader* loader,
                           FX::FXObject* target, FXSelector message, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                           FXint pl, FXint pr, FXint pt, FXint pb)
    : FXExt::FXSmartCombo(parent, loader, target, message, opts, x, y, w, h, pl, pr, pt, pb) {
  registerWithForm(parent, fieldName);
}

void DBSmartCombo::create() {
  FXExt::FXSmartCombo::create();
}

void DBSmartCombo::setDataValue(const FX::FXString& value) {
  setText(value, true);
}

FX::FXString DBSmartCombo::getDataValue() {
  return getText();
}

}
