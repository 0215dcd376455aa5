/*
 * Starts the program: a command-line run ends before any window is made, otherwise the main window
 * is created, the setup wizard gets its turn and the event loop runs.
 */
#include "SetupWizard.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  // Xlib requires this before its other calls.
  XInitThreads();
  srand(time(nullptr));

  Korvane::Tobrel app;
  // The command line runs without a display; the windowed mode opens it.
  app.init(argc, argv, false);

  int exitCode = 0;
  if (app.commandLineMode(argc, argv, exitCode)) return exitCode;

  Korvane::TobrelWindow window(&app);
  app.mainWindow = &window;
  app.create();
  if (!window.isStarted()) return 1;

  Korvane::SetupWizard::runAtStartUp(&window);
  app.addSignal(SIGINT, &window, Korvane::TobrelWindow::ID_QUIT);
  exitCode = app.run();
  return exitCode;
}
