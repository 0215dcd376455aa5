#ifndef KORVANE_PRINTING_PAGE_H
#define KORVANE_PRINTING_PAGE_H

#include "Sheet.h"

namespace Printing {

// One laid-out page: the boxes of its header, content and footer, owned by
// the document.
class Page : public Sheet {
public:
  Page(Document* document, float width, float height, float top, float right, float bottom, float left);

  void draw(FXExt::FXDCPrint* dc, PrintingContext* context) override;
  Document* getDocument() override { return document; }

protected:
  Document* document;
};

}

#endif
