/*
 * Drives the FOX user interface from inside a test. Input is made by handing filled-in events
 * straight to a widget's handle(), so none of it passes through the X server; output is read back
 * by copying the screen into an image. runEvents() is the point where the display settles: clicks
 * end with it and a screenshot starts with it. The GuiTest fixture puts the private display, the
 * application and a top-level window around these functions, and its SetUp must bring them up in
 * that order.
 */
#include "GuiTestSupport.h"

#include "DatabaseTestSupport.h"
#include "TobrelSettings.h"

#include <FXPNGImage.h>
#include <fxkeys.h>

namespace KorvaneTest {

bool Screenshot::savePNG(const std::string& path) const {
  // grabWindow() answers an empty Screenshot for a window without area, so that case ends here
  // before a file is created.
  if (width <= 0 || height <= 0) return false;
  FX::FXFileStream stream;
  if (!stream.open(path.c_str(), FX::FXStreamSave)) return false;
  const bool saved = FX::fxsavePNG(stream, pixels.data(), width, height);
  stream.close();
  return saved;
}

// One pass is not enough, because a handler or a layout can cause new paints and updates; three
// rounds let such follow-up work run too. The last flush sends what the final repaint left in the
// output buffer.
void runEvents(FX::FXApp* app) {
  for (int round = 0; round < 3; round++) {
    app->flush(TRUE);
    app->runWhileEvents();
    app->refresh();
    app->forceRefresh();
    app->repaint();
  }
  app->flush(TRUE);
}

Screenshot grabWindow(FX::FXApp* app, FX::FXWindow* window) {
  runEvents(app);
  Screenshot shot;
  shot.width = window->getWidth();
  shot.height = window->getHeight();
  if (shot.width <= 0 || shot.height <= 0) return shot;
  FX::FXint rootX = 0, rootY = 0;
  // drawArea() below reads from the root window, so the window's own corner (0, 0) has to be
  // turned into root coordinates first.
  window->translateCoordinatesTo(rootX, rootY, app->getRootWindow(), 0, 0);
  // IMAGE_KEEP keeps the pixel buffer on the client side after create(); getData() needs it
  // further down.
  FX::FXImage image(app, nullptr, FX::IMAGE_KEEP, shot.width, shot.height);
  image.create();
  {
    FX::FXDCWindow dc(&image);
    // Copying from the root with its children shows every window on it.
    dc.clipChildren(FALSE);
    dc.drawArea(app->getRootWindow(), rootX, rootY, shot.width, shot.height, 0, 0);
  }
  // The drawing happened on the server only. restore() fetches it into the client buffer, after
  // the inner block has ended the drawing context.
  image.restore();
  // Rows follow each other without padding, as Screenshot::at() expects: in a shot 800 wide, pixel
  // (5, 2) has index 2 * 800 + 5 = 1605.
  shot.pixels.assign(image.getData(), image.getData() + size_t(shot.width) * size_t(shot.height));
  return shot;
}

void pointerEvent(FX::FXApp* app, FX::FXWindow* widget, FX::FXSelType type, FXint x, FXint y) {
  FX::FXEvent event{};
  event.type = type;
  event.win_x = event.click_x = x;
  event.win_y = event.click_y = y;
  event.click_button = FX::LEFTBUTTON;
  event.code = FX::LEFTBUTTON;
  event.click_count = 1;
  // X reports the button state from just before an event, so the left button counts as held at its
  // release but not yet at its press.
  event.state = type == FX::SEL_LEFTBUTTONRELEASE ? FX::LEFTBUTTONMASK : 0;
  widget->handle(app, FXSEL(type, 0), &event);
}

void leftClick(FX::FXApp* app, FX::FXWindow* widget, FXint x, FXint y) {
  if (x < 0) x = widget->getWidth() / 2;
  if (y < 0) y = widget->getHeight() / 2;
  pointerEvent(app, widget, FX::SEL_LEFTBUTTONPRESS, x, y);
  pointerEvent(app, widget, FX::SEL_LEFTBUTTONRELEASE, x, y);
  runEvents(app);
}

long keyStroke(FX::FXWindow* to, FXint code, const FX::FXString& text, FXint state) {
  FX::FXEvent event{};
  event.type = FX::SEL_KEYPRESS;
  event.code = code;
  event.text = text;
  event.state = state;
  const long handled = to->handle(to, FXSEL(FX::SEL_KEYPRESS, 0), &event);
  event.type = FX::SEL_KEYRELEASE;
  to->handle(to, FXSEL(FX::SEL_KEYRELEASE, 0), &event);
  return handled;
}

void retype(FX::FXTextField* field, const FX::FXString& text) {
  field->setCursorPos(field->getText().length());
  // The length counts bytes, not characters, so there are at least as many presses as needed:
  // "Győr" has 5 bytes and 4 characters, and the fifth Backspace meets an empty field.
  for (FX::FXint left = field->getText().length(); left > 0; left--) keyStroke(field, KEY_BackSpace, "");
  // inc() steps over a whole UTF-8 character, so a two-byte "ő" is sent as one key stroke with one
  // keysym.
  for (FX::FXint i = 0; i < text.length(); i = text.inc(i)) {
    const FX::FXString character = text.mid(i, text.inc(i) - i);
    keyStroke(field, FX::fxucs2keysym(character.wc(0)), character);
  }
  keyStroke(field, KEY_Return, "");
}

bool fireTimeout(FX::FXApp* app, FX::FXObject* target, FX::FXSelector id) {
  if (!app->hasTimeout(target, id)) return false;
  // Removed before the handler runs, so a timer that the handler starts again under the same id
  // stays pending.
  app->removeTimeout(target, id);
  target->handle(app, FXSEL(FX::SEL_TIMEOUT, id), nullptr);
  return true;
}

GuiTest::GuiTest() : installFolder(TempEnvironment::root() + "/inst") {}

void GuiTest::SetUp() {
  display.reset(new PrivateDisplay());
  // The skip returns from SetUp at once: the application is not initialised and `window` stays
  // null, which TearDown's delete accepts.
  if (!display->ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  display->use();
  for (const char* sub : {"/bin", "/etc", "/share/korvane"}) ASSERT_TRUE(makeFolders(installFolder + sub));
  // The application keeps the arguments: a main window created later reads them.
  static std::vector<char> argument0;
  // Static like argument0, so the pointers stay valid after SetUp returns; the next test fills
  // them again.
  static char* argv[2];
  std::string program = installFolder + "/bin/korvane";
  argument0.assign(program.begin(), program.end());
  argument0.push_back('\0');
  argv[0] = argument0.data();
  argv[1] = nullptr;
  int argc = 1;
  app.init(argc, argv);
  app.create();
  window = new FX::FXMainWindow(&app, "Test", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 800, 600);
  window->create();
  window->show(FX::PLACEMENT_SCREEN);
  runEvents();
}

void GuiTest::TearDown() {
  // The window goes here, while the `app` member it belongs to still exists.
  delete window;
  window = nullptr;
}

void GuiTest::prepareDatabase() {
  TobrelDatabase* db = app.getDB();
  // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for a fatal
  // failure itself.
  ASSERT_NE(nullptr, db);
  ASSERT_EQ(0, usePreparedDatabase(db));
}

std::string saveScreenshot(FX::FXApp* app, FX::FXWindow* shown, const std::string& name) {
  const std::string folder = std::string(KORVANE_BUILD_PREFIX) + "/screenshots";
  makeFolders(folder);
  const std::string path = folder + "/" + name + ".png";
  // A failed save is recorded as a test failure, yet the path is still returned.
  EXPECT_TRUE(grabWindow(app, shown).savePNG(path)) << path;
  return path;
}

std::string GuiTest::saveScreenshot(FX::FXWindow* shown, const std::string& name) {
  return KorvaneTest::saveScreenshot(&app, shown, name);
}

}
