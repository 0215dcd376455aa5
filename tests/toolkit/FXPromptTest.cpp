/*
 * Tests message boxes that are answered either by a script or by the toolkit's own modal loop.
 * While a script object is alive, box calls take its answers in order and leave a record of kind,
 * buttons, caption, formatted text and owner window, with no display needed. Without a script the
 * real box runs on a private X display, where queued accept or cancel answers end it. Tests with
 * the display fixture are skipped when no such display starts.
 */
#include "FXPrompt.h"
#include "PrivateDisplay.h"
#include "ScriptedAnswers.h"

#include <gtest/gtest.h>

namespace {

using FXExt::FXPrompt;
using KorvaneTest::ScriptedAnswers;

TEST(FXPrompt, ScriptedAnswersRecordEveryBoxAndAnswerInOrder) {
  FX::FXApp app("Prompt", "Test");
  ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_NO});
  // The arguments are formatted once: %d and %% give "50%", and the %s inside the argument stays
  // as text, so the record reads "50% kész, 100%s".
  EXPECT_EQ(FX::MBOX_CLICKED_YES, FXPrompt::question(&app, FX::MBOX_YES_NO, "Kérdés", "%d%% kész, %s", 50, "100%s"));
  EXPECT_EQ(FX::MBOX_CLICKED_NO, FXPrompt::error(&app, FX::MBOX_YES_NO, "Hiba", "szöveg"));
  EXPECT_TRUE(answers.allAnswered());
  // Past the script: the refusing button, counted.
  EXPECT_EQ(FX::MBOX_CLICKED_OK, FXPrompt::information(&app, FX::MBOX_OK, "Info", "a"));
  // With both scripted answers used up, the box before this one and the two from here on each add
  // one to the count, giving 3, and allAnswered turns false.
  EXPECT_EQ(FX::MBOX_CLICKED_NO, FXPrompt::warning(&app, FX::MBOX_YES_NO, "Figyelem", "b"));
  EXPECT_EQ(FX::MBOX_CLICKED_CANCEL, FXPrompt::warning(&app, FX::MBOX_QUIT_CANCEL, "Kilépés", "c"));
  EXPECT_EQ(3, answers.unexpected);
  EXPECT_FALSE(answers.allAnswered());

  ASSERT_EQ(5u, answers.asked.size());
  EXPECT_EQ(FXPrompt::Question, answers.asked[0].kind);
  EXPECT_EQ(FX::MBOX_YES_NO, answers.asked[0].buttons);
  EXPECT_EQ("Kérdés", answers.asked[0].caption);
  EXPECT_EQ("50% kész, 100%s", answers.asked[0].text);
  EXPECT_EQ(nullptr, answers.asked[0].owner);
  EXPECT_EQ((std::vector<std::string>{"Kérdés", "Hiba", "Info", "Figyelem", "Kilépés"}), answers.captions());
  EXPECT_EQ(FXPrompt::Error, answers.asked[1].kind);
  EXPECT_EQ(FXPrompt::Information, answers.asked[2].kind);
  EXPECT_EQ(FXPrompt::Warning, answers.asked[3].kind);
}

TEST(FXPrompt, AnInnerScriptAnswersUntilItEndsThenTheOuterOneAgain) {
  FX::FXApp app("Prompt", "Test");
  ScriptedAnswers outer({FX::MBOX_CLICKED_YES});
  {
    // Scripts nest by scope: the inner one must be destroyed before the outer one answers again,
    // and the outer record holds only its own box.
    ScriptedAnswers inner({FX::MBOX_CLICKED_NO});
    EXPECT_EQ(FX::MBOX_CLICKED_NO, FXPrompt::question(&app, FX::MBOX_YES_NO, "belső", "x"));
    EXPECT_TRUE(inner.allAnswered());
  }
  EXPECT_EQ(FX::MBOX_CLICKED_YES, FXPrompt::question(&app, FX::MBOX_YES_NO, "külső", "y"));
  EXPECT_EQ(std::vector<std::string>{"külső"}, outer.captions());
}

class FXPromptOnDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!display.ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
    // The private display has to be chosen before init, which opens the connection to it.
    display.use();
    int argc = 1;
    char name[] = "prompt";
    char* argv[] = {name, nullptr};
    app.init(argc, argv);
    app.create();
    owner = new FX::FXMainWindow(&app, "Owner", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 200, 100);
    owner->create();
  }

  // Declared before app, so it is destroyed after it and the X server outlives the connection.
  KorvaneTest::PrivateDisplay display;
  FX::FXApp app{"Prompt", "Test"};
  FX::FXMainWindow* owner = nullptr;
};

// Without a script the toolkit's own box runs; its modal loop is answered
// through the dialog seam, and a box's owner window is recorded.
TEST_F(FXPromptOnDisplay, WithoutAScriptTheToolkitsBoxRunsModally) {
  KorvaneTest::DialogAnswers dialogs(&app, {false, true});
  // Cancelling yields MBOX_CLICKED_CANCEL even though the box offers only Yes and No; accepting
  // the second box yields a non-zero code.
  EXPECT_EQ(FX::MBOX_CLICKED_CANCEL, FXPrompt::question(owner, FX::MBOX_YES_NO, "Első kérdés", "%s", "50%"));
  EXPECT_NE(0u, FXPrompt::warning(&app, FX::MBOX_OK, "Második", "szöveg"));
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_EQ((std::vector<std::string>{"Első kérdés", "Második"}), dialogs.titles);

  ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
  FXPrompt::error(owner, FX::MBOX_OK, "Ablaké", "z");
  ASSERT_EQ(1u, answers.asked.size());
  EXPECT_EQ(owner, answers.asked[0].owner);
}

// A part that runs without its main window passes a null owner window: the
// box is the application's, on the display and in a script alike.
TEST_F(FXPromptOnDisplay, ABoxOfNoWindowBelongsToTheApplication) {
  // A typed null picks the overload that takes a window.
  FX::FXWindow* none = nullptr;
  KorvaneTest::DialogAnswers dialogs(&app, {true});
  EXPECT_NE(0u, FXPrompt::warning(none, FX::MBOX_OK, "Ablak nélkül", "%d db", 3));
  EXPECT_EQ(std::vector<std::string>{"Ablak nélkül"}, dialogs.titles);

  ScriptedAnswers answers({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  EXPECT_EQ(FX::MBOX_CLICKED_YES, FXPrompt::question(none, FX::MBOX_YES_NO, "Kérdés", "q"));
  FXPrompt::error(none, FX::MBOX_OK, "Hiba", "e");
  FXPrompt::information(none, FX::MBOX_OK, "Info", "i");
  ASSERT_EQ(3u, answers.asked.size());
  for (const auto& asked : answers.asked) EXPECT_EQ(nullptr, asked.owner) << asked.caption;
}

TEST_F(FXPromptOnDisplay, DialogsAreAcceptedOrCancelledInScriptOrder) {
  KorvaneTest::DialogAnswers dialogs(&app, {true, false});
  FX::FXDialogBox first(owner, "Egy");
  first.create();
  EXPECT_EQ(1u, first.execute());
  FX::FXDialogBox second(owner, "Kettő");
  second.create();
  EXPECT_EQ(0u, second.execute());
  EXPECT_EQ((std::vector<std::string>{"Egy", "Kettő"}), dialogs.titles);
  EXPECT_TRUE(dialogs.allAnswered());
  // The last answer must leave no timeout behind that could fire at dialogs after it is destroyed.
  EXPECT_FALSE(app.hasTimeout(&dialogs, KorvaneTest::DialogAnswers::ID_ANSWER));
}

}
