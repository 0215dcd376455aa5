#ifndef KORVANE_TEST_WIDGETTESTSUPPORT_H
#define KORVANE_TEST_WIDGETTESTSUPPORT_H

#include "DatabaseTestSupport.h"
#include "PrivateDisplay.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The program's application object on a private display, with its settings
// in a temporary installation and a database built by the real schema
// scripts, and one shown top-level window to build widgets in.
class WidgetTest : public ::testing::Test {
protected:
  Korvane::Tobrel app;
  FX::FXMainWindow* window = nullptr;
  TobrelDatabase* db = nullptr;

  void SetUp() override;
  void TearDown() override;

  // Shows the window at that size and handles what is pending.
  void show(int width, int height);
  void runEvents();
  // Fires a pending timer of `target` as the event loop would; false when
  // none is pending.
  bool fireTimeout(FX::FXObject* target, FX::FXSelector id);
  // Key events as the user's keyboard sends them to the focus window.
  long typeKey(FX::FXWindow* to, FX::FXint keysym, const FX::FXString& text = FX::FXString(), FX::FXint state = 0);
  void typeText(FX::FXWindow* to, const FX::FXString& text);
  // A left click in the middle of the widget, as the pointer gives it.
  void click(FX::FXWindow* widget);
  // Saves what the shown window `shown` looks like as "<name>.png" under the
  // build folder and answers the path.
  std::string savePNG(FX::FXWindow* shown, const std::string& name);
  // Every row of a query, cells as text ("<null>" for NULL).
  std::vector<std::vector<std::string>> rows(const std::string& sql);

private:
  std::unique_ptr<Korvane::TobrelSettings> settings;
};

}

#endif
