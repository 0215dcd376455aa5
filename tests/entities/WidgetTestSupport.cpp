/*
 * Runs widget tests against a private X display: sets up the application, settings and database
 * for each test, feeds events to widgets, and takes screenshots. SetUp has a fixed order, because
 * the display must be chosen before the application connects, and the settings must exist before
 * the database they hold can be opened. Input events go straight to a widget's handler, without
 * passing through the X server.
 */
#include "WidgetTestSupport.h"

#include <FXPNGImage.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace KorvaneTest {

namespace {

// The static inside the function starts the display at the first call and keeps that one for all
// tests in the process.
PrivateDisplay& sharedDisplay() {
  static PrivateDisplay display;
  return display;
}

}

void WidgetTest::SetUp() {
  if (!sharedDisplay().ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  sharedDisplay().use();
  // FOX takes argc by reference and may edit the argument list, so the values live in writable
  // static storage that outlasts this call.
  static int argc = 1;
  static char name[] = "korvane";
  static char* argv[] = {name, nullptr};
  app.FX::FXApp::init(argc, argv);
  std::string prefix = TempEnvironment::root() + "/inst";
  makeFolders(prefix + "/bin");
  makeFolders(prefix + "/etc");
  app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
  settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
  app.settings = settings.get();
  // The settings own the database. This pointer is borrowed and holds only until settings is reset
  // in TearDown.
  db = settings->database;
  db->init();
  ASSERT_EQ(0, runUpgradeScripts(db));
  app.create();
  window = new FX::FXMainWindow(&app, "Test", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 600, 400);
}

void WidgetTest::TearDown() {
  // The window goes first, and pending events are handled while the settings and database still
  // exist. The isInitialized check covers a skipped test, where init never ran.
  delete window;
  window = nullptr;
  if (app.isInitialized()) runEvents();
  settings.reset();
  app.settings = nullptr;
}

void WidgetTest::show(int width, int height) {
  window->create();
  window->position(0, 0, width, height);
  window->show();
  window->layout();
  runEvents();
}

void WidgetTest::runEvents() {
  app.flush(true);
  app.runWhileEvents();
  app.repaint();
  app.flush(true);
}

bool WidgetTest::fireTimeout(FX::FXObject* target, FX::FXSelector id) {
  if (!app.hasTimeout(target, id)) return false;
  // Removed before the handler runs, as with a real one-shot timer. A handler that starts the
  // timer again would otherwise lose the new one.
  app.removeTimeout(target, id);
  target->handle(&app, FXSEL(FX::SEL_TIMEOUT, id), nullptr);
  return true;
}

long WidgetTest::typeKey(FX::FXWindow* to, FX::FXint keysym, const FX::FXString& text, FX::FXint state) {
  FX::FXEvent event;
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
  // Steps by character rather than by byte, so "ő", two bytes in UTF-8, is sent as one key press.
  for (FX::FXint i = 0; i < text.length(); i = text.inc(i)) {
    FX::FXString character = text.mid(i, text.inc(i) - i);
    typeKey(to, FX::fxucs2keysym(character.wc(0)), character);
  }
}

void WidgetTest::click(FX::FXWindow* widget) {
  FX::FXEvent event;
  event.type = FX::SEL_LEFTBUTTONPRESS;
  event.win_x = event.click_x = widget->getWidth() / 2;
  event.win_y = event.click_y = widget->getHeight() / 2;
  event.code = FX::LEFTBUTTON;
  widget->handle(widget, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &event);
  event.type = FX::SEL_LEFTBUTTONRELEASE;
  widget->handle(widget, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &event);
}

std::string WidgetTest::savePNG(FX::FXWindow* shown, const std::string& name) {
  runEvents();
  // From the screen, so that popups and editors over the window show too.
  FX::FXint left = 0, top = 0;
  shown->translateCoordinatesTo(left, top, shown->getRoot(), 0, 0);
  // Clipped to the screen, since XGetImage fails for an area that reaches outside it. A window 700
  // wide at left 400 on a screen 1024 wide gives 624.
  const FX::FXint width = std::min(shown->getWidth(), app.getRootWindow()->getWidth() - left);
  const FX::FXint height = std::min(shown->getHeight(), app.getRootWindow()->getHeight() - top);
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return std::string();
  Display* display = static_cast<Display*>(app.getDisplay());
  XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, width, height, AllPlanes, ZPixmap);
  if (!image) return std::string();
  std::vector<FX::FXColor> pixels(size_t(width) * size_t(height));
  for (FX::FXint y = 0; y < height; y++)
    for (FX::FXint x = 0; x < width; x++) {
      unsigned long p = XGetPixel(image, x, y);
      // Expects eight bits per colour with red highest: 0x3366cc splits into 0x33, 0x66 and 0xcc.
      pixels[size_t(y) * size_t(width) + size_t(x)] = FXRGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
  XDestroyImage(image);
  std::string folder = std::string(KORVANE_BUILD_PREFIX) + "/screenshots";
  makeFolders(folder);
  std::string path = folder + "/" + name + ".png";
  FX::FXFileStream stream;
  if (!stream.open(path.c_str(), FX::FXStreamSave) || !FX::fxsavePNG(stream, pixels.data(), width, height))
    return std::string();
  return path;
}

std::vector<std::vector<std::string>> WidgetTest::rows(const std::string& sql) {
  RowCollector collector;
  db->execute(&collector, sql.c_str(), true);
  return collector.rows;
}

}
