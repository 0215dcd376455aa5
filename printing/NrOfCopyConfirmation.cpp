/*
 * Builds the copy count question and, once it is closed, stores the wish not to be asked again.
 * The data target and the choice made with showSaveSelection must be set before create, which
 * reads both while building the widgets.
 */
#include "NrOfCopyConfirmation.h"

#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

FXIMPLEMENT(NrOfCopyConfirmation, PrintQuestion, nullptr, 0)

NrOfCopyConfirmation::NrOfCopyConfirmation(FX::FXWindow* owner) : PrintQuestion(owner) {}

NrOfCopyConfirmation::~NrOfCopyConfirmation() { delete copies; }

void NrOfCopyConfirmation::setNumberOfCopiesDataTarget(FX::FXDataTarget* target) {
  // Setting the same target again must not delete it.
  if (target == copies) return;
  delete copies;
  copies = target;
}

void NrOfCopyConfirmation::showSaveSelection(bool offer) { offerDontAsk = offer; }

void NrOfCopyConfirmation::create() {
  // The widgets are added only on the first call, and before the base class creates the windows of
  // the dialog's children.
  if (!built) {
    built = true;
    new FX::FXLabel(body, gettext("Nyomtatandó példányok száma:"), nullptr, FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
    FX::FXSpinner* spinner = new FX::FXSpinner(body, 2, copies, FX::FXDataTarget::ID_VALUE,
                                               FX::SPIN_NORMAL | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
    spinner->setRange(1, 10);
    if (offerDontAsk) addDontAsk();
    addButtons();
  }
  PrintQuestion::create();
}

FX::FXuint NrOfCopyConfirmation::execute(FX::FXuint placement) {
  PrintQuestion::execute(placement);
  // The settings are tested first because the confirmation setting is read through them.
  if (TobrelSettings* settings = programSettings()) stopAskingIfTicked(settings->ConfirmNrOfCopies);
  return 1;
}

}
