/*
 * Prepares the database for widget tests, shows their window and sends key strokes.
 */
#include "WidgetTestSupport.h"

namespace KorvaneTest {

void WidgetTest::SetUp() {
  GuiTest::SetUp();
  // A skip or fatal failure in the base only returns from that function, so it is checked here.
  if (IsSkipped() || HasFatalFailure()) return;
  prepareDatabase();
  db = app.getDB();
}

void WidgetTest::show(int width, int height) {
  window->create();
  window->position(0, 0, width, height);
  window->layout();
  runEvents();
}

long WidgetTest::typeKey(FX::FXWindow* to, FX::FXint keysym, const FX::FXString& text, FX::FXint state) {
  return keyStroke(to, keysym, text, state);
}

void WidgetTest::typeText(FX::FXWindow* to, const FX::FXString& text) {
  // inc() steps over whole UTF-8 characters, so "é" is one stroke.
  for (FX::FXint i = 0; i < text.length(); i = text.inc(i)) {
    FX::FXString character = text.mid(i, text.inc(i) - i);
    typeKey(to, FX::fxucs2keysym(character.wc(0)), character);
  }
}

std::vector<std::vector<std::string>> WidgetTest::rows(const std::string& sql) {
  return queryRows(db, sql);
}

}
