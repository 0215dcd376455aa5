#include "Page.h"

#include "FXDCPrint.h"

namespace Printing {

Page::Page(Document* document, float width, float height, float top, float right, float bottom, float left)
    : Printable(nullptr, 0, 0, width, height),
      document(document),
      marginTop(top),
      marginRight(right),
      marginBottom(bottom),
      marginLeft(left) {}

void Page::draw(FXExt::FXDCPrint* dc, PrintingContext* context) {
  dc->setForeground(0xff000000);
  for (FX::FXint i = 0; i < header.no(); i++) header[i]->draw(dc, context);
  for (FX::FXint i = 0; i < content.no(); i++) content[i]->draw(dc, context);
  for (FX::FXint i = 0; i < footer.no(); i++) footer[i]->draw(dc, context);
}

}
