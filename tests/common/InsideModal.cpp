/*
 * Lets a test act on a dialog whose modal loop blocks the test's own code. The constructor arms a
 * timeout, the dialog's loop delivers it to handle(), and that runs the callback and ends the
 * dialog.
 */
#include "InsideModal.h"

namespace KorvaneTest {

namespace {
const FX::FXSelector ACT = 1;
}

InsideModal::InsideModal(FX::FXApp* app, bool accept, std::function<void(FX::FXTopWindow*)> act)
    : app(app), accept(accept), act(std::move(act)) {
  app->addTimeout(this, ACT, 0);
}

InsideModal::~InsideModal() {
  // Without this a timer still pending would call a destroyed object.
  app->removeTimeout(this, ACT);
}

long InsideModal::handle(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXTopWindow* dialog = dynamic_cast<FX::FXTopWindow*>(app->getModalWindow());
  if (!dialog) {
    // No dialog is modal yet, so the timer is armed again and the next one is awaited.
    app->addTimeout(this, ACT, 1);
    return 1;
  }
  ran = true;
  app->runWhileEvents();
  if (act) act(dialog);
  if (app->getModalWindow() == dialog)
    dialog->handle(this, FXSEL(FX::SEL_COMMAND, accept ? FX::FXDialogBox::ID_ACCEPT : FX::FXDialogBox::ID_CANCEL),
                   nullptr);
  return 1;
}

// Searches depth first: a child's whole subtree comes before its next sibling. Null when nothing
// matches.
FX::FXButton* findButton(FX::FXWindow* in, FX::FXSelector id) {
  for (FX::FXWindow* child = in->getFirst(); child; child = child->getNext()) {
    FX::FXButton* button = dynamic_cast<FX::FXButton*>(child);
    if (button && button->getSelector() == id) return button;
    if (FX::FXButton* found = findButton(child, id)) return found;
  }
  return nullptr;
}

}
