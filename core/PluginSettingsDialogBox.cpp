/*
 * Builds the shell of a settings dialog: a content area taking the free space, above a separator
 * and the button row. Both buttons send to the dialog itself, where FXDialogBox ends the modal run
 * with 1 for OK and 0 for Cancel.
 */
#include "PluginSettingsDialogBox.h"

#include "PluginContainer.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace UI {

// The container is read for its title and not kept. A translation must keep the single %s.
PluginSettingsDialogBox::PluginSettingsDialogBox(PluginContainer* container, FX::FXApp* app)
    : FX::FXDialogBox(app, FX::FXStringFormat(gettext("Beállítások: %s"), container->title.text()),
                      FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
  FX::FXVerticalFrame* outer =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // A vertical frame stacks its LAYOUT_BOTTOM children upwards from its bottom edge.
  buttonFrame = new FX::FXHorizontalFrame(outer, FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM, 0, 0, 0, 0,
                                          4, 4, 4, 4, 4, 4);
  new FX::FXHorizontalSeparator(outer, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  contentFrame = new FX::FXVerticalFrame(outer, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // The buttons are padded as the program's own settings window pads them.
  okButton = new FX::FXButton(buttonFrame, gettext("&OK"), nullptr, this, FX::FXDialogBox::ID_ACCEPT,
                              FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK |
                                  FX::LAYOUT_RIGHT,
                              0, 0, 0, 0, 20, 20, 2, 2);
  // Children with LAYOUT_RIGHT are placed from the right edge inwards, so this button, made
  // second, stands left of OK.
  new FX::FXButton(buttonFrame, gettext("&Mégsem"), nullptr, this, FX::FXDialogBox::ID_CANCEL,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
}

}
}
}
