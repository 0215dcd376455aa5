#ifndef KORVANE_PRINTING_PRINTABLE_H
#define KORVANE_PRINTING_PRINTABLE_H

#include <fx.h>

namespace FXExt {
class FXDCPrint;
}

namespace Printing {

class Document;

// The page and copy being drawn, handed to every box.
struct PrintingContext {
  FX::FXuint page = 1;
  FX::FXuint pages = 1;
  FX::FXuint copy = 1;
  FX::FXuint copies = 1;
};

// Anything the print engine places and draws: a box, a page, the document.
// Coordinates and sizes are in the document's drawing unit.
class Printable : public FX::FXObject {
public:
  Printable(Printable* parent, float x, float y, float width, float height);
  Printable(const Printable&) = delete;
  Printable& operator=(const Printable&) = delete;

  virtual float getContentHeight() const { return 0; }
  virtual float getContentWidth() const { return 0; }
  virtual float getHeight() const { return height; }
  virtual Printable* setRowHeight(float value);
  virtual float getRowHeight() const { return rowHeight; }
  virtual float getWidth() const { return width; }
  virtual Printable* setX(float value);
  virtual Printable* setY(float value);
  virtual void draw(FXExt::FXDCPrint* dc, PrintingContext* context) = 0;
  virtual void layout() {}
  virtual Printable* getParent() const { return parent; }
  // The document the box belongs to, through its parents.
  virtual Document* getDocument();

  float getX() const { return x; }
  float getY() const { return y; }
  // The width field as given (-1 for a box that stretches to the right margin).
  float getWidthField() const { return width; }
  float getHeightField() const { return height; }
  void setWidth(float value) { width = value; }

protected:
  float x;
  float y;
  float width;
  float height;
  float rowHeight = 0;
  Printable* parent;
};

// A box with list membership, alignment and border flags, colours and inner
// margins. Constructing one registers it with its document, which owns it.
class BorderedPrintable : public Printable {
public:
  enum {
    HEADER = 0x1,
    CONTENT = 0x2,
    FOOTER = 0x4,
    ALIGN_RIGHT = 0x10,
    ALIGN_LEFT = 0x20,
    ALIGN_CENTER = 0x40,
    LINE_BOTTOM = 0x100,
    LINE_TOP = 0x200,
    LINE_LEFT = 0x400,
    LINE_RIGHT = 0x800,
    CENTER_VERTICAL = 0x1000
  };

  BorderedPrintable(Printable* parent, unsigned flags, float x, float y, float width, float height, float top,
                    float right, float bottom, float left);

  float getHeight() const override = 0;
  float getWidth() const override = 0;
  virtual BorderedPrintable* setFontColor(FX::FXColor color);
  virtual BorderedPrintable* setBackColor(FX::FXColor color);

  // Background and border lines.
  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;

  unsigned getFlags() const { return flags; }
  FX::FXColor getFontColor() const { return fontColor; }
  FX::FXColor getBackColor() const { return backColor; }
  float getMarginTop() const { return marginTop; }
  float getMarginRight() const { return marginRight; }
  float getMarginBottom() const { return marginBottom; }
  float getMarginLeft() const { return marginLeft; }

protected:
  unsigned flags;
  FX::FXColor backColor = 0x00ffffff;
  FX::FXColor fontColor = 0xff000000;
  float marginTop;
  float marginRight;
  float marginBottom;
  float marginLeft;
};

}

#endif
