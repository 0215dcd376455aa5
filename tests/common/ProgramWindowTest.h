#ifndef KORVANE_TEST_PROGRAMWINDOWTEST_H
#define KORVANE_TEST_PROGRAMWINDOWTEST_H

#include "FXMDIClient.h"
#include "InProcessProgram.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The program started in-process with its main window, created as the
// start-up creates it: a new database asks nothing (a box would be refused).
// Tests without a display are skipped.
class ProgramWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override { stop(); }

  // Starts the program anew (with its plug-in folder loaded when `plugins`
  // is set; the loader's report of each plug-in is kept off the output) and
  // creates its main window.
  Korvane::TobrelWindow* start(bool plugins = false);
  // Deletes the main window and ends the program.
  void stop();

  // The started program's database; a script on it, which must succeed;
  // the text a query answers.
  TobrelDatabase* db();
  void sql(const std::string& script);
  std::string query(const std::string& select);
  // Handles the pending events and the idle work after them.
  void events();

  // The tabbed child windows of class T, in order.
  template <class T = FX::FXMDIChild> std::vector<T*> children() const {
    std::vector<T*> all;
    for (FX::FXWindow* w = window->mdiClient->getFirst(); w; w = w->getNext())
      if (T* child = dynamic_cast<T*>(w)) all.push_back(child);
    return all;
  }

  InProcessProgram program;
  Korvane::TobrelWindow* window = nullptr;
};

}

#endif
