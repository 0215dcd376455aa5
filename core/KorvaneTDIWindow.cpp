/*
 * Builds a child window with a content area above a separator and a button row, and handles its
 * two buttons. Subclasses fill the content frame. Either button first tells the plug-ins' TDI
 * hooks, if the application has them, and then closes the window.
 */
#include "KorvaneTDIWindow.h"

#include "FXMDIClient.h"
#include "TDIPluginProxy.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

FXDEFMAP(KorvaneTDIWindow) KorvaneTDIWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, KorvaneTDIWindow::ID_OK, KorvaneTDIWindow::onCmdOkClicked),
  FXMAPFUNC(FX::SEL_COMMAND, KorvaneTDIWindow::ID_CANCEL, KorvaneTDIWindow::onCmdCancelClicked),
};

FXIMPLEMENT(KorvaneTDIWindow, FXExt::FXTDIChild, KorvaneTDIWindowMap, ARRAYNUMBER(KorvaneTDIWindowMap))

namespace {
const FXuint buttonOptions = FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT;
}

// Leaves every pointer null; the toolkit's class registration needs a constructor without
// arguments.
KorvaneTDIWindow::KorvaneTDIWindow()
    : contentFrame(nullptr), mainWindow(nullptr), buttonRow(nullptr), okButton(nullptr), cancelButton(nullptr) {}

KorvaneTDIWindow::KorvaneTDIWindow(TobrelWindow* mainWindow, const FX::FXString& windowId, FX::FXIcon* icon)
    : FXExt::FXTDIChild(mainWindow->mdiClient, windowId, FX::FXString(), nullptr, mainWindow->windowMenu,
                        FX::MDI_TRACKING, 50, 50, 500, 400),
      mainWindow(mainWindow) {
  setWindowId(windowId);
  setIcon(icon);
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  contentFrame = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // Children laid out at the bottom stack upwards in creation order: the button row, made first,
  // takes the lowest place and the separator lands above it. Swapping the two would put the line
  // under the buttons.
  buttonRow = new FX::FXHorizontalFrame(frame, FX::LAYOUT_BOTTOM | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_BOTTOM | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 1,
                                1, 0, 0);
  static_cast<Tobrel*>(getApp())->applyWindowSettings(this);
  // Right-aligned children fill from the right edge, so OK, made first, stands rightmost with
  // Cancel to its left. OK is also the initial default button, the one that Enter presses.
  okButton = new FX::FXButton(buttonRow, gettext("&OK"), nullptr, this, ID_OK,
                              buttonOptions | FX::BUTTON_DEFAULT | FX::BUTTON_INITIAL, 0, 0, 0, 0, 20, 20, 2, 2);
  cancelButton =
      new FX::FXButton(buttonRow, gettext("&Mégsem"), nullptr, this, ID_CANCEL, buttonOptions, 0, 0, 0, 0, 20, 20, 2, 2);
}

long KorvaneTDIWindow::onCmdOkClicked(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  // The hooks receive this window, so they must run before it closes. There may be no hook
  // registry, hence the test.
  if (app->tdiHooks) app->tdiHooks->onOkClicked(this);
  close(TRUE);
  return 1;
}

long KorvaneTDIWindow::onCmdCancelClicked(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  if (app->tdiHooks) app->tdiHooks->onCancelClicked(this);
  // Closing stays the last step, with no member touched after it.
  close(TRUE);
  return 1;
}

}
