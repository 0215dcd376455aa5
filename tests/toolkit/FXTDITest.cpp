/*
 * Drives a tab bar and its child-window area through real windows and checks that both stay in
 * step. Activating a window makes the area message the bar, which adds or presses the matching tab
 * and reports the active window to the recorder; clicking a tab goes the other way. Pending
 * timeouts for the close icon and the title refresh are inspected and then fired on request.
 * Events are run after a focus change or a close, before tabs and notices are read.
 */
#include "FXMDIClient.h"
#include "FXTDIButton.h"
#include "FXTDIButtonBar.h"
#include "FXTDIChild.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Notes what the bar tells its target.
class Recorder : public FX::FXObject {
public:
  // Compared by address only: an entry may be null or point to a window closed since.
  std::vector<FX::FXObject*> senders;
  // Replaces the message map lookup, so only command messages with id 97, the one given to the
  // bar, are noted; the rest return 0 as unhandled.
  long handle(FX::FXObject* sender, FX::FXSelector selector, void*) override {
    if (selector != FXSEL(FX::SEL_COMMAND, 97)) return 0;
    senders.push_back(sender);
    return 1;
  }
};

// A tab bar over a child-window area, wired as the main window wires them.
class TabbedAreaTest : public KorvaneTest::GuiTest {
protected:
  Recorder recorder;
  FXExt::FXTDIButtonBar* bar = nullptr;
  FXExt::FXMDIClient* area = nullptr;

  void SetUp() override {
    GuiTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop itself
    // before touching window.
    if (IsSkipped()) return;
    FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0);
    bar = new FXExt::FXTDIButtonBar(frame, app.icon_tabclose, &recorder, 97, FX::LAYOUT_FILL_X);
    area = new FXExt::FXMDIClient(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0);
    // The area reports to the bar with selector 0, the id the stray close message further down
    // uses too.
    area->setTarget(bar);
    area->setSelector(0);
    frame->create();
    window->layout();
    runEvents();
  }

  FXExt::FXTDIChild* open(const char* title, FX::FXIcon* icon = nullptr) {
    FXExt::FXTDIChild* child =
        new FXExt::FXTDIChild(area, FX::FXString("Window ") + title, title, icon, nullptr, FX::MDI_TRACKING, 50, 50, 500, 400);
    child->create();
    // Focus, not creation, is what gives a window its tab; running the events lets the bar catch
    // up before the caller reads it.
    child->setFocus();
    runEvents();
    return child;
  }

  FX::FXWindow* tabRow() const { return scrollWindow()->contentWindow(); }
  // The casts rely on the bar's child order: left arrow, scroll window, right arrow.
  FX::FXScrollWindow* scrollWindow() const { return static_cast<FX::FXScrollWindow*>(bar->getFirst()->getNext()); }
  FX::FXArrowButton* leftArrow() const { return static_cast<FX::FXArrowButton*>(bar->getFirst()); }
  FX::FXArrowButton* rightArrow() const { return static_cast<FX::FXArrowButton*>(bar->getLast()); }

  std::vector<FXExt::FXTDIButton*> tabs() const {
    std::vector<FXExt::FXTDIButton*> found;
    for (FX::FXWindow* child = tabRow()->getFirst(); child; child = child->getNext()) {
      found.push_back(dynamic_cast<FXExt::FXTDIButton*>(child));
    }
    return found;
  }

  std::vector<std::string> tabTexts() const {
    std::vector<std::string> texts;
    for (FXExt::FXTDIButton* tab : tabs()) texts.push_back(tab->getText().text());
    return texts;
  }

  std::vector<bool> pressed() const {
    std::vector<bool> states;
    for (FXExt::FXTDIButton* tab : tabs()) states.push_back(tab->getState() != FALSE);
    return states;
  }

  // Three pixels in from the left edge hits the icon, three from the right edge misses it: on a
  // tab 80 wide, x 3 and x 77.
  FXint iconX() const { return 3; }
  FXint textX(FXExt::FXTDIButton* tab) const { return tab->getWidth() - 3; }
};

