/*
 * Builds a read-only text field with one column per byte of its text, at least one when empty.
 */
#include "FXSelectableLabel.h"

namespace FXExt {

FXSelectableLabel::FXSelectableLabel(FX::FXComposite* parent, const FX::FXString& text, FX::FXuint options)
    : FX::FXTextField(parent, FXMAX(text.length(), 1), nullptr, 0, FX::TEXTFIELD_READONLY | options, 0, 0, 0, 0, 0, 0,
                      2, 2) {
  setText(text);
  setBackColor(getApp()->getTipbackColor());
}

}
