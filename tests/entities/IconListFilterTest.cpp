/*
 * Drives the list filter field with simulated typing, focus changes and clicks, and checks when it
 * tells its target to reload. ReloadCounter is that target: at each reload message it reads the
 * filter's text back, so a test sees both how many reloads came and what the list would have
 * filtered by. Typing only starts a pause timer, which the tests fire by hand instead of waiting,
 * while the clear button reloads at once.
 */
#include "IconListFilter.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using KorvaneTest::text;

// The list window stand-in: counts the reloads and what the filter read then.
class ReloadCounter : public FX::FXObject {
public:
  // Set only after the filter exists, because the filter needs its target first. A reload message
  // before that would find a null pointer here.
  Korvane::IconListFilter* filter = nullptr;
  std::vector<std::string> reloads;
  FX::FXObject* lastSender = nullptr;
  // Overrides the message entry point itself, so no FOX message map is needed. Only a command with
  // id 55, the selector given to the filter in SetUp, counts as a reload; the rest is answered
  // with 0, unhandled.
  long handle(FX::FXObject* sender, FX::FXSelector selector, void*) override {
    if (FXSELTYPE(selector) == FX::SEL_COMMAND && FXSELID(selector) == 55) {
      reloads.push_back(text(filter->getText()));
      lastSender = sender;
      return 1;
    }
    return 0;
  }
};

class IconListFilterTest : public KorvaneTest::WidgetTest {
protected:
  ReloadCounter list;
  Korvane::IconListFilter* filter = nullptr;
  FX::FXTextField* field = nullptr;
  FX::FXTextField* other = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    filter = new Korvane::IconListFilter(window, &list, 55, FX::LAYOUT_FILL_X);
    list.filter = filter;
    field = filter->getTextField();
    other = new FX::FXTextField(window, 10);
    show(300, 80);
  }

  void focusFilter() {
    field->setFocus();
    runEvents();
  }
  void focusElsewhere() {
    other->setFocus();
    runEvents();
  }
  FX::FXuint pause() { return app.remainingTimeout(filter, Korvane::IconListFilter::ID_TEXT); }
  // Delivers the timeout without waiting and answers whether there was one to deliver.
  bool firePause() { return fireTimeout(filter, Korvane::IconListFilter::ID_TEXT); }
};

TEST_F(IconListFilterTest, QuickTypingReloadsOnceAfterThePause) {
  focusFilter();
  typeText(field, "ab");
  // The pause is at most 500 ms; the margin of 100 ms leaves room for the time the simulated
  // typing takes.
  EXPECT_GT(pause(), 400u);
  // Every edit starts the pause anew: one timer, restarted.
  app.removeTimeout(filter, Korvane::IconListFilter::ID_TEXT);
  // The timer of the first two letters is gone by now, so the one read next can only come from
  // this edit.
  typeText(field, "c");
  EXPECT_LE(pause(), 500u);
  EXPECT_GT(pause(), 400u);
  EXPECT_TRUE(list.reloads.empty());
  ASSERT_TRUE(firePause());
  // A second timeout would mean that the edits had queued more than one timer.
  EXPECT_FALSE(firePause());
  EXPECT_EQ(std::vector<std::string>{"abc"}, list.reloads);
  // The sender is the inner text field, not the filter that owns the timer.
  EXPECT_EQ(field, list.lastSender);
  saveScreenshot(window, "IconListFilter");
}

TEST_F(IconListFilterTest, TheHintFollowsTheFocus) {
  saveScreenshot(window, "IconListFilterHint");
  EXPECT_TRUE(filter->isHintShown());
  EXPECT_EQ("A lista szűkítéséhez írjon ide...", text(field->getText()));
  EXPECT_EQ(app.getShadowColor(), field->getTextColor());
  // The hint is real text in the field, so the filter has to hide it from whoever asks for the
  // filter text.
  EXPECT_EQ("", text(filter->getText()));

  focusFilter();
  EXPECT_FALSE(filter->isHintShown());
  EXPECT_EQ("", text(field->getText()));
  EXPECT_EQ(app.getForeColor(), field->getTextColor());
  // Taking the hint out changes the field's text, but must not count as an edit that leads to a
  // reload.
  EXPECT_FALSE(app.hasTimeout(filter, Korvane::IconListFilter::ID_TEXT));

  typeText(field, "x");
  focusElsewhere();
  EXPECT_EQ("x", text(filter->getText()));
  EXPECT_EQ(app.getForeColor(), field->getTextColor());

  // The last character gone and the field left before the pause: the late
  // reload sees an empty filter, not the hint.
  focusFilter();
  typeKey(field, FX::KEY_BackSpace);
  focusElsewhere();
  EXPECT_TRUE(filter->isHintShown());
  ASSERT_TRUE(firePause());
  // A single entry: the pause begun by "x" was replaced by that of the deletion and never led to a
  // reload of its own.
  EXPECT_EQ(std::vector<std::string>{""}, list.reloads);
  EXPECT_EQ(app.getShadowColor(), field->getTextColor());
}

TEST_F(IconListFilterTest, ClearReloadsAtOnceAndClearAloneTellsNobody) {
  focusFilter();
  typeText(field, "kft");
  // The clear button is found as the sibling just before the text field, so the test depends on
  // the order in which the filter creates its children.
  FX::FXButton* clearButton = dynamic_cast<FX::FXButton*>(field->getPrev());
  ASSERT_NE(nullptr, clearButton);
  EXPECT_EQ("Mező törlése", text(clearButton->getTipText()));
  click(clearButton);
  ASSERT_EQ(1u, list.reloads.size());
  EXPECT_EQ("", list.reloads[0]);
  EXPECT_TRUE(filter->isHintShown());

  // Called from code, clear() sends no message, so the count stays at the 1 left by the button.
  filter->clear();
  EXPECT_EQ(1u, list.reloads.size());
  EXPECT_EQ("", text(filter->getText()));
}

TEST_F(IconListFilterTest, WithoutATargetNothingIsSentAndDestructionStopsThePause) {
  Korvane::IconListFilter* lonely = new Korvane::IconListFilter(window, nullptr, 55, 0);
  lonely->create();
  lonely->getTextField()->setFocus();
  typeText(lonely->getTextField(), "a");
  EXPECT_TRUE(app.hasTimeout(lonely, Korvane::IconListFilter::ID_TEXT));
  // The message is handed over directly, past the timer queue, and 0 shows that nobody handled it.
  EXPECT_EQ(0, lonely->handle(&app, FXSEL(FX::SEL_TIMEOUT, Korvane::IconListFilter::ID_TEXT), nullptr));
  delete lonely;
  EXPECT_FALSE(app.hasTimeout(lonely, Korvane::IconListFilter::ID_TEXT));
}

}
