#ifndef FXFITMENUBUTTON_H
#define FXFITMENUBUTTON_H

#include <fx.h>

namespace FXExt {

// A drop-down button whose popup takes the left edge and the width of
// another window, opens above the button when it does not fit below, and is
// cut at the screen's bottom when it fits neither way.
class FXFitMenuButton : public FX::FXMenuButton {
  FXDECLARE(FXFitMenuButton)
public:
  FXFitMenuButton(FX::FXComposite* parent, const FX::FXString& text, FX::FXObject* target, FX::FXSelector message,
                  FX::FXIcon* icon, FX::FXPopup* popup, FX::FXWindow* fitWindow, FX::FXuint opts, FX::FXint x = 0,
                  FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 0, FX::FXint pr = 0,
                  FX::FXint pt = 0, FX::FXint pb = 0);

  void setObjectToFit(FX::FXWindow* window) { fitWindow = window; }
  bool isPosted() const { return state != 0; }

  // Opens the popup or, when it is open, fits it again, without telling the
  // target.
  void postFitted();

  long onCmdPost(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXFitMenuButton();

private:
  FX::FXWindow* fitWindow = nullptr;
  FX::FXObject* notifyTarget = nullptr;
  FX::FXSelector notifyMessage = 0;
};

}

#endif
