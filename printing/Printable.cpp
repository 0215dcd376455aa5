/*
 * Holds the position and size of everything printable, and gives bordered boxes their
 * registration, background and lines. The layout sets x, y and the row height through the setters,
 * and draw relies on them afterwards.
 */
#include "Printable.h"

#include "Document.h"
#include "FXDCPrint.h"

namespace Printing {

Printable::Printable(Printable* parent, float x, float y, float width, float height)
    : x(x), y(y), width(width), height(height), parent(parent) {}

Printable* Printable::setRowHeight(float value) {
  rowHeight = value;
  return this;
}

Printable* Printable::setX(float value) {
  x = value;
  return this;
}

Printable* Printable::setY(float value) {
  y = value;
  return this;
}

// The call climbs from parent to parent until it reaches a Document, which answers itself; a chain
// that ends without one gives null.
Document* Printable::getDocument() { return parent ? parent->getDocument() : nullptr; }

BorderedPrintable::BorderedPrintable(Printable* parent, unsigned flags, float x, float y, float width, float height,
                                     float top, float right, float bottom, float left)
    : Printable(parent, x, y, width, height),
      flags(flags),
      marginTop(top),
      marginRight(right),
      marginBottom(bottom),
      marginLeft(left) {
  Document* document = parent ? parent->getDocument() : nullptr;
  // Without a document the box joins no list, so no document will delete it.
  if (!document) return;
  // One list only, so that the document deletes the box once.
  if (flags & HEADER) document->appendHeader(this);
  else if (flags & CONTENT) document->appendContent(this);
  else if (flags & FOOTER) document->appendFooter(this);
}

BorderedPrintable* BorderedPrintable::setFontColor(FX::FXColor color) {
  fontColor = color;
  return this;
}

BorderedPrintable* BorderedPrintable::setBackColor(FX::FXColor color) {
  backColor = color;
  return this;
}

void BorderedPrintable::draw(FXExt::FXDCPrint* dc, PrintingContext*) {
  // The default back colour has alpha 0 and paints nothing. The fill and the side lines use the
  // row height, not the box's own: boxes 20 and 35 high in one row are both painted 35 high.
  if (FXALPHAVAL(backColor) != 0) {
    dc->setForeground(backColor);
    dc->fillRectangle(x, y, getWidth(), rowHeight);
  }
  // The border lines take the font colour.
  dc->setForeground(fontColor);
  if (flags & LINE_BOTTOM) dc->drawLine(x, y + rowHeight, x + width, y + rowHeight);
  if (flags & LINE_TOP) dc->drawLine(x, y, x + width, y);
  if (flags & LINE_LEFT) dc->drawLine(x, y, x, y + rowHeight);
  if (flags & LINE_RIGHT) dc->drawLine(x + width, y, x + width, y + rowHeight);
}

}
