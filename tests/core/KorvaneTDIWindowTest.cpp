/*
 * Opens tabbed child windows in a real main window and checks their layout, the order of the
 * plugin hooks on OK and Cancel, and that a closing window takes its tab along. Hooks and the
 * saving subclass append strings to one vector, reached through a file-level pointer that the
 * fixture sets and clears, so a test can compare a whole sequence of calls at once. A test opens a
 * window through the fixture, which creates it, focuses it and drains the events. It then clicks,
 * and asks the MDI client whether the window is still among its children.
 */
#include "FXMDIClient.h"
#include "FXTDIButton.h"
#include "FXTDIButtonBar.h"
#include "GuiTestSupport.h"
#include "KorvaneTDIWindow.h"
#include "PluginContainer.h"
#include "TDIPlugin.h"
#include "TDIPluginProxy.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Korvane::KorvaneTDIWindow;
using Korvane::Plugin::PluginContainer;

namespace {

// Points at the running fixture's log from SetUp to TearDown and is null otherwise; the hooks
// write through it without a check.
std::vector<std::string>* visits = nullptr;

// The one name fills two constructor arguments. hooks() relies on it as the key under "Plugins"
// that switches a container off.
class HookContainer : public PluginContainer {
public:
  HookContainer(Korvane::Tobrel* app, const char* name) : PluginContainer(app, name, name, "1", "") {}
};

// Notes every press it sees, with whether the window was still open.
class Hook : public Korvane::Plugin::TDIPlugin {
public:
  Hook(PluginContainer* container, const char* name, int weight) : TDIPlugin(container), name(name), weight(weight) {}
  // The weight is the same for every window; the expected logs put the lower weight first.
  int getWeight(KorvaneTDIWindow*) const override { return weight; }
  bool onOkClicked(KorvaneTDIWindow* window) const override { return note("ok", window); }
  bool onCancelClicked(KorvaneTDIWindow* window) const override { return note("cancel", window); }
  // Reads the id from the window itself, so the window must still exist while hooks run. Hook "q"
  // on an OK press in window "First" gives "ok q First". The tests expect the window to close
  // after hooks that return false.
  bool note(const char* what, KorvaneTDIWindow* window) const {
    visits->push_back(std::string(what) + " " + name + " " + window->getWindowId().text());
    return false;
  }
  std::string name;
  int weight;
};

// A window that saves on OK before the hooks run.
class SavingWindow : public KorvaneTDIWindow {
  FXDECLARE(SavingWindow)
public:
  SavingWindow(Korvane::TobrelWindow* main) : KorvaneTDIWindow(main, "SavingWindow", nullptr) {}
  // The log entry comes first because the base handler runs the hooks and closes the window.
  // Nothing of this object may be used after that call.
  long onOk(FX::FXObject* sender, FX::FXSelector selector, void* data) {
    visits->push_back("save");
    return onCmdOkClicked(sender, selector, data);
  }

protected:
  // FXIMPLEMENT generates a factory that needs a constructor without arguments.
  SavingWindow() {}
};

// FOX searches a class's own map before that of its base, so an ID_OK command arrives at onOk,
// which has to call the base handler itself.
FXDEFMAP(SavingWindow) SavingWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, KorvaneTDIWindow::ID_OK, SavingWindow::onOk),
};
FXIMPLEMENT(SavingWindow, KorvaneTDIWindow, SavingWindowMap, ARRAYNUMBER(SavingWindowMap))

// The program's main window object with a tab bar over its child-window area.
class KorvaneTDIWindowTest : public KorvaneTest::GuiTest {
protected:
  Korvane::TobrelWindow* main = nullptr;
  FXExt::FXTDIButtonBar* bar = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    GuiTest::SetUp();
    // A skip inside the base SetUp only returns from that function, so it has to be asked for
    // here. The pointers then stay null, and TearDown can still delete main.
    if (IsSkipped()) return;
    visits = &log;
    // The real main window, created without its start-up dialog.
    main = new Korvane::TobrelWindow(&app);
    bar = main->getTabBar();
    // The qualified name bypasses the virtual call, so an override in TobrelWindow does not run.
    main->FX::FXMainWindow::create();
    main->show(FX::PLACEMENT_SCREEN);
    app.tdiHooks = new Korvane::Plugin::TDIPluginProxy(&app);
    runEvents();
  }

  void TearDown() override {
    // Deleting the main window must not run a hook from here on, as note() would go through a null
    // pointer.
    visits = nullptr;
    delete main;
    GuiTest::TearDown();
  }

  PluginContainer* container(const char* name) {
    PluginContainer* c = new HookContainer(&app, name);
    app.plugins.append(c);
    return c;
  }

  // The weights make the expected order differ from the order of adding and cross the containers:
  // p-early (10), q (100), p-late (200). "off" has weight 1 and would come first if its container
  // were not disabled.
  void hooks() {
    PluginContainer* p = container("P");
    p->modules.append(new Hook(p, "p-late", 200));
    p->modules.append(new Hook(p, "p-early", 10));
    PluginContainer* q = container("Q");
    q->modules.append(new Hook(q, "q", 100));
    PluginContainer* off = container("Off");
    off->modules.append(new Hook(off, "off", 1));
    app.reg().writeBoolEntry("Plugins", "Off", false);
  }

  // Hands back the type it was given, so a SavingWindow stays one for the caller. The window must
  // be created before it can take the focus.
  template<class Window = KorvaneTDIWindow>
  Window* open(Window* window) {
    window->create();
    window->setFocus();
    runEvents();
    return window;
  }

  KorvaneTDIWindow* open(const char* id) { return open(new KorvaneTDIWindow(main, id, app.icon_partner)); }

  // Compares addresses only and never looks into the window, so it can be asked about one that has
  // already been deleted.
  bool isOpen(FX::FXWindow* window) const {
    for (FX::FXWindow* child = main->mdiClient->getFirst(); child; child = child->getNext()) {
      if (child == window) return true;
    }
    return false;
  }

};