TEST_F(TabbedAreaTest, ActivationMakesOneTabPerWindowInOpeningOrderAndPressesTheActiveOne) {
  FXExt::FXTDIChild* first = open("Számlák");
  FXExt::FXTDIChild* second = open("Partnerek", app.icon_partner);
  FXExt::FXTDIChild* third = open("Termékek");
  EXPECT_EQ((std::vector<std::string>{"Számlák", "Partnerek", "Termékek"}), tabTexts());
  EXPECT_EQ((std::vector<bool>{false, false, true}), pressed());
  EXPECT_EQ((std::vector<FX::FXObject*>{first, second, third}), recorder.senders);

  second->setFocus();
  runEvents();
  EXPECT_EQ(second, area->getActiveChild());
  EXPECT_EQ((std::vector<bool>{false, true, false}), pressed());
  EXPECT_EQ(tabs()[1], bar->getCurrentButton());
  EXPECT_EQ(second, bar->getControllerButton(second)->getWindow());
  EXPECT_EQ(app.icon_partner, tabs()[1]->getIcon());
  EXPECT_EQ(bar->getSafeIcon(nullptr), tabs()[0]->getIcon());
  EXPECT_NE(nullptr, bar->getSafeIcon(nullptr));
  EXPECT_EQ(nullptr, bar->getControllerButton(nullptr));
  EXPECT_STREQ("Window Partnerek", static_cast<FXExt::FXTDIChild*>(second)->getWindowId().text());
  EXPECT_TRUE(second->isMaximized());
  EXPECT_GT(scrollWindow()->getHeight(), 10);
}

TEST_F(TabbedAreaTest, ClickingATabActivatesItsWindowAndThePressedTabStaysPressedWithoutNotice) {
  FXExt::FXTDIChild* first = open("Első");
  open("Második");
  // Drops the notices from opening, so an empty list below proves that the pressed tab sent none.
  recorder.senders.clear();

  click(tabs()[1], textX(tabs()[1]));
  EXPECT_EQ((std::vector<bool>{false, true}), pressed());
  EXPECT_TRUE(recorder.senders.empty());

  click(tabs()[0], textX(tabs()[0]));
  EXPECT_EQ(first, area->getActiveChild());
  EXPECT_EQ((std::vector<bool>{true, false}), pressed());
  ASSERT_FALSE(recorder.senders.empty());
  EXPECT_EQ(first, recorder.senders.back());
}

TEST_F(TabbedAreaTest, TheCloseIconShowsAfterTheDelayAndGoesOnTheTextOrAfterLeaving) {
  open("Egy");
  FXExt::FXTDIButton* tab = tabs()[0];
  FX::FXIcon* icon = tab->getIcon();
  bar->closeIconDelay = 300;

  pointer(tab, FX::SEL_ENTER, iconX());
  ASSERT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  EXPECT_LE(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON), 300u);
  EXPECT_GT(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON), 200u);
  EXPECT_EQ(icon, tab->getIcon());
  EXPECT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  EXPECT_EQ(app.icon_tabclose, tab->getIcon());
  EXPECT_EQ(app.icon_tabclose, tab->getAltIcon());
  EXPECT_TRUE(tab->isCloseMode());

  // Reaching the text restores the icon at once, whereas leaving the tab only starts a hide
  // timeout of at most 100 ms.
  pointer(tab, FX::SEL_MOTION, textX(tab));
  EXPECT_EQ(icon, tab->getIcon());
  EXPECT_FALSE(tab->isCloseMode());
  EXPECT_FALSE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));

  // Moving over the icon restarts the wait.
  pointer(tab, FX::SEL_MOTION, iconX());
  EXPECT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  EXPECT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  EXPECT_EQ(app.icon_tabclose, tab->getIcon());

  pointer(tab, FX::SEL_LEAVE, -5);
  EXPECT_EQ(app.icon_tabclose, tab->getIcon());
  ASSERT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_HIDE_CLOSE_ICON));
  EXPECT_LE(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_HIDE_CLOSE_ICON), 100u);
  EXPECT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_HIDE_CLOSE_ICON));
  EXPECT_EQ(icon, tab->getIcon());
  EXPECT_FALSE(tab->isCloseMode());
}

