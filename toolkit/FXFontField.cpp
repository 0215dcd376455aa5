/*
 * Lets the user edit a font that belongs to the owner, showing the choice on a button. The button
 * never draws with the edited font itself but with a separate one built from the same description,
 * so the edited font can be destroyed and created again without disturbing the button. The
 * constructor reads the font at once, so it must not be null.
 */
#include "FXFontField.h"

namespace FXExt {

FXDEFMAP(FXFontField) FXFontFieldMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXFontField::ID_BUTTON, FXFontField::onCmdButton),
};

FXIMPLEMENT(FXFontField, FX::FXHorizontalFrame, FXFontFieldMap, ARRAYNUMBER(FXFontFieldMap))

FXFontField::FXFontField(FX::FXComposite* parent, FX::FXFont* font, FX::FXuint opts)
    : FX::FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), font(font) {
  button = new FX::FXButton(this, tr("Árvíztűrő tükörfúrógép\tBetűtípus kiválasztása"), nullptr, this, ID_BUTTON,
                            FX::FRAME_RAISED | FX::FRAME_THICK | FX::ICON_BEFORE_TEXT | FX::LAYOUT_FILL_X |
                                FX::LAYOUT_FILL_Y,
                            0, 0, 0, 0, 0, 0, 0, 0);
  FX::FXFontDesc description;
  font->getFontDesc(description);
  showSample(description);
}

FXFontField::~FXFontField() {
  for (FX::FXint i = 0; i < ownedFonts.no(); i++) delete ownedFonts[i];
}

// Earlier samples stay in ownedFonts, so two accepted choices leave three fonts there until the
// destructor deletes them.
void FXFontField::showSample(const FX::FXFontDesc& description) {
  FX::FXFont* sample = new FX::FXFont(getApp(), description);
  ownedFonts.append(sample);
  sample->create();
  button->setFont(sample);
}

long FXFontField::onCmdButton(FX::FXObject*, FX::FXSelector, void*) {
  FX::FXFontDialog dialog(this, tr("Kérem, válasszon ki egy betűt!"), 0, 0, 0, 600, 380);
  FX::FXFontDesc description;
  font->getFontDesc(description);
  dialog.setFontSelection(description);
  if (dialog.execute(FX::PLACEMENT_SCREEN)) {
    dialog.getFontSelection(description);
    // The edited font may be in use already: it is made anew in the chosen face.
    font->destroy();
    // Setting the description does not by itself change the font on the display; create() makes
    // that one from the new description.
    font->setFontDesc(description);
    font->create();
    showSample(description);
  }
  return 1;
}

}
