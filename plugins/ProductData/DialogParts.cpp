/*
 * Builds the two rows that settings dialogs share: a hint at the top and the buttons at the
 * bottom. Both functions add child widgets to the dialog passed in, which owns them.
 */
#include "DialogParts.h"

#include "ProductDataTexts.h"

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

FX::FXHorizontalFrame* addHintRow(FX::FXDialogBox* dialog, const char* hint) {
  FX::FXHorizontalFrame* row = new FX::FXHorizontalFrame(dialog, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  row->setBackColor(dialog->getApp()->getTipbackColor());
  FX::FXLabel* label = new FX::FXLabel(row, hint, nullptr, FX::LABEL_NORMAL | FX::LAYOUT_CENTER_Y);
  label->setBackColor(dialog->getApp()->getTipbackColor());
  return row;
}

// FOX lays out children in the order they are made, so the button row takes the bottom edge first
// and the separator lands above it. For the same reason "Mégsem", made first, is rightmost and
// "OK" stands to its left.
void addButtonRow(FX::FXDialogBox* dialog) {
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(dialog, FX::LAYOUT_FILL_X | FX::LAYOUT_SIDE_BOTTOM, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FX::FXButton(buttons, translate("Mégsem"), nullptr, dialog, FX::FXDialogBox::ID_CANCEL,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10, 2, 2);
  new FX::FXButton(buttons, translate("OK"), nullptr, dialog, FX::FXDialogBox::ID_ACCEPT,
                   FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 10, 10,
                   2, 2);
  new FX::FXHorizontalSeparator(dialog, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_SIDE_BOTTOM);
}

}
}
}
}
