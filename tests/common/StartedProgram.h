#ifndef KORVANE_TEST_STARTEDPROGRAM_H
#define KORVANE_TEST_STARTEDPROGRAM_H

#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The started program on a new database with its main window through the
// start-up dialog (which asks nothing), as the program runs
// it before the setup wizard; with readers and a writer of its database.
class StartedProgram : public ProgramWindowTest {
protected:
  FX::FXApp* app() { return &program.app(); }
  TobrelDatabase* db() { return program.app().getDB(); }
  std::string value(const std::string& sql) { return text(db()->query(sql.c_str(), true)); }
  std::vector<std::vector<std::string>> rows(const std::string& sql) { return queryRows(db(), sql); }
  void sql(const std::string& script) {
    FX::FXString error;
    ASSERT_EQ(0, db()->runScript(script.c_str(), true, error)) << text(error);
  }
};

}

#endif
