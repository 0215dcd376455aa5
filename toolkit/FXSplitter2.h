#ifndef FXEXT_FXSPLITTER2_H
#define FXEXT_FXSPLITTER2_H

#include <fx.h>

namespace FXExt {

// A splitter whose measured pane (the first, or the last when reversed) a
// data target reads and sets as an integer.
class FXSplitter2 : public FX::FXSplitter {
  FXDECLARE(FXSplitter2)
public:
  FXSplitter2(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FXuint opts, FXint x, FXint y,
              FXint w, FXint h);

  long onCmdGetInt(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdSetInt(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXSplitter2() {}

private:
  // The index of the measured pane, or -1 without panes.
  FXint measuredPane() const;
};

}

#endif
