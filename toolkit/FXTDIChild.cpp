/*
 * Reports a window's closing and retitling to the target of its MDI client, with the window as
 * sender and the client's message id, and lets go of its tab on deletion.
 */
#include "FXTDIChild.h"

#include "FXTDIButton.h"

namespace FXExt {

FXIMPLEMENT(FXTDIChild, FX::FXMDIChild, nullptr, 0)

FXTDIChild::FXTDIChild(FX::FXMDIClient* client, const FX::FXString& windowId, FX::FXString title, FX::FXIcon* icon,
                       FX::FXPopup* menu, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FX::FXMDIChild(client, title, icon, menu, opts, x, y, w, h), windowId(windowId) {
  maximize(FALSE);
}

FXTDIChild::~FXTDIChild() {
  // Null when the window never got a tab or the tab went first, as after a close that was
  // reported.
  if (tab) tab->windowGone();
}

FX::FXString FXTDIChild::getWindowId() const {
  return windowId;
}

void FXTDIChild::setWindowId(const FX::FXString& id) {
  windowId = id;
}

FXbool FXTDIChild::close(FXbool notify) {
  FX::FXWindow* client = getParent();
  // Sent before the base class closes, while the sender still exists.
  if (notify && client && client->getTarget()) {
    client->getTarget()->handle(this, FXSEL(FX::SEL_CLOSE, client->getSelector()), nullptr);
  }
  return FX::FXMDIChild::close(notify);
}

void FXTDIChild::setTitle(const FX::FXString& title) {
  FX::FXMDIChild::setTitle(title);
  FX::FXWindow* client = getParent();
  if (client && client->getTarget()) {
    client->getTarget()->handle(this, FXSEL(FX::SEL_REPLACED, client->getSelector()), nullptr);
  }
}

// close is virtual, so a derived window's own closing steps run here too.
void FXTDIChild::discard() { close(TRUE); }

}
