#include "TobrelWindow.h"

#include "FXPrompt.h"
#include "PluginContainer.h"
#include "Splash.h"
#include "TobrelSettings.h"

#include <libintl.h>
#include "Tobrel.h"

namespace Korvane {

FXDEFMAP(TobrelWindow) TobrelWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_SIGNAL, TobrelWindow::ID_QUIT, TobrelWindow::onCmdQuit),
  FXMAPFUNC(FX::SEL_CLOSE, 0, TobrelWindow::onCmdQuit),
};

FXIMPLEMENT(TobrelWindow, FX::FXMainWindow, TobrelWindowMap, ARRAYNUMBER(TobrelWindowMap))

TobrelWindow::TobrelWindow(Tobrel* app)
    : FX::FXMainWindow(app, "", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 800, 600),
      mdiClient(nullptr),
      windowMenu(nullptr) {
  setTitleFromOwner();
  setIcon(app->icon_korvane);
  setMiniIcon(app->icon_korvane_mini);
}

void TobrelWindow::setTitleFromOwner() {
  setTitle(FX::FXStringFormat(gettext("Korvane - Számlázóprogram [%s]"), application()->settings->getOwnerName().text()));
}

TobrelWindow::~TobrelWindow() {}

Tobrel* TobrelWindow::application() const {
  return static_cast<Tobrel*>(getApp());
}

void TobrelWindow::create() {
  Tobrel* app = application();
  for (FX::FXint i = app->plugins.no() - 1; i >= 0; i--) app->plugins[i]->mainWindow = this;
  FX::FXMainWindow::create();
  show(FX::PLACEMENT_SCREEN);
  {
    Splash splash(this);
    splash.create();
    started = splash.execute();
  }
  if (!started) return;
  setTitleFromOwner();
  for (FX::FXint i = 0; i < app->plugins.no(); i++) {
    if (app->plugins[i]->isEnabled()) app->plugins[i]->start();
  }
  maximize(false);
}

long TobrelWindow::onCmdQuit(FX::FXObject*, FX::FXSelector, void*) {
  Tobrel* app = application();
  if (app->settings->ConfirmExit->getValue() &&
      FXExt::FXPrompt::question(this, FX::MBOX_YES_NO, gettext("Kilépés"), "%s",
                                gettext("Biztos, hogy kilép a programból?")) != FX::MBOX_CLICKED_YES) {
    return 0;
  }
  app->exit(0);
  return 1;
}

}
