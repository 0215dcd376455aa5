#include "FXPrompt.h"
#include "SetupWizard.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <libintl.h>

int main(int argc, char** argv) {
  XInitThreads();
  srand(time(nullptr));

  Korvane::Tobrel app;
  app.init(argc, argv);

  int exitCode = 0;
  if (app.commandLineMode(argc, argv, exitCode)) return exitCode;

  Korvane::TobrelWindow window(&app);
  app.mainWindow = &window;
  app.create();
  if (!window.isStarted()) return 1;

  if (app.settings->getOwnerId() == 0 || app.settings->RunWizard->getValue()) {
    Korvane::SetupWizard* wizard = new Korvane::SetupWizard(&window);
    while (!wizard->execute(FX::PLACEMENT_SCREEN)) {
      FX::FXuint answer = FXExt::FXPrompt::error(&window, FX::MBOX_QUIT_CANCEL,
          gettext("Biztosan kilép a Beállítás varázslóból?"),
          "%s", gettext("A program helyes működéséhez szükséges a Varázsló minden lépését végigkövetni!\n\n"
                        "Ha a \"Kilépés\"-t választja, a program futása megszakad, de a következő alkalommal "
                        "elvégezheti a program beállítását. \nA \"Mégsem\" gombbal visszatérhet a Varázslóhoz."));
      if (answer == FX::MBOX_CLICKED_QUIT)
        FX::fxerror("%s", gettext("A felhasználó kilépett a beállítás varázslóból a figyelmeztetés ellenére is.\n"));
    }
    delete wizard;
  }

  app.addSignal(SIGINT, &window, Korvane::TobrelWindow::ID_QUIT);
  exitCode = app.run();
  return exitCode;
}
