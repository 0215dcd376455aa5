/*
 * Shows a form field's value in a label; a caption given to the constructor can still carry a hot
 * key.
 */
#include "DBLabel.h"

namespace Korvane {

FXIMPLEMENT(DBLabel, FX::FXLabel, nullptr, 0)

DBLabel::DBLabel(FX::FXComposite* parent, FX::FXString fieldName, const FX::FXString& text, FX::FXIcon* icon,
                 FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FX::FXLabel(parent, FX::FXString(), icon, opts, x, y, w, h, pl, pr, pt, pb) {
  setText(text);
  registerWithForm(parent, fieldName);
}

void DBLabel::create() {
  FX::FXLabel::create();
}

void DBLabel::setDataValue(const FX::FXString& value) {
  FX::FXString shown = value;
  // "A & B" is set as "A && B"; the label strips that back to "A & B", which getDataValue then
  // returns.
  setText(shown.substitute("&", "&&"));
}

FX::FXString DBLabel::getDataValue() {
  return getText();
}

}
