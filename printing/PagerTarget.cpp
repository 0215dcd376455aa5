/*
 * Redraws the preview whenever the page number changes, both on the final command and on changes
 * still under way. The document and window are only borrowed.
 */
#include "PagerTarget.h"

#include "Document.h"

namespace Printing {

FXDEFMAP(PagerTarget) PagerTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, PagerTarget::onCmdPage),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, PagerTarget::onCmdPage),
};

FXIMPLEMENT(PagerTarget, FX::FXDataTarget, PagerTargetMap, ARRAYNUMBER(PagerTargetMap))

PagerTarget::PagerTarget(FX::FXint& page, Document* document, FX::FXint* copies, FX::FXWindow* window)
    : FX::FXDataTarget(page), document(document), copies(copies), window(window) {}

long PagerTarget::onCmdPage(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The base class stores the sender's value first; the page shown below is read from that
  // variable.
  FX::FXDataTarget::onCmdValue(sender, selector, data);
  if (document && type == DT_INT && this->data)
    document->show(window, unsigned(*static_cast<FX::FXint*>(this->data)), copies ? unsigned(*copies) : 1u);
  return 1;
}

}
