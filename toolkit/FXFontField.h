#ifndef FXFONTFIELD_H
#define FXFONTFIELD_H

#include <fx.h>

namespace FXExt {

// A button that shows a sample text in a font and opens the font dialog;
// an accepted choice changes the edited font (the owner's) and the sample.
class FXFontField : public FX::FXHorizontalFrame {
  FXDECLARE(FXFontField)
public:
  enum { ID_BUTTON = FX::FXHorizontalFrame::ID_LAST, ID_LAST };

  FXFontField(FX::FXComposite* parent, FX::FXFont* font, FX::FXuint opts = 0);
  ~FXFontField() override;

  FX::FXButton* getButton() const { return button; }
  FX::FXFont* getEditedFont() const { return font; }

  long onCmdButton(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXFontField() {}

private:
  // A new created font of that description on the button, kept until the field goes.
  void showSample(const FX::FXFontDesc& description);

  FX::FXButton* button = nullptr;
  FX::FXFont* font = nullptr;
  FX::FXObjectListOf<FX::FXFont> ownedFonts;
};

}

#endif
