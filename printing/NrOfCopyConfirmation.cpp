#include "NrOfCopyConfirmation.h"

#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXIMPLEMENT(NrOfCopyConfirmation, FX::FXDialogBox, nullptr, 0)

NrOfCopyConfirmation::NrOfCopyConfirmation(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("Nyomtatás"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                      4) {}

NrOfCopyConfirmation::~NrOfCopyConfirmation() { delete copies; }

void NrOfCopyConfirmation::setNumberOfCopiesDataTarget(FX::FXDataTarget* target) {
  if (target == copies) return;
  delete copies;
  copies = target;
}

void NrOfCopyConfirmation::showSaveSelection(bool offer) { offerDontAsk = offer; }

void NrOfCopyConfirmation::create() {
  if (!built) {
    built = true;
    FX::FXVerticalFrame* body =
        new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    new FX::FXLabel(body, gettext("Nyomtatandó példányok száma:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
    FX::FXSpinner* spinner = new FX::FXSpinner(body, 2, copies, FX::FXDataTarget::ID_VALUE,
                                               FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
    spinner->setRange(1, 10);
    if (offerDontAsk) {
      dontAsk = 0;
      FX::FXDataTarget* dontAskTarget = new FX::FXDataTarget(dontAsk);
      owned.append(dontAskTarget);
      new FX::FXCheckButton(body, gettext("Többször ne kérdezze meg"), dontAskTarget, FX::FXDataTarget::ID_VALUE,
                            FX::CHECKBUTTON_NORMAL);
    }
    new FX::FXHorizontalSeparator(body, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
    FX::FXHorizontalFrame* buttons =
        new FX::FXHorizontalFrame(body, FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    FX::FXButton* ok = new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                                        FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK |
                                            FX::LAYOUT_RIGHT,
                                        0, 0, 0, 0, 20, 20, 2, 2);
    ok->setFocus();
  }
  FX::FXDialogBox::create();
}

FX::FXuint NrOfCopyConfirmation::execute(FX::FXuint placement) {
  FX::FXDialogBox::execute(placement);
  Tobrel* app = dynamic_cast<Tobrel*>(getApp());
  if (offerDontAsk && dontAsk && app && app->settings) {
    app->settings->ConfirmNrOfCopies->setValue(false);
    app->settings->save();
  }
  return 1;
}

}