TEST_F(TabbedAreaTest, TheDelayComesFromTheBarAndANegativeOneCountsAsTheDefault) {
  open("Egy");
  FXExt::FXTDIButton* tab = tabs()[0];
  // Zero is a real delay and stays 0; both negative values become 750, and 2000000000 passes
  // unclipped.
  struct Case { FXint delay; FX::FXuint expected; } cases[] = {
    {750, 750}, {0, 0}, {-1, 750}, {-2000000000, 750}, {2000000000, 2000000000u},
  };
  for (const Case& c : cases) {
    bar->closeIconDelay = c.delay;
    pointer(tab, FX::SEL_ENTER, iconX());
    ASSERT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON)) << c.delay;
    EXPECT_LE(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON), c.expected) << c.delay;
    // The slack is added to the remaining time because subtracting it from an unsigned expected 0
    // would wrap. For 750, a reading of 680 passes: 680 <= 750 and 780 >= 750.
    EXPECT_GE(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON) + 100, c.expected) << c.delay;
    pointer(tab, FX::SEL_LEAVE, -5);
    fireTimeout(tab, FXExt::FXTDIButton::ID_HIDE_CLOSE_ICON);
  }
}

TEST_F(TabbedAreaTest, TheCloseIconOfAnInactiveTabActivatesAndClosesItsWindow) {
  FXExt::FXTDIChild* first = open("Első");
  open("Második");
  FXExt::FXTDIChild* third = open("Harmadik");
  FXExt::FXTDIButton* tab = tabs()[1];

  // Without close mode a click on the icon only activates.
  click(tab, iconX());
  EXPECT_EQ(3u, tabs().size());
  // Makes the third tab active again, so the second is inactive when its close icon is clicked.
  click(tabs()[2], textX(tabs()[2]));

  pointer(tab, FX::SEL_ENTER, iconX());
  ASSERT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON));
  // This click removes the tab from the row, so the pointer must not be used afterwards.
  click(tab, iconX());
  EXPECT_EQ((std::vector<std::string>{"Első", "Harmadik"}), tabTexts());
  EXPECT_EQ(2, area->numChildren());
  // Which remaining window becomes active is left open; what must hold is that exactly one tab is
  // pressed and it belongs to that window.
  FX::FXMDIChild* active = area->getActiveChild();
  EXPECT_TRUE(active == first || active == third);
  EXPECT_EQ(bar->getControllerButton(active), bar->getCurrentButton());
  const std::vector<bool> states = pressed();
  EXPECT_EQ(1, std::count(states.begin(), states.end(), true));
  EXPECT_TRUE(bar->getControllerButton(active)->getState());
}

TEST_F(TabbedAreaTest, ClosingTheLastWindowLeavesNoPressedTabAndTellsTheTargetWithoutSender) {
  FXExt::FXTDIChild* first = open("Első");
  FXExt::FXTDIChild* second = open("Második");
  second->close(TRUE);
  runEvents();
  EXPECT_EQ((std::vector<std::string>{"Első"}), tabTexts());
  EXPECT_EQ((std::vector<bool>{true}), pressed());
  EXPECT_EQ(first, recorder.senders.back());

  first->close(TRUE);
  runEvents();
  EXPECT_TRUE(tabs().empty());
  EXPECT_EQ(nullptr, bar->getCurrentButton());
  // With no active window left the target still gets its command, with a null sender.
  EXPECT_EQ(nullptr, recorder.senders.back());
}

