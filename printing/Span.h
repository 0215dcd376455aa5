#ifndef KORVANE_PRINTING_SPAN_H
#define KORVANE_PRINTING_SPAN_H

#include "Printable.h"

namespace Printing {

// One line of a text box, placed and ready to be drawn.
class TextSpan : public FX::FXObject {
public:
  float x;
  float y;
  FX::FXString text;

  TextSpan(float x, float y, const FX::FXString& text) : x(x), y(y), text(text) {}
};

// A text box. Its text may hold "PAGENO", "PAGECNT", "COPYNO" and "COPYCNT",
// replaced by the page and copy numbers when it is drawn. A width of 0 takes
// the text's width, a height of 0 the height of its wrapped lines.
class Span : public BorderedPrintable {
public:
  Span(Printable* parent, const FX::FXString& text, unsigned flags, float x, float y, float width, float height,
       float top, float right, float bottom, float left);

  float getContentHeight() const override;
  float getContentWidth() const override;
  float getHeight() const override;
  float getWidth() const override;
  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;
  // The font is not owned; it must be created and outlive the document.
  virtual Span* setFont(FX::FXFont* font);

  // `text` wrapped into lines that fit the box's width, joined with "\n";
  // empty when not even the first character fits.
  FX::FXString getBrokenText(const FX::FXString& text) const;

  const FX::FXString& getText() const { return text; }
  FX::FXFont* getFont() const { return font; }

  // The text with the page and copy numbers of `context` in place.
  static FX::FXString fillPlaceholders(const FX::FXString& text, const PrintingContext& context);

protected:
  FX::FXString text;
  FX::FXFont* font;

  float textWidth(const FX::FXString& part) const;
};

}

#endif
