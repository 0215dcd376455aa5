/*
 * Puts collapsable panels, a window header and splitters into a window and checks what they show,
 * how they are sized and what they tell their targets. The fixture adds a vertical frame to the
 * window of its base, tests place their widgets in that frame, and show() then creates and lays
 * them out. After that the tests act through methods or through messages passed straight to
 * handle(), and look at the children afterwards. The splitter tests extend the same fixture with
 * helpers that set and read a split by message.
 */
#include "FXCollapsablePanel.h"
#include "FXSplitter2.h"
#include "FXWindowHeader.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the data of every command it receives.
class CommandRecorder : public FX::FXObject {
public:
  std::vector<long> values;
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    // The new state travels in the data pointer itself as a number, not as an address. Commands
    // with an ID other than 7 are left out, so a message sent to the wrong ID shows up as a
    // missing value.
    if (FXSELTYPE(selector) == FX::SEL_COMMAND && FXSELID(selector) == 7) values.push_back(reinterpret_cast<FX::FXival>(data));
    return 1;
  }
};

class PanelsTest : public KorvaneTest::GuiTest {
protected:
  FX::FXVerticalFrame* frame = nullptr;

  void SetUp() override {
    GuiTest::SetUp();
    // A skip in the base only leaves the base's function, so this one has to return by itself
    // before it builds anything on the window.
    if (IsSkipped()) return;
    frame = new FX::FXVerticalFrame(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  }

  // Call this after the children have been added: create() realizes the frame together with the
  // children it has by then, and the layout gives them the sizes that the tests read.
  void show() {
    frame->create();
    window->layout();
    runEvents();
  }
};


TEST_F(PanelsTest, ACollapsablePanelTogglesBetweenItsContentsAndTellsItsTarget) {
  CommandRecorder recorder;
  FXExt::FXCollapsablePanel* panel = new FXExt::FXCollapsablePanel(frame, app.icon_up, app.icon_down, &recorder, 7,
                                                                   FX::LAYOUT_FILL_X);
  // The panel has made its toggle already, so the order of the next two children decides their
  // part: the first is shown while open, the second while collapsed.
  FX::FXLabel* open = new FX::FXLabel(panel, "Összesítő: 12 tétel, bruttó 127 000 Ft");
  FX::FXLabel* collapsed = new FX::FXLabel(panel, "127 000 Ft");
  show();
  FX::FXToggleButton* toggle = panel->getToggle();
  EXPECT_EQ(panel->getFirst(), toggle);
  EXPECT_TRUE(open->shown());
  EXPECT_FALSE(collapsed->shown());

  // collapse() with the toggle off changes nothing.
  panel->collapse();
  EXPECT_TRUE(open->shown());
  EXPECT_FALSE(collapsed->shown());

  for (int round = 0; round < 2; round++) {
    // TRUE makes the toggle send its command, which lets the panel switch and pass the state on.
    // The first round turns it on and records 1, the second turns it off and records 0.
    toggle->setState(!toggle->getState(), TRUE);
    runEvents();
    const bool isCollapsed = toggle->getState();
    EXPECT_EQ(!isCollapsed, open->shown() != 0) << round;
    EXPECT_EQ(isCollapsed, collapsed->shown() != 0) << round;
  }
  EXPECT_EQ((std::vector<long>{1, 0}), recorder.values);

  // open() with the toggle on changes nothing either.
  toggle->setState(TRUE, FALSE);
  // The state was set without a command, so the panel has not switched and the open contents are
  // still showing.
  panel->open();
  EXPECT_TRUE(open->shown());
  EXPECT_FALSE(collapsed->shown());
}

TEST_F(PanelsTest, TheWheelOverTheToggleOpensTowardsTheUserAndCollapsesAway) {
  CommandRecorder recorder;
  FXExt::FXCollapsablePanel* panel =
      new FXExt::FXCollapsablePanel(frame, app.icon_up, app.icon_down, &recorder, 7, FX::LAYOUT_FILL_X);
  FX::FXLabel* open = new FX::FXLabel(panel, "nyitva");
  FX::FXLabel* collapsed = new FX::FXLabel(panel, "csukva");
  show();
  // The cases run in order on the same panel, each starting from the state the one before left,
  // and the told values add up. The first 120 collapses the panel and records 1, 240 and 0 then
  // change nothing, and the final -120 opens it and adds 0.
  struct Case { FXint amount; bool collapsedAfter; std::vector<long> told; } cases[] = {
    {0, false, {}}, {-120, false, {}}, {120, true, {1}}, {240, true, {1}}, {0, true, {1}}, {-120, false, {1, 0}},
  };
  for (const Case& c : cases) {
    FX::FXEvent event{};
    // The toolkit carries the wheel's distance in the event's code; its sign gives the direction.
    event.code = c.amount;
    // The toggle hands the wheel on to the panel.
    EXPECT_EQ(1, panel->getToggle()->handle(&app, FXSEL(FX::SEL_MOUSEWHEEL, 0), &event));
    EXPECT_EQ(c.collapsedAfter, panel->getToggle()->getState() != 0) << c.amount;
    EXPECT_EQ(c.collapsedAfter, collapsed->shown() != 0) << c.amount;
    EXPECT_EQ(!c.collapsedAfter, open->shown() != 0) << c.amount;
    EXPECT_EQ(c.told, recorder.values) << c.amount;
  }
}

TEST_F(PanelsTest, DisablingAPanelDisablesOnlyItsToggle) {
  FXExt::FXCollapsablePanel* panel =
      new FXExt::FXCollapsablePanel(frame, app.icon_up, app.icon_down, nullptr, 0, FX::LAYOUT_FILL_X);
  FX::FXTextField* field = new FX::FXTextField(panel, 10);
  new FX::FXLabel(panel, "csukva");
  show();
  panel->disable();
  EXPECT_FALSE(panel->getToggle()->isEnabled());
  // The field is a child of the panel, yet it stays usable: disable() reaches the toggle alone.
  EXPECT_TRUE(field->isEnabled());
  panel->enable();
  EXPECT_TRUE(panel->getToggle()->isEnabled());
  // Without a target the toggle still switches.
  panel->getToggle()->setState(TRUE, TRUE);
  EXPECT_FALSE(field->shown());
}

TEST_F(PanelsTest, AWindowHeaderIsBoldInTheSelectionColours) {
  FXExt::FXWindowHeader* header = new FXExt::FXWindowHeader(frame, "Valutakalkulátor", app.icon_currency);
  show();
  EXPECT_EQ(FX::FXFont::Bold, header->getFont()->getWeight());
  // The header has a bold font of its own, so the font shared by other widgets is not changed.
  EXPECT_NE(app.getNormalFont(), header->getFont());
  EXPECT_EQ(app.getSelbackColor(), header->getBackColor());
  EXPECT_EQ(app.getSelforeColor(), header->getTextColor());
  // The header was given no layout option here, yet it spans the frame's whole width inside the
  // padding.
  EXPECT_EQ(frame->getWidth() - frame->getPadLeft() - frame->getPadRight(), header->getWidth());
  EXPECT_EQ(app.icon_currency, header->getIcon());
  // The icon stands before the text, not over it.
  EXPECT_EQ(FX::FXuint(FX::ICON_BEFORE_TEXT), header->getIconPosition() & (FX::ICON_AFTER_TEXT | FX::ICON_BEFORE_TEXT));
}

// Three panes; the data-target messages read and set the measured one.
class SplitterTest : public PanelsTest {
protected:
  // The splitter is shown before it is returned, so its three panes have sizes when a test sets
  // the first split.
  FXExt::FXSplitter2* make(FXuint opts) {
    FXExt::FXSplitter2* splitter =
        new FXExt::FXSplitter2(frame, nullptr, 0, opts | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0);
    for (int i = 0; i < 3; i++) new FX::FXLabel(splitter, "ablaktábla", nullptr, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    show();
    return splitter;
  }
  FXint get(FXExt::FXSplitter2* splitter) {
    // A start value that no test expects reveals a handler that returns 1 without writing an
    // answer.
    FXint value = -12345;
    EXPECT_EQ(1, splitter->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE), &value));
    return value;
  }
  void set(FXExt::FXSplitter2* splitter, FXint value) {
    EXPECT_EQ(1, splitter->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE), &value));
    // The message only sets the split; the layout and the events after it bring the panes to that
    // size before they are measured.
    splitter->layout();
    runEvents();
  }
};

