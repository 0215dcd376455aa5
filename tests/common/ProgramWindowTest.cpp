#include "ProgramWindowTest.h"

#include "GuiTestSupport.h"
#include "ScriptedAnswers.h"

namespace KorvaneTest {

void ProgramWindowTest::SetUp() {
  if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
}

Korvane::TobrelWindow* ProgramWindowTest::start(bool plugins) {
  stop();
  if (plugins) ::testing::internal::CaptureStderr();
  program.start(plugins);
  if (plugins) ::testing::internal::GetCapturedStderr();
  window = new Korvane::TobrelWindow(&program.app());
  program.app().mainWindow = window;
  ScriptedAnswers none;
  // The application is created already: its new window is created alone.
  window->create();
  runEvents(&program.app());
  return window;
}

void ProgramWindowTest::stop() {
  delete window;
  window = nullptr;
  program.stop();
}

}