TEST_F(KorvaneTDIWindowTest, IsAMaximisedTabbedWindowWithOkAtTheRightOfCancel) {
  KorvaneTDIWindow* window = open("PartnerWindow");
  // The label joins a window that is already open, so it has to be created and laid out by hand.
  new FX::FXLabel(window->getContentFrame(), "Tartalom", nullptr, FX::LAYOUT_FILL_X);
  window->getContentFrame()->create();
  window->layout();
  runEvents();
  EXPECT_STREQ("KorvaneTDIWindow", window->getClassName());
  EXPECT_STREQ("PartnerWindow", window->getWindowId().text());
  EXPECT_STREQ("", window->getTitle().text());
  EXPECT_EQ(app.icon_partner, window->getIcon());
  EXPECT_EQ(main->windowMenu, window->getMenu());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(main->mdiClient, window->getParent());
  EXPECT_EQ(window, main->mdiClient->getActiveChild());

  FX::FXButton* ok = window->getOkButton();
  FX::FXButton* cancel = window->getCancelButton();
  EXPECT_STREQ("OK", ok->getText().text());
  EXPECT_STREQ("Mégsem", cancel->getText().text());
  EXPECT_GT(ok->getX(), cancel->getX());
  EXPECT_EQ(ok->getY(), cancel->getY());
  EXPECT_TRUE(ok->getButtonStyle() & FX::BUTTON_DEFAULT);
  EXPECT_TRUE(ok->getButtonStyle() & FX::BUTTON_INITIAL);
  EXPECT_FALSE(cancel->getButtonStyle() & FX::BUTTON_DEFAULT);
  // The buttons sit below the content, at the bottom of the window.
  FX::FXint contentBottom = 0, buttonTop = 0, unused = 0;
  // Both points are converted to window coordinates, since the frame and the button have different
  // parents: the frame's lower edge, then the button's upper edge.
  window->getContentFrame()->translateCoordinatesTo(unused, contentBottom, window, 0,
                                                     window->getContentFrame()->getHeight());
  ok->translateCoordinatesTo(unused, buttonTop, window, 0, 0);
  EXPECT_LT(contentBottom, buttonTop);
  EXPECT_GT(window->getContentFrame()->getHeight(), window->getHeight() / 2);
  // A groove just above the button row.
  FX::FXWindow* separator = window->getContentFrame()->getParent()->getLast();
  ASSERT_TRUE(separator->isMemberOf(FXMETACLASS(FX::FXHorizontalSeparator)));
  // With a separator at y 350 that is 2 high, the button row must start at 356.
  EXPECT_EQ(ok->getParent()->getY(), separator->getY() + separator->getHeight() + 4);
  EXPECT_EQ(bar->getControllerButton(window), bar->getCurrentButton());
}

TEST_F(KorvaneTDIWindowTest, OkAndCancelRunTheEnabledHooksByWeightThenClose) {
  hooks();
  KorvaneTDIWindow* first = open("First");
  KorvaneTDIWindow* second = open("Second");
  // Second was opened last and is in front, yet OK in First must close First alone.
  click(first->getOkButton());
  EXPECT_FALSE(isOpen(first));
  EXPECT_EQ(nullptr, bar->getControllerButton(first));
  EXPECT_TRUE(isOpen(second));
  click(second->getCancelButton());
  EXPECT_FALSE(isOpen(second));
  EXPECT_EQ(0, main->mdiClient->numChildren());
  EXPECT_EQ((std::vector<std::string>{"ok p-early First", "ok q First", "ok p-late First", "cancel p-early Second",
                                      "cancel q Second", "cancel p-late Second"}),
            log);
}

TEST_F(KorvaneTDIWindowTest, WithoutHooksTheButtonsOnlyClose) {
  KorvaneTDIWindow* window = open("Alone");
  // The raw ids 55 and 56, sent with the OK and the Cancel button as sender, pin the numbers too.
  // A result of 1 tells FOX that the message was handled.
  EXPECT_EQ(1, window->handle(window->getOkButton(), FXSEL(FX::SEL_COMMAND, 55), nullptr));
  EXPECT_FALSE(isOpen(window));
  // The buttons must also close the window when there is no proxy at all, not just when it finds
  // no hooks.
  delete app.tdiHooks;
  app.tdiHooks = nullptr;
  window = open("NoRegistry");
  EXPECT_EQ(1, window->handle(window->getCancelButton(), FXSEL(FX::SEL_COMMAND, 56), nullptr));
  EXPECT_FALSE(isOpen(window));
  EXPECT_TRUE(log.empty());
}

