#ifndef KORVANE_TEST_STOCKPROGRAMSUPPORT_H
#define KORVANE_TEST_STOCKPROGRAMSUPPORT_H

#include "FXMDIClient.h"
#include "GuiTestSupport.h"
#include "InventoryContainer.h"
#include "InventoryTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The program started in-process with the built stock plug-in in its
// plug-in folder, up to its main window and the plug-ins' start.
class StockProgramTest : public ProgramWindowTest {
protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    installStockPlugin(program.dataFolder());
  }
  void TearDown() override {
    ProgramWindowTest::TearDown();
    EXPECT_TRUE(stray.asked.empty()) << stray.asked.front().caption;
  }

  Korvane::TobrelWindow* start() { return ProgramWindowTest::start(true); }

  Korvane::Plugin::Inventory::InventoryContainer* container() {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++) {
      auto* stock = dynamic_cast<Korvane::Plugin::Inventory::InventoryContainer*>(program.app().plugins[i]);
      if (stock) return stock;
    }
    return nullptr;
  }

  // Answers, with its refusing button, any box that a test did not expect.
  ScriptedAnswers stray;
};

}

#endif
