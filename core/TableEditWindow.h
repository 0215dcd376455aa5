#ifndef KORVANE_TABLEEDITWINDOW_H
#define KORVANE_TABLEEDITWINDOW_H

#include "FXTDIChild.h"

namespace Korvane {

class TobrelWindow;

// A document window of the main window's child-window area holding one
// table over a Cancel and an OK button, their texts given translated.
// Cancel closes the window; OK is the subclass's to handle.
class TableEditWindow : public FXExt::FXTDIChild {
  FXDECLARE_ABSTRACT(TableEditWindow)
public:
  enum { ID_OK = 55, ID_CANCEL = 56, ID_TABLE = 57 };

  long onCmdCancel(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  TableEditWindow() {}
  TableEditWindow(TobrelWindow* mainWindow, const FX::FXString& title, FX::FXIcon* icon, const FX::FXString& cancelText,
                  const FX::FXString& okText);

  // The frame the subclass makes its table in, with the id ID_TABLE.
  FX::FXComposite* getTableFrame() const { return tableFrame; }

private:
  FX::FXComposite* tableFrame = nullptr;
};

}

#endif
