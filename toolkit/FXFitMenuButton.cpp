/*
 * Opens the button's popup aligned to fitWindow instead of to the button. ID_POST leads to
 * onCmdPost, which tells the owner about an opening and then lets postFitted place the pane. The
 * inherited state flag links the two: postFitted sets it, and while it is set a further post only
 * fits the pane again.
 */
#include "FXFitMenuButton.h"

namespace FXExt {

FXDEFMAP(FXFitMenuButton) FXFitMenuButtonMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_POST, FXFitMenuButton::onCmdPost),
};

FXIMPLEMENT(FXFitMenuButton, FX::FXMenuButton, FXFitMenuButtonMap, ARRAYNUMBER(FXFitMenuButtonMap))

FXFitMenuButton::FXFitMenuButton() {}

FXFitMenuButton::FXFitMenuButton(FX::FXComposite* parent, const FX::FXString& text, FX::FXObject* target,
                                 FX::FXSelector message, FX::FXIcon* icon, FX::FXPopup* popup,
                                 FX::FXWindow* fitWindow, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w,
                                 FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXMenuButton(parent, text, icon, popup, opts, x, y, w, h, pl, pr, pt, pb),
      fitWindow(fitWindow),
      notifyTarget(target),
      notifyMessage(message) {}

long FXFitMenuButton::onCmdPost(FX::FXObject*, FX::FXSelector, void*) {
  // The owner is told before the fitting, so whatever it changes in the pane is already there when
  // the pane is measured.
  if (!state && notifyTarget) notifyTarget->handle(this, FXSEL(FX::SEL_COMMAND, notifyMessage), nullptr);
  postFitted();
  return 1;
}

void FXFitMenuButton::postFitted() {
  if (pane && fitWindow) {
    FX::FXWindow* root = getRoot();
    const FX::FXint rootWidth = root->getWidth();
    const FX::FXint rootHeight = root->getHeight();
    FX::FXint ignored, py, fx;
    translateCoordinatesTo(ignored, py, root, 0, getY() + getHeight());
    fitWindow->translateCoordinatesTo(fx, ignored, root, 0, 0);
    FX::FXint w = fitWindow->getWidth();
    // The pane is shown first at its default height; position() below corrects the place and size
    // once the list has been measured.
    pane->popup(this, fx, py, w, pane->getDefaultHeight());
    FX::FXWindow* list = pane->getFirst();
    FX::FXint lh = (list ? list->getHeight() : 0) + 2;
    if (rootHeight > py + lh + 1) {
      // It fits below.
    } else if (py - lh > 0) {
      // With a screen height of 800, py 700, lh 202 and a button 20 high, 903 does not fit below,
      // but 498 is above 0. So py becomes 476 and the pane ends at 678.
      py -= getHeight() + lh + 2;
    } else {
      // Neither side has room, so the list is shortened to end 10 pixels above the screen's
      // bottom.
      lh = rootHeight - py - 10;
      if (list) list->resize(w, lh);
    }
    if (fx + w > rootWidth) w = rootWidth - fx;
    pane->position(fx, py, w, lh);
    // A hidden button (of a disabled combo) cannot take the grab.
    if (!grabbed() && shown()) grab();
    update();
  }
  flags &= ~FLAG_UPDATE;
  state = TRUE;
}

}
