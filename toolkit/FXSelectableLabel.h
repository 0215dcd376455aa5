#ifndef FXEXT_FXSELECTABLELABEL_H
#define FXEXT_FXSELECTABLELABEL_H

#include <fx.h>

namespace FXExt {

// A read-only text field that looks like a label (the tooltip background,
// no frame) but whose text can be selected and copied.
class FXSelectableLabel : public FX::FXTextField {
public:
  FXSelectableLabel(FX::FXComposite* parent, const FX::FXString& text, FX::FXuint options = FX::LAYOUT_FILL_X);
};

}

#endif
