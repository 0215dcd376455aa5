#ifndef KORVANE_TEST_REPORTSTESTSUPPORT_H
#define KORVANE_TEST_REPORTSTESTSUPPORT_H

#include "DocumentClock.h"
#include "ExportDatabase.h"
#include "GuiTestSupport.h"
#include "ModalSteps.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "WidgetActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The report and export plug-ins as the program installs them.
const char* const REPORT_PLUGINS[] = {"KorvanePluginBaseReports", "KorvanePluginExport2RLBDBF",
                                      "KorvanePluginNAVReport", "KorvanePluginPTGSZLAH"};

// The program started in-process with the four plug-ins in its plug-in
// folder, over a database of the real schema holding the export tests'
// documents, on the fixed day 2024.03.15 of the year 2024.
class ReportProgramTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    for (const char* stem : REPORT_PLUGINS) program.deliveredPlugin(stem);
  }
  void TearDown() override {
    ProgramWindowTest::TearDown();
    Korvane::DocumentClock::followSystemClock();
  }

  // Starts the program with the plug-ins; with `documents`, the fixture is issued.
  Korvane::TobrelWindow* startWith(bool documents = true) {
    start(true);
    program.app().settings->year = 2024;
    Korvane::DocumentClock::fixToday(2024, 3, 15);
    fixture.reset(new ExportFixture(db()));
    fixture->prepare();
    if (documents) fixture->issueFixture();
    return window;
  }

  Korvane::Tobrel& app() { return program.app(); }
  std::string shot(FX::FXWindow* shown, const std::string& name) { return saveScreenshot(&program.app(), shown, name); }

  // The enabled container of that code name.
  Korvane::Plugin::PluginContainer* container(const char* name) {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
      if (program.app().plugins[i]->name == name) return program.app().plugins[i];
    return nullptr;
  }

  // The menu command of the menu bar's pane `title` showing `entry`.
  FX::FXMenuCommand* menuEntry(const std::string& title, const std::string& entry) {
    for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
      auto* menu = dynamic_cast<FX::FXMenuTitle*>(w);
      if (!menu || text(menu->getText()) != title) continue;
      return withText<FX::FXMenuCommand>(menu->getMenu(), entry);
    }
    return nullptr;
  }
  // The texts of the entries of the menu bar's pane `title`.
  std::vector<std::string> menuTexts(const std::string& title) {
    std::vector<std::string> texts;
    for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
      auto* menu = dynamic_cast<FX::FXMenuTitle*>(w);
      if (!menu || text(menu->getText()) != title) continue;
      for (FX::FXWindow* e = menu->getMenu()->getFirst(); e; e = e->getNext())
        if (auto* command = dynamic_cast<FX::FXMenuCommand*>(e)) texts.push_back(text(command->getText()));
    }
    return texts;
  }
  // Runs the menu command as a click on it does.
  void run(FX::FXMenuCommand* entry) {
    ASSERT_NE(nullptr, entry);
    entry->getTarget()->handle(entry, FXSEL(FX::SEL_COMMAND, entry->getSelector()), nullptr);
    events();
  }

  std::unique_ptr<ExportFixture> fixture;
};

}

#endif
