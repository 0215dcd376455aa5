#ifndef KORVANE_SETTINGSWINDOW_H
#define KORVANE_SETTINGSWINDOW_H

#include <fx.h>

namespace Korvane {

// The settings dialog (a placeholder: OK and Cancel only); execute() is
// non-zero when the user accepted it.
class SettingsWindow : public FX::FXDialogBox {
public:
  explicit SettingsWindow(FX::FXWindow* owner);
};

}

#endif
