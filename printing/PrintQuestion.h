#ifndef KORVANE_PRINTQUESTION_H
#define KORVANE_PRINTQUESTION_H

#include "FXManagedObjectListOf.h"

#include <fx.h>

namespace FXExt {
class FXPortableBoolSetting;
}

namespace Korvane {

class TobrelSettings;

// The frame of the questions asked before printing: the dialog "Nyomtatás"
// with the question's widgets in `body`, then its offer to stop asking and
// the button row with OK.
class PrintQuestion : public FX::FXDialogBox {
  FXDECLARE(PrintQuestion)
protected:
  explicit PrintQuestion(FX::FXWindow* owner);
  PrintQuestion() {}

  // The check "Többször ne kérdezze meg", after the widgets built so far.
  void addDontAsk();
  // The separator and the button row with OK, focused; more buttons may follow in the row.
  FX::FXHorizontalFrame* addButtons();
  // The program's settings; null outside the program.
  TobrelSettings* programSettings() const;
  // When the check was ticked, turns the confirmation off and saves the settings.
  void stopAskingIfTicked(FXExt::FXPortableBoolSetting* confirm);

  FX::FXVerticalFrame* body = nullptr;
  FX::FXManagedObjectListOf<FX::FXObject> owned;

private:
  FX::FXint dontAsk = 0;
};

}

#endif
