#ifndef FXEXT_FXCOLORICONITEM_H
#define FXEXT_FXCOLORICONITEM_H

#include <fx.h>

#include <functional>

namespace FXExt {

// An icon-list row with its own text and background colour. In detail view
// odd rows are shaded, the sorted column is tinted towards the selection
// colour, and each tab-separated piece of the label is shortened with "..."
// when it does not fit its column.
class FXColorIconItem : public FX::FXIconItem {
public:
  // Stands for the list's own colour.
  static const FX::FXColor unsetColor = 0x00FFFFFF;

  // Measures the width of `length` bytes of text in pixels.
  typedef std::function<FXint(const FX::FXchar* text, FXint length)> TextWidth;

  FXColorIconItem(const FX::FXString& text, FX::FXIcon* bigIcon = nullptr, FX::FXIcon* miniIcon = nullptr,
                  void* data = nullptr);

  void setForeColor(FX::FXColor color) { foreColor = color; }
  FX::FXColor getForeColor() const { return foreColor; }
  void setBackColor(FX::FXColor color) { backColor = color; }
  FX::FXColor getBackColor() const { return backColor; }

  // `color` unless it is unsetColor, then `listColor`.
  static FX::FXColor effectiveColor(FX::FXColor color, FX::FXColor listColor);
  // The background of an odd row: 13 lighter per channel on a dark colour
  // (channel sum below 384), else 13 darker.
  static FX::FXColor zebraColor(FX::FXColor back);
  // The background of the sorted column: one sixteenth of the way to the
  // selection colour, then 8 lighter on a dark colour, else 8 darker.
  static FX::FXColor sortColumnColor(FX::FXColor back, FX::FXColor selection);
  // How many bytes of the piece are drawn in `room` pixels; `shortened` tells
  // whether "..." follows them.
  static FXint fittingLength(const FX::FXchar* piece, FXint length, FXint room, const TextWidth& width,
                             bool& shortened);

protected:
  FXColorIconItem() : foreColor(unsetColor), backColor(unsetColor) {}
  void drawDetails(const FX::FXIconList* list, FX::FXDC& dc, FXint x, FXint y, FXint w, FXint h) const override;

private:
  FX::FXColor foreColor;
  FX::FXColor backColor;
};

}

#endif
