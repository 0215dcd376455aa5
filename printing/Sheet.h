/*
 * Holds what a page is made of: three lists of boxes and four margins. Boxes go to the end of a
 * list and are read back through const references.
 */
#ifndef KORVANE_PRINTING_SHEET_H
#define KORVANE_PRINTING_SHEET_H

#include "Printable.h"

namespace Printing {

// A page-sized area with its margins and the boxes of its header, content
// and footer, each list in order.
class Sheet : public Printable {
public:
  // The margins run clockwise from the top.
  Sheet(float width, float height, float top, float right, float bottom, float left);

  void appendHeader(Printable* box) { header.append(box); }
  void appendContent(Printable* box) { content.append(box); }
  void appendFooter(Printable* box) { footer.append(box); }
  const FX::FXObjectListOf<Printable>& getHeader() const { return header; }
  const FX::FXObjectListOf<Printable>& getContent() const { return content; }
  const FX::FXObjectListOf<Printable>& getFooter() const { return footer; }

  float getMarginTop() const { return marginTop; }
  float getMarginRight() const { return marginRight; }
  float getMarginBottom() const { return marginBottom; }
  float getMarginLeft() const { return marginLeft; }

protected:
  // The lists hold plain pointers and do not delete the boxes when they are destroyed themselves.
  FX::FXObjectListOf<Printable> header;
  FX::FXObjectListOf<Printable> content;
  FX::FXObjectListOf<Printable> footer;
  float marginTop;
  float marginRight;
  float marginBottom;
  float marginLeft;
};

}

#endif
