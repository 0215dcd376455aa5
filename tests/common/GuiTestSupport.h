#ifndef KORVANE_TEST_GUITESTSUPPORT_H
#define KORVANE_TEST_GUITESTSUPPORT_H

#include "PrivateDisplay.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// What a window shows on the screen, pixel by pixel.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<FX::FXColor> pixels;

  FX::FXColor at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool savePNG(const std::string& path) const;
};

// The screen area of a shown window with everything drawn in it (child
// windows included), after the pending paints have run.
Screenshot grabWindow(FX::FXApp* app, FX::FXWindow* window);

// Fires a pending toolkit timer of `target` (its message id `id`) as the event
// loop would when it expires; false when none is pending.
bool fireTimeout(FX::FXApp* app, FX::FXObject* target, FX::FXSelector id);

// Saves what `shown` shows as "<name>.png" in the build's screenshot folder
// and answers the file's path.
std::string saveScreenshot(FX::FXApp* app, FX::FXWindow* shown, const std::string& name);

// Handles every pending event, paint and update of the display.
void runEvents(FX::FXApp* app);

// Sends `widget` the pointer message `type` (enter, motion, leave, left
// button press or release) at (x, y) inside it.
void pointerEvent(FX::FXApp* app, FX::FXWindow* widget, FX::FXSelType type, FXint x, FXint y);
// A left click at (x, y) inside `widget` (its middle for negative values),
// then the pending events.
void leftClick(FX::FXApp* app, FX::FXWindow* widget, FXint x = -1, FXint y = -1);
// A key pressed and released on `to`, typing `text` (keysym `code`, modifier
// `state`); answers whether the press was handled.
long keyStroke(FX::FXWindow* to, FXint code, const FX::FXString& text, FXint state = 0);
// The user empties `field` with Backspace, types `text` key by key and
// presses Enter.
void retype(FX::FXTextField* field, const FX::FXString& text);

// The started application object (Korvane::Tobrel, initialised as the
// program does) on a private X display, installed in a temporary folder
// (bin, etc, share/korvane), with one shown top-level window `window` to
// build widgets in. Tests without a display are skipped.
class GuiTest : public ::testing::Test {
protected:
  // The installation folder; a derived fixture may change it before SetUp.
  std::string installFolder;
  std::unique_ptr<PrivateDisplay> display;
  Korvane::Tobrel app;
  FX::FXMainWindow* window = nullptr;

  GuiTest();
  void SetUp() override;
  void TearDown() override;

  // Gives the program's database the base schema and every upgrade script.
  void prepareDatabase();
  void runEvents() { KorvaneTest::runEvents(&app); }
  bool fireTimeout(FX::FXObject* target, FX::FXSelector id) { return KorvaneTest::fireTimeout(&app, target, id); }
  void click(FX::FXWindow* widget, FXint x = -1, FXint y = -1) { leftClick(&app, widget, x, y); }
  void pointer(FX::FXWindow* widget, FX::FXSelType type, FXint x, FXint y = -1) {
    pointerEvent(&app, widget, type, x, y < 0 ? widget->getHeight() / 2 : y);
  }
  // Saves what `shown` shows as "<name>.png" in the build's screenshot
  // folder and answers the file's path.
  std::string saveScreenshot(FX::FXWindow* shown, const std::string& name);
};

}

#endif
