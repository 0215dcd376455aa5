/*
 * Runs the program inside the test process and gives each test its main window. SetUp() only
 * checks for a display, so a test calls start() before it uses the database or the window.
 */
#include "ProgramWindowTest.h"

#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "ScriptedAnswers.h"
#include "TobrelDatabase.h"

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
  // With an empty script, boxes that come up before start() returns are refused.
  ScriptedAnswers none;
  // The application is created already: its new window is created alone.
  window->create();
  runEvents(&program.app());
  return window;
}

TobrelDatabase* ProgramWindowTest::db() { return program.app().getDB(); }

void ProgramWindowTest::sql(const std::string& script) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(0, db()->execute(nullptr, script.c_str(), true)) << script;
}

std::string ProgramWindowTest::query(const std::string& select) { return text(db()->query(select.c_str(), true)); }

void ProgramWindowTest::events() { runEvents(&program.app()); }

void ProgramWindowTest::stop() {
  // The window was built on the program's application, so it goes before that is stopped.
  delete window;
  window = nullptr;
  program.stop();
}

}
