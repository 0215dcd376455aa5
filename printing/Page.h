#ifndef KORVANE_PRINTING_PAGE_H
#define KORVANE_PRINTING_PAGE_H

#include "Printable.h"

namespace Printing {

// One laid-out page: the boxes of its header, content and footer, owned by
// the document.
class Page : public Printable {
public:
  Page(Document* document, float width, float height, float top, float right, float bottom, float left);

  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;
  Document* getDocument() override { return document; }

  void appendHeader(Printable* box) { header.append(box); }
  void appendContent(Printable* box) { content.append(box); }
  void appendFooter(Printable* box) { footer.append(box); }
  const FX::FXObjectListOf<Printable>& getHeader() const { return header; }
  const FX::FXObjectListOf<Printable>& getContent() const { return content; }
  const FX::FXObjectListOf<Printable>& getFooter() const { return footer; }

protected:
  Document* document;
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
