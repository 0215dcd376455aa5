#include "TobrelWindow.h"

#include "DatabasePreparation.h"
#include "Tobrel.h"

namespace Korvane {

FXDEFMAP(TobrelWindow) TobrelWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_SIGNAL, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_CLOSE, 0, TobrelWindow::onCmdQuit),
};

FXIMPLEMENT(TobrelWindow, FX::FXMainWindow, TobrelWindowMap, ARRAYNUMBER(TobrelWindowMap))

TobrelWindow::TobrelWindow(Tobrel* app)
    : FX::FXMainWindow(app, "Korvane", app->icon_korvane, app->icon_korvane_mini, FX::DECOR_ALL, 0, 0, 800, 600),
      mdiClient(nullptr),
      windowMenu(nullptr) {}

TobrelWindow::~TobrelWindow() {}

Tobrel* TobrelWindow::application() const {
  return static_cast<Tobrel*>(getApp());
}

void TobrelWindow::create() {
  FX::FXMainWindow::create();
  show(FX::PLACEMENT_SCREEN);
  DatabasePreparation(application()).prepare();
}

long TobrelWindow::onCmdQuit(FX::FXObject*, FX::FXSelector, void*) {
  application()->exit(0);
  return 1;
}

}
