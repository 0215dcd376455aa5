#ifndef KORVANE_NROFCOPYCONFIRMATION_H
#define KORVANE_NROFCOPYCONFIRMATION_H

#include "PrintQuestion.h"

namespace Korvane {

// Asks for the number of copies, 1 to 10, edited in place through the data
// target it is given; it may offer to stop asking.
class NrOfCopyConfirmation : public PrintQuestion {
  FXDECLARE(NrOfCopyConfirmation)
public:
  explicit NrOfCopyConfirmation(FX::FXWindow* owner);
  ~NrOfCopyConfirmation() override;

  // The target the spinner edits; the dialog takes it over.
  void setNumberOfCopiesDataTarget(FX::FXDataTarget* target);
  // Whether "Többször ne kérdezze meg" is offered.
  void showSaveSelection(bool offer);
  // Builds the widgets and creates the window.
  void create() override;
  // Runs the question; always 1.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_OWNER) override;

protected:
  NrOfCopyConfirmation() {}

private:
  bool offerDontAsk = true;
  FX::FXDataTarget* copies = nullptr;
  bool built = false;
};

}

#endif