TEST_F(SplitterTest, TheFirstPaneIsMeasuredAndTheLastWhenReversed) {
  // The measured index is 0 for the first pane and 2 for the last of three.
  struct Case { FXuint opts; int measured; } cases[] = {
    {FX::SPLITTER_HORIZONTAL, 0}, {FX::SPLITTER_VERTICAL, 0},
    {FX::SPLITTER_HORIZONTAL | FX::SPLITTER_REVERSED, 2}, {FX::SPLITTER_VERTICAL | FX::SPLITTER_REVERSED, 2},
  };
  for (const Case& c : cases) {
    FXExt::FXSplitter2* splitter = make(c.opts);
    FX::FXWindow* pane = splitter->childAtIndex(c.measured);
    const bool vertical = (c.opts & FX::SPLITTER_VERTICAL) != 0;
    set(splitter, 120);
    EXPECT_EQ(120, vertical ? pane->getHeight() : pane->getWidth()) << c.opts;
    EXPECT_EQ(120, get(splitter)) << c.opts;
    set(splitter, 75);
    EXPECT_EQ(75, get(splitter)) << c.opts;
    EXPECT_EQ(75, splitter->getSplit(c.measured)) << c.opts;
    // Removing the splitter leaves the whole frame to the one of the next case.
    delete splitter;
  }
}