TEST_F(TabbedAreaTest, ClosingWithoutNoticeAndStrayMessagesLeaveTheTabsAlone) {
  open("Első");
  // Created but never focused, so it has no tab, and its close message finds nothing to remove.
  FXExt::FXTDIChild* stranger =
      new FXExt::FXTDIChild(area, "Stranger", "Idegen", nullptr, nullptr, FX::MDI_TRACKING, 50, 50, 500, 400);
  stranger->create();
  EXPECT_EQ(1, bar->handle(stranger, FXSEL(FX::SEL_CLOSE, 0), nullptr));
  EXPECT_EQ(1u, tabs().size());

  // A tab made by the test instead of the bar, tied to no window: both messages are taken as
  // handled, and the two windows stay open.
  FXExt::FXTDIButton* orphan = new FXExt::FXTDIButton(static_cast<FX::FXComposite*>(tabRow()), bar, "Árva", nullptr,
                                                      nullptr, bar, FXExt::FXTDIButtonBar::ID_BUTTON, 0);
  EXPECT_EQ(1, bar->handle(orphan, FXSEL(FX::SEL_DELETE, FXExt::FXTDIButtonBar::ID_BUTTON), nullptr));
  EXPECT_EQ(1, bar->handle(orphan, FXSEL(FX::SEL_COMMAND, FXExt::FXTDIButtonBar::ID_BUTTON), nullptr));
  delete orphan;
  EXPECT_EQ(2, area->numChildren());
}

TEST_F(TabbedAreaTest, ArrowsAppearWhenTheTabsDoNotFitAndScrollTabByTab) {
  window->resize(300, 300);
  runEvents();
  std::vector<FXExt::FXTDIChild*> windows;
  for (const char* title : {"Kimenő számlák", "Bejövő számlák", "Partnerek", "Termékek", "Szolgáltatások"}) {
    windows.push_back(open(title));
  }
  EXPECT_TRUE(leftArrow()->shown());
  EXPECT_TRUE(rightArrow()->shown());

  windows[0]->setFocus();
  runEvents();
  EXPECT_EQ(0, scrollWindow()->getXPosition());
  EXPECT_FALSE(leftArrow()->isEnabled());
  EXPECT_TRUE(rightArrow()->isEnabled());

  // The first tab cut off at the right comes fully into view at the right edge.
  const FXint visible = scrollWindow()->getWidth();
  FXExt::FXTDIButton* next = nullptr;
  for (FXExt::FXTDIButton* tab : tabs()) {
    // Tab positions are relative to the scrolled content, so this comparison works only at scroll
    // position 0, checked above.
    if (tab->getX() + tab->getWidth() >= visible) {
      next = tab;
      break;
    }
  }
  ASSERT_NE(nullptr, next);
  bar->handle(rightArrow(), FXSEL(FX::SEL_COMMAND, FXExt::FXTDIButtonBar::ID_SCROLL_RIGHT), nullptr);
  runEvents();
  // Scroll positions run from 0 downwards. With 200 pixels visible and a tab at x 150 that is 90
  // wide, 200 - 150 - 90 = -40 puts its right edge at 200.
  EXPECT_EQ(visible - next->getX() - next->getWidth(), scrollWindow()->getXPosition());
  EXPECT_TRUE(leftArrow()->isEnabled());

  bar->handle(leftArrow(), FXSEL(FX::SEL_COMMAND, FXExt::FXTDIButtonBar::ID_SCROLL_LEFT), nullptr);
  runEvents();
  // One step moves by a tab and may stop short of 0; the limit of ten ends the loop if the
  // position never gets there.
  for (int i = 0; i < 10 && scrollWindow()->getXPosition() != 0; i++) {
    bar->handle(leftArrow(), FXSEL(FX::SEL_COMMAND, FXExt::FXTDIButtonBar::ID_SCROLL_LEFT), nullptr);
  }
  EXPECT_EQ(0, scrollWindow()->getXPosition());
  EXPECT_FALSE(leftArrow()->isEnabled());

  windows.back()->setFocus();
  runEvents();
  FXExt::FXTDIButton* last = tabs().back();
  EXPECT_EQ(visible, last->getX() + last->getWidth() + scrollWindow()->getXPosition());
  EXPECT_FALSE(rightArrow()->isEnabled());

  for (size_t i = 1; i < windows.size(); i++) windows[i]->close(TRUE);
  runEvents();
  windows[0]->setFocus();
  runEvents();
  EXPECT_FALSE(leftArrow()->shown());
  EXPECT_FALSE(rightArrow()->shown());
}

