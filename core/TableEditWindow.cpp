/*
 * Lays out a child window with a table area above a row of buttons and handles Cancel. The
 * constructor leaves the table area empty; a subclass fills it through getTableFrame and maps
 * ID_OK itself, as the message map here has an entry for ID_CANCEL alone.
 */
#include "TableEditWindow.h"

#include "FXMDIClient.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {

FXDEFMAP(TableEditWindow) TableEditWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, TableEditWindow::ID_CANCEL, TableEditWindow::onCmdCancel),
};

FXIMPLEMENT_ABSTRACT(TableEditWindow, FXExt::FXTDIChild, TableEditWindowMap, ARRAYNUMBER(TableEditWindowMap))

TableEditWindow::TableEditWindow(TobrelWindow* mainWindow, const FX::FXString& title, FX::FXIcon* icon,
                                 const FX::FXString& cancelText, const FX::FXString& okText)
    : FXTDIChild(mainWindow->mdiClient, FX::FXString(), title, icon, mainWindow->windowMenu, FX::MDI_TRACKING, 50, 50,
                 500, 400) {
  static_cast<Tobrel*>(getApp())->applyWindowSettings(this);
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  // Creation order decides the packing: the buttons take the bottom edge, the separator the edge
  // above them, and the table frame, made last, fills what remains.
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X | FX::LAYOUT_BOTTOM);
  tableFrame =
      new FX::FXHorizontalFrame(frame, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0,
                                0, 0, 0, 0, 0, 0);
  // The buttons are padded as the program's own settings window pads them.
  new FX::FXButton(buttons, cancelText, nullptr, this, ID_CANCEL,
                   FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0, 0, 0, 20, 20, 2, 2);
  // Both buttons are packed from the right, so OK, made second, stands to the left of Cancel.
  new FX::FXButton(buttons, okText, nullptr, this, ID_OK,
                   FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0,
                   0, 0, 0, 20, 20, 2, 2);
}

long TableEditWindow::onCmdCancel(FX::FXObject*, FX::FXSelector, void*) {
  close(TRUE);
  return 1;
}

}
