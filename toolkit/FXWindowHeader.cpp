/*
 * Derives the caption's font from the application's normal one by changing just the weight, so
 * face and size follow it.
 */
#include "FXWindowHeader.h"

namespace FXExt {

FXWindowHeader::FXWindowHeader(FX::FXComposite* parent, const FX::FXString& text, FX::FXIcon* icon)
    : FX::FXLabel(parent, text, icon, FX::ICON_BEFORE_TEXT | FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 5, 5, 5, 5) {
  FX::FXFontDesc description;
  getApp()->getNormalFont()->getFontDesc(description);
  description.weight = FX::FXFont::Bold;
  boldFont = new FX::FXFont(getApp(), description);
  setFont(boldFont);
  setBackColor(getApp()->getSelbackColor());
  setTextColor(getApp()->getSelforeColor());
}

FXWindowHeader::~FXWindowHeader() {
  // A label does not own its font, so the one made in the constructor is deleted here.
  delete boldFont;
}

}
