#include "WidgetTestSupport.h"

namespace KorvaneTest {

void WidgetTest::SetUp() {
  GuiTest::SetUp();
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
  FX::FXEvent event{};
  event.type = FX::SEL_KEYPRESS;
  event.code = keysym;
  event.text = text;
  event.state = state;
  long handled = to->handle(to, FXSEL(FX::SEL_KEYPRESS, 0), &event);
  event.type = FX::SEL_KEYRELEASE;
  to->handle(to, FXSEL(FX::SEL_KEYRELEASE, 0), &event);
  return handled;
}

void WidgetTest::typeText(FX::FXWindow* to, const FX::FXString& text) {
  for (FX::FXint i = 0; i < text.length(); i = text.inc(i)) {
    FX::FXString character = text.mid(i, text.inc(i) - i);
    typeKey(to, FX::fxucs2keysym(character.wc(0)), character);
  }
}

std::vector<std::vector<std::string>> WidgetTest::rows(const std::string& sql) {
  return queryRows(db, sql);
}

}
