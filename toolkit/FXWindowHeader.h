#ifndef FXEXT_FXWINDOWHEADER_H
#define FXEXT_FXWINDOWHEADER_H

#include <fx.h>

namespace FXExt {

// The bold caption strip at the top of a window, in the selection colours.
class FXWindowHeader : public FX::FXLabel {
public:
  FXWindowHeader(FX::FXComposite* parent, const FX::FXString& text, FX::FXIcon* icon);
  ~FXWindowHeader() override;

private:
  FX::FXFont* boldFont;
};

}

#endif