TEST_F(SplitterTest, NegativeOrHugeSplitsLeaveAWorkingSplitter) {
  FXExt::FXSplitter2* splitter = make(FX::SPLITTER_HORIZONTAL);
  // The extremes must give neither negative sizes nor negative positions, and the ordinary split
  // set afterwards must be taken exactly.
  for (FXint value : {-500, 0, 2000000000}) {
    set(splitter, value);
    for (FX::FXWindow* pane = splitter->getFirst(); pane; pane = pane->getNext()) {
      EXPECT_GE(pane->getWidth(), 0) << value;
      EXPECT_GE(pane->getX(), 0) << value;
    }
    EXPECT_GE(get(splitter), 0) << value;
  }
  set(splitter, 100);
  EXPECT_EQ(100, get(splitter));
}

TEST_F(SplitterTest, ASplitterWithoutPanesAnswersZero) {
  FXExt::FXSplitter2* splitter = new FXExt::FXSplitter2(frame, nullptr, 0, FX::LAYOUT_FILL_X, 0, 0, 0, 0);
  show();
  set(splitter, 50);
  // Both messages are still answered with 1, and the 50 is not remembered because there is no pane
  // to hold it.
  EXPECT_EQ(0, get(splitter));
}

TEST_F(SplitterTest, ADataTargetKeepsTheMeasuredPaneInAnInteger) {
  FXint stored = 140;
  FX::FXDataTarget target(stored);
  FXExt::FXSplitter2* splitter = new FXExt::FXSplitter2(frame, &target, FX::FXDataTarget::ID_VALUE,
                                                        FX::SPLITTER_HORIZONTAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                        0, 0, 0, 0);
  for (int i = 0; i < 2; i++) new FX::FXLabel(splitter, "ablaktábla", nullptr, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  show();
  // The update asks the target, which sets the split.
  splitter->handle(&app, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  splitter->layout();
  // The 140 came from the integer through the target; nothing here set the split directly.
  EXPECT_EQ(140, splitter->getSplit(0));
  // A user's drag ends with a command, whereupon the target reads the split.
  splitter->setSplit(0, 210);
  // The command is sent by hand with the splitter as sender, since the target asks the sender for
  // its value and stores the answer.
  target.handle(splitter, FXSEL(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE), nullptr);
  EXPECT_EQ(210, stored);
}

}
