/*
 * Provides the shared parts of the questions asked before printing. A derived dialog puts its
 * widgets into body, then calls addDontAsk if wanted and addButtons last, as the order of the
 * calls is the order on screen. After the dialog has run, it calls stopAskingIfTicked.
 */
#include "PrintQuestion.h"

#include "FXPortableSetting.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXIMPLEMENT(PrintQuestion, FX::FXDialogBox, nullptr, 0)

PrintQuestion::PrintQuestion(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("Nyomtatás"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                      4) {
  body = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
}

void PrintQuestion::addDontAsk() {
  dontAsk = 0;
  // The target ties the check button to dontAsk, so a tick is stored there without a message
  // handler.
  FX::FXDataTarget* dontAskTarget = new FX::FXDataTarget(dontAsk);
  owned.append(dontAskTarget);
  new FX::FXCheckButton(body, gettext("Többször ne kérdezze meg"), dontAskTarget, FX::FXDataTarget::ID_VALUE,
                        FX::CHECKBUTTON_NORMAL);
}

FX::FXHorizontalFrame* PrintQuestion::addButtons() {
  new FX::FXHorizontalSeparator(body, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(body, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXButton* ok = new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                                      FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK |
                                          FX::LAYOUT_RIGHT,
                                      0, 0, 0, 0, 20, 20, 2, 2);
  ok->setFocus();
  return buttons;
}

TobrelSettings* PrintQuestion::programSettings() const {
  // The cast gives null when the application is not a Tobrel, and callers have to test for that.
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  return app ? app->settings : nullptr;
}

void PrintQuestion::stopAskingIfTicked(FXExt::FXPortableBoolSetting* confirm) {
  TobrelSettings* settings = programSettings();
  // confirm is not touched unless the box was ticked and there are settings to save.
  if (!dontAsk || !settings) return;
  confirm->setValue(false);
  settings->save();
}

}
