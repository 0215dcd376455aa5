/*
 * Lets one pane's size be read and written through FOX's integer value messages. Both handlers ask
 * measuredPane() which child is meant, so they agree on it.
 */
#include "FXSplitter2.h"

namespace FXExt {

FXDEFMAP(FXSplitter2) FXSplitter2Map[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE, FXSplitter2::onCmdGetInt),
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, FXSplitter2::onCmdSetInt),
};

FXIMPLEMENT(FXSplitter2, FX::FXSplitter, FXSplitter2Map, ARRAYNUMBER(FXSplitter2Map))

FXSplitter2::FXSplitter2(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, FXuint opts, FXint x,
                         FXint y, FXint w, FXint h)
    : FX::FXSplitter(parent, target, message, opts, x, y, w, h) {}

// Of three panes this is index 0, or 2 when the splitter is reversed.
FXint FXSplitter2::measuredPane() const {
  const FXint panes = numChildren();
  if (panes == 0) return -1;
  return (getSplitterStyle() & FX::SPLITTER_REVERSED) ? panes - 1 : 0;
}

// `data` must point to an FXint; without panes it receives 0.
long FXSplitter2::onCmdGetInt(FX::FXObject*, FX::FXSelector, void* data) {
  const FXint pane = measuredPane();
  *static_cast<FXint*>(data) = pane < 0 ? 0 : getSplit(pane);
  return 1;
}

// Without panes the value is dropped, but the message still counts as handled.
long FXSplitter2::onCmdSetInt(FX::FXObject*, FX::FXSelector, void* data) {
  const FXint pane = measuredPane();
  if (pane >= 0) setSplit(pane, *static_cast<FXint*>(data));
  return 1;
}

}
