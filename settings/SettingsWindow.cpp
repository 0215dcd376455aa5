#include "SettingsWindow.h"

#include <libintl.h>

namespace Korvane {

SettingsWindow::SettingsWindow(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("Beállítások"), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 0, 0, 0, 0,
                      10, 10, 10, 10, 4, 4) {
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH);
  new FX::FXButton(buttons, gettext("&Mégsem"), nullptr, this, ID_CANCEL,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
  new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
}

}