TEST_F(KorvaneTDIWindowTest, ASubclassThatHandlesOkItselfSavesBeforeTheHooks) {
  hooks();
  SavingWindow* window = open(new SavingWindow(main));
  click(window->getOkButton());
  EXPECT_FALSE(isOpen(window));
  EXPECT_EQ((std::vector<std::string>{"save", "ok p-early SavingWindow", "ok q SavingWindow", "ok p-late SavingWindow"}),
            log);
}

TEST_F(KorvaneTDIWindowTest, TheTabsCloseIconAndTheWindowMenuCloseWithoutHooks) {
  hooks();
  KorvaneTDIWindow* first = open("First");
  KorvaneTDIWindow* second = open("Second");
  FXExt::FXTDIButton* tab = bar->getControllerButton(first);
  ASSERT_NE(nullptr, tab);
  pointer(tab, FX::SEL_ENTER, 3);
  // The close icon comes up on a timer after the pointer enters the tab. Firing it by hand spares
  // the wait, and the assert ends the test if that fails.
  ASSERT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  click(tab, 3);
  EXPECT_TRUE(isOpen(second));
  EXPECT_FALSE(isOpen(first));
  // The MDI client passes this command to its active child, which by now is Second.
  main->mdiClient->handle(main, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_MDI_CLOSE), nullptr);
  runEvents();
  EXPECT_FALSE(isOpen(second));
  // Hooks are registered, so an empty log shows that neither way of closing reaches them.
  EXPECT_TRUE(log.empty());
}

// However a window goes, its tab and the tab's timers go with it; the
// windows still open when the main window goes take their tabs along.
TEST_F(KorvaneTDIWindowTest, EveryWayAWindowGoesTakesItsTab) {
  // Each name serves as the window's id and as the label of a failure.
  struct Way {
    const char* name;
    std::function<void(KorvaneTDIWindow*)> close;
  } ways[] = {
    {"Close", [](KorvaneTDIWindow* w) { w->close(); }},
    {"CloseTelling", [](KorvaneTDIWindow* w) { w->close(TRUE); }},
    {"Ok", [this](KorvaneTDIWindow* w) { click(w->getOkButton()); }},
    {"Cancel", [this](KorvaneTDIWindow* w) { click(w->getCancelButton()); }},
    {"Delete", [](KorvaneTDIWindow* w) { delete w; }},
  };
  KorvaneTDIWindow* kept = open("Kept");
  for (const Way& way : ways) {
    KorvaneTDIWindow* window = open(way.name);
    FXExt::FXTDIButton* keptTab = bar->getControllerButton(kept);
    ASSERT_NE(nullptr, keptTab);
    // The tabs share one parent, so its child count shows whether a tab went: two while the window
    // is open, one afterwards.
    FX::FXWindow* tabRow = keptTab->getParent();
    ASSERT_EQ(2, tabRow->numChildren()) << way.name;
    way.close(window);
    runEvents();
    EXPECT_FALSE(isOpen(window)) << way.name;
    ASSERT_EQ(1, tabRow->numChildren()) << way.name;
    EXPECT_EQ(keptTab, tabRow->getFirst()) << way.name;
    EXPECT_EQ(kept, keptTab->getWindow()) << way.name;
    // The tab left is one of an open window: its refresh and a click on it read that window.
    keptTab->handle(&app, FXSEL(FX::SEL_TIMEOUT, FXExt::FXTDIButton::ID_REFRESH), nullptr);
    click(keptTab);
    EXPECT_EQ(kept, main->mdiClient->getActiveChild()) << way.name;
  }
  open("LeftOpen");
}

TEST_F(KorvaneTDIWindowTest, ScreenshotOfATabbedWindow) {
  main->resize(640, 420);
  // Built as a subclass builds its widgets: before the window is created.
  KorvaneTDIWindow* window = new KorvaneTDIWindow(main, "ScreenshotWindow", app.icon_currency);
  window->setTitle("Árfolyamok – példa");
  FX::FXMatrix* matrix = new FX::FXMatrix(window->getContentFrame(), 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
  // Two columns fill row by row, so six texts make three rows of caption and value.
  for (const char* text : {"Pénznem:", "EUR", "Árfolyam:", "389,15 Ft", "Dátum:", "2020.06.30"}) {
    new FX::FXLabel(matrix, text);
  }
  open(window);
  KorvaneTDIWindow* second = open("Second");
  second->setTitle("Második ablak");
  window->setFocus();
  // The title was set after the tab was made; firing the refresh timer saves waiting for it before
  // the picture is taken.
  fireTimeout(bar->getControllerButton(second), FXExt::FXTDIButton::ID_REFRESH);
  saveScreenshot(main, "tabbed-window");
}

}
