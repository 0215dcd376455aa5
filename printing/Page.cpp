/*
 * Draws a page's header, content and footer boxes in that order. Each box draws at its own stored
 * position, so the page passes on no coordinates.
 */
#include "Page.h"

#include "FXDCPrint.h"

namespace Printing {

Page::Page(Document* document, float width, float height, float top, float right, float bottom, float left)
    : Sheet(width, height, top, right, bottom, left), document(document) {}

void Page::draw(FXExt::FXDCPrint* dc, PrintingContext* context) {
  dc->setForeground(0xff000000);
  for (FX::FXint i = 0; i < header.no(); i++) header[i]->draw(dc, context);
  for (FX::FXint i = 0; i < content.no(); i++) content[i]->draw(dc, context);
  for (FX::FXint i = 0; i < footer.no(); i++) footer[i]->draw(dc, context);
}

}
