#ifndef KORVANE_PRINTING_PAGERTARGET_H
#define KORVANE_PRINTING_PAGERTARGET_H

#include <fx.h>

namespace Printing {

class Document;

// The data target of a preview's page spinner: it stores the chosen page and
// shows that page of the document in the window.
class PagerTarget : public FX::FXDataTarget {
  FXDECLARE(PagerTarget)
public:
  PagerTarget(FX::FXint& page, Document* document, FX::FXint* copies, FX::FXWindow* window);

  long onCmdPage(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PagerTarget() {}

private:
  Document* document = nullptr;
  FX::FXint* copies = nullptr;
  FX::FXWindow* window = nullptr;
};

}

#endif
