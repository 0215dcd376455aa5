/*
 * Turns messages from a worker into progress on screen, one message at a time. onSignal either
 * moves the bar and shows the text or ends the dialog, and both endings go through closeDialog.
 */
#include "ThreadProgressDialog.h"

#include "FXPrompt.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(ThreadProgressDialog) ThreadProgressDialogMap[] = {
  FXMAPFUNC(FX::SEL_IO_READ, ThreadProgressDialog::ID_SIGNAL, ThreadProgressDialog::onSignal),
};

FXIMPLEMENT(ThreadProgressDialog, FX::FXProgressDialog, ThreadProgressDialogMap, ARRAYNUMBER(ThreadProgressDialogMap))

namespace {

const FX::FXint WIDTH = 500;

}

ThreadProgressDialog::ThreadProgressDialog(FX::FXWindow* owner, const FX::FXString& title, int steps)
    : FX::FXProgressDialog(owner, title, "", FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 0, 0, WIDTH, 0) {
  // The total is the number of plain texts expected, since each of them advances the bar by one.
  setTotal(FX::FXuint(steps));
}

void ThreadProgressDialog::closeDialog() {
  // Sends the dialog its own cancel command, so a normal finish closes it in the same way as a
  // cancel.
  handle(this, FXSEL(FX::SEL_COMMAND, ID_CANCEL), nullptr);
}

long ThreadProgressDialog::onSignal(FX::FXObject*, FX::FXSelector, void* data) {
  const FX::FXString* text = static_cast<const FX::FXString*>(data);
  if (!text) {
    closeDialog();
    return 1;
  }
  // A bare "!!" carries no reason and counts as an ordinary step.
  if (text->length() > 2 && text->left(2) == "!!") {
    hide();
    // The reason is passed as an argument, so percent signs in it are shown as they are.
    FXExt::FXPrompt::error(getApp(), FX::MBOX_OK, gettext("Hiba"), "%s", text->mid(2, text->length()).text());
    closeDialog();
    return 1;
  }
  increment(1);
  setMessageToFit(*text);
  return 1;
}

void ThreadProgressDialog::setMessageToFit(const FX::FXString& text) {
  setMessage(text);
  // Never narrower than it was made, so that the title stays readable.
  const FX::FXint fitted = getApp()->getNormalFont()->getTextWidth(text) + message->getX() +
                           2 * (getPadLeft() + getPadRight());
  // A text that needs 620 makes the dialog 620 wide; one that needs 300 brings it back to 500.
  resize(FXMAX(fitted, WIDTH), getHeight());
}

}
