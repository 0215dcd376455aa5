#ifndef KORVANE_ERRORLEVELTABLE_H
#define KORVANE_ERRORLEVELTABLE_H

#include "SettingsWindow.h"

#include <fx.h>

namespace Korvane {

// The table of the adjustable check messages: each row's text, and a combo
// cell with the treatment the user chose for it.
class ErrorLevelTable : public FX::FXTable {
  FXDECLARE(ErrorLevelTable)
public:
  // The rows stay the caller's.
  ErrorLevelTable(FX::FXComposite* parent, SettingsWindow* dialog, SettingsWindow::MessageLevels* rows,
                  FX::FXuint opts = 0);

  // The choices, one a line; choice i is level i - 1.
  const FX::FXString& getChoices() const { return choices; }

  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onQueryTip(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ErrorLevelTable() {}

private:
  SettingsWindow* dialog = nullptr;
  SettingsWindow::MessageLevels* rows = nullptr;
  FX::FXString choices;
};

}

#endif