TEST_F(TabbedAreaTest, ATabFollowsATitleSetAfterCreation) {
  FXExt::FXTDIChild* untitled = open("");
  FXExt::FXTDIButton* tab = tabs()[0];
  EXPECT_STREQ("", tab->getText().text());
  // An empty title keeps the tab polling: the first check comes within 100 ms, the next after more
  // than 900 ms, and finding a title ends it.
  ASSERT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_REFRESH));
  EXPECT_LE(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_REFRESH), 100u);
  EXPECT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_REFRESH));
  ASSERT_TRUE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_REFRESH));
  EXPECT_GT(app.remainingTimeout(tab, FXExt::FXTDIButton::ID_REFRESH), 900u);

  untitled->setTitle("Késői cím");
  EXPECT_TRUE(fireTimeout(tab, FXExt::FXTDIButton::ID_REFRESH));
  EXPECT_STREQ("Késői cím", tab->getText().text());
  EXPECT_STREQ("Késői cím", tab->getAltText().text());
  EXPECT_FALSE(app.hasTimeout(tab, FXExt::FXTDIButton::ID_REFRESH));
}

TEST_F(TabbedAreaTest, ABackgroundPictureIsTiledFromTheTopLeftCorner) {
  const FX::FXColor pattern[4] = {FXRGB(255, 0, 0), FXRGB(0, 0, 255), FXRGB(0, 255, 0), FXRGB(255, 255, 0)};
  // Options 0 leave the pixel array with the test; the picture does not free it.
  FX::FXImage picture(&app, pattern, 0, 2, 2);
  picture.create();
  area->setBackImage(&picture);
  EXPECT_EQ(&picture, area->getBackImage());
  KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, area);
  ASSERT_GT(shot.width, 100);
  for (int y : {0, 1, 50, 51, shot.height - 2}) {
    for (int x : {0, 1, 100, 101, shot.width - 2}) {
      // Colours repeat every two pixels, counted from the area's corner: x 101, y 50 gives 0 * 2 +
      // 1, the blue entry. The OR sets the alpha byte, so only red, green and blue are compared.
      EXPECT_EQ(pattern[(y % 2) * 2 + x % 2], shot.at(x, y) | 0xFF000000) << x << "," << y;
    }
  }
  // The area outlives the local picture, so it has to let go of it before the test ends.
  area->setBackImage(nullptr);
  shot = KorvaneTest::grabWindow(&app, area);
  EXPECT_EQ(area->getBackColor() | 0xFF000000, shot.at(10, 10) | 0xFF000000);
}

TEST_F(TabbedAreaTest, ScreenshotOfTabs) {
  open("Kimenő számlák", app.icon_outgoing);
  open("Partnerek", app.icon_partner);
  open("Árváztűrő tükörfúrógép");
  FXExt::FXTDIButton* tab = tabs()[1];
  // Hovering puts the close icon on an inactive tab, so the picture shows it beside the pressed
  // one.
  pointer(tab, FX::SEL_ENTER, iconX());
  fireTimeout(tab, FXExt::FXTDIButton::ID_SHOW_CLOSE_ICON);
  saveScreenshot(window, "tabbed-area");
}

}
