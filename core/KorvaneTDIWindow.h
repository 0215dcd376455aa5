#ifndef KORVANE_KORVANETDIWINDOW_H
#define KORVANE_KORVANETDIWINDOW_H

#include "FXTDIChild.h"

namespace Korvane {

class TobrelWindow;

// A document window of the main window's child-window area with a content
// frame over an OK and a Cancel button. Both buttons run the plug-ins' TDI
// hooks and then close the window; subclasses that handle the buttons
// themselves call onCmdOkClicked / onCmdCancelClicked last.
class KorvaneTDIWindow : public FXExt::FXTDIChild {
  FXDECLARE(KorvaneTDIWindow)
public:
  enum {
    ID_OK = FXExt::FXTDIChild::ID_LAST + 1,
    ID_CANCEL,
    ID_LAST
  };

  KorvaneTDIWindow(TobrelWindow* mainWindow, const FX::FXString& windowId, FX::FXIcon* icon);

  FX::FXVerticalFrame* getContentFrame() const { return contentFrame; }
  FX::FXButton* getOkButton() const { return okButton; }
  FX::FXButton* getCancelButton() const { return cancelButton; }

  long onCmdOkClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdCancelClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  KorvaneTDIWindow();

  FX::FXVerticalFrame* contentFrame;
  TobrelWindow* mainWindow;
  FX::FXHorizontalFrame* buttonRow;
  FX::FXButton* okButton;
  FX::FXButton* cancelButton;
};

}

#endif
