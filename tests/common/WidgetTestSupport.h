#ifndef KORVANE_TEST_WIDGETTESTSUPPORT_H
#define KORVANE_TEST_WIDGETTESTSUPPORT_H

#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The shared window fixture with a database built by the real schema
// scripts, and the keys and clicks of a user.
class WidgetTest : public GuiTest {
protected:
  TobrelDatabase* db = nullptr;

  void SetUp() override;

  // Creates what was added to the window, gives it that size and handles
  // what is pending.
  void show(int width, int height);
  // Key events as the keyboard sends them to the focus window.
  long typeKey(FX::FXWindow* to, FX::FXint keysym, const FX::FXString& text = FX::FXString(), FX::FXint state = 0);
  void typeText(FX::FXWindow* to, const FX::FXString& text);
  // Every row of a query, cells as text ("<null>" for NULL).
  std::vector<std::vector<std::string>> rows(const std::string& sql);
};

}

#endif
