/*
 * Checks type-ahead in a combo box by sending it single keys and reading back the lookup text
 * collected so far, the current item and the commands that reached the target. The fixture's
 * target, `notes`, keeps collecting, so a step that counts commands has to clear it first. No test
 * waits for time to pass: it fires the lookup timer itself to end a lookup, and without that the
 * next key extends the running one.
 */
#include "FXComboBox.h"
#include "Notes.h"
#include "WidgetTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::Notes;
using KorvaneTest::text;

class ComboBoxTest : public KorvaneTest::WidgetTest {
protected:
  Notes notes;
  FXExt::FXComboBox* combo = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    // A skip or fatal failure in the base SetUp leaves only that function, so it has to be asked
    // for here before `window` is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // `notes` is the target and 7 its message id. The window is the parent and deletes the combo
    // box with itself, unless a test did so before.
    combo = new FXExt::FXComboBox(window, 10, &notes, 7, FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK);
    for (const char* item : {"Alma", "Banán", "Barack", "ászok", "Ász"}) combo->appendItem(item);
    combo->setNumVisible(5);
    show(300, 200);
  }

  std::string current() { return text(combo->getItem(combo->getCurrentItem())); }
  long press(FX::FXint code, const FX::FXString& typed, FX::FXint state = 0) {
    return typeKey(combo, code, typed, state);
  }
  bool waiting() { return app.hasTimeout(combo, FXExt::FXComboBox::ID_LOOKUP_TIMER); }
};

TEST_F(ComboBoxTest, ATypedPrefixPicksTheFirstMatchFromTheCurrentItemCaseSensitively) {
  EXPECT_STREQ("FXExt::FXComboBox", combo->getClassName());
  combo->setCurrentItem(0);
  // Each step: the key typed, the lookup after it, the current item after it.
  struct Step { const char* typed; const char* lookup; const char* current; bool pauseBefore; } steps[] = {
    // A lookup no item starts with gives back the item current before its first key.
    {"B", "B", "Banán", false},  {"r", "", "Alma", false},       {"b", "", "Alma", false},
    {"B", "B", "Banán", true},   {"a", "Ba", "Banán", false},    {"r", "Bar", "Barack", false},
    {"á", "á", "ászok", true},   {"s", "ás", "ászok", false},    {"A", "A", "Alma", true},
    {"Á", "Á", "Ász", true},     {"B", "B", "Banán", true},
  };
  // Trace of the first steps: "B" moves from Alma to Banán; "r" makes "Br", which no item starts
  // with, so the lookup empties and Alma comes back; "b" finds nothing either, as case counts.
  for (const Step& step : steps) {
    const std::string before = current();
    if (step.pauseBefore) {
      // The timer has to be pending even after a key that found nothing, or this gives false.
      // Firing it ends the lookup, so "á" after "Bar" starts a new one instead of making "Bará".
      EXPECT_TRUE(fireTimeout(combo, FXExt::FXComboBox::ID_LOOKUP_TIMER)) << step.typed;
    }
    notes.commands.clear();
    // The key code is derived from the first character of the UTF-8 text, so accented letters such
    // as "á" get a matching code too.
    EXPECT_EQ(1, press(FX::fxucs2keysym(FX::FXString(step.typed).wc(0)), step.typed)) << step.typed;
    EXPECT_EQ(step.lookup, text(combo->getLookup())) << step.typed;
    EXPECT_EQ(step.current, current()) << step.typed;
    EXPECT_EQ(step.current, text(combo->getText())) << step.typed;
    EXPECT_TRUE(waiting());
    EXPECT_LE(app.remainingTimeout(combo, FXExt::FXComboBox::ID_LOOKUP_TIMER), app.getTypingSpeed());
    // A newly found item is picked with notification, as from the list.
    const bool picked = before != step.current;
    // Falling back counts as a pick as well: "r" after "B" sends "Alma", while "a" after "B" stays
    // on Banán and sends nothing.
    EXPECT_EQ(picked ? std::vector<std::string>{step.current} : std::vector<std::string>{}, notes.commands)
        << step.typed;
  }
  // The list shows the picked item.
  FX::FXWindow* button = combo->getFirst()->getNext();
  ASSERT_TRUE(button->isMemberOf(FXMETACLASS(FX::FXMenuButton)));
  button->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), nullptr);
  runEvents();
  saveScreenshot(window, "combobox-open");
  button->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);

  // Wrapping around: from Barack on, "Al" is found at the start.
  combo->setCurrentItem(2);
  // The last step left "B" as the lookup; without ending it, "A" would make "BA".
  fireTimeout(combo, FXExt::FXComboBox::ID_LOOKUP_TIMER);
  press(KEY_A, "A");
  press(KEY_l, "l");
  EXPECT_EQ("Alma", current());
  EXPECT_EQ("Al", text(combo->getLookup()));
}

TEST_F(ComboBoxTest, NavigationControlKeysAndTakenKeysDoNoLookup) {
  combo->setCurrentItem(0);
  struct Case { FX::FXint code; const char* typed; FX::FXint state; } cases[] = {
    {KEY_Down, "", 0}, {KEY_Page_Down, "", 0}, {KEY_KP_Up, "", 0}, {KEY_Return, "\r", 0}, {KEY_space, " ", 0},
    {KEY_Shift_L, "", 0}, {KEY_b, "\002", FX::CONTROLMASK}, {KEY_B, "B", FX::CONTROLMASK}, {KEY_B, "B", FX::ALTMASK},
    {KEY_Tab, "\t", 0}, {KEY_F2, "", 0},
  };
  // What the keys return is left open, since some may move the current item; what counts is that
  // none starts a lookup or its timer.
  for (const Case& c : cases) {
    press(c.code, c.typed, c.state);
    EXPECT_EQ("", text(combo->getLookup())) << c.code;
    EXPECT_FALSE(waiting()) << c.code;
  }

  // A target that takes the key wins.
  notes.takeKeys = true;
  notes.keys = 0;
  // The 1 comes from the target here: it has counted the key, and the lookup stays empty.
  EXPECT_EQ(1, press(KEY_B, "B"));
  EXPECT_EQ("", text(combo->getLookup()));
  EXPECT_EQ(1, notes.keys);
  notes.takeKeys = false;

  // A disabled combo box leaves every key to the toolkit.
  combo->disable();
  press(KEY_B, "B");
  EXPECT_EQ("", text(combo->getLookup()));
  combo->enable();
  // Read now because the navigation keys above may have moved the current item away from 0.
  const FX::FXint before = combo->getCurrentItem();
  press(KEY_B, "B");
  EXPECT_NE(before, combo->getCurrentItem());

  // Destroying the combo box stops its timer.
  EXPECT_TRUE(waiting());
  // Only the address is kept, to ask for a timer under it; the object itself is gone by then.
  FX::FXObject* gone = combo;
  delete combo;
  combo = nullptr;
  EXPECT_FALSE(app.hasTimeout(gone, FXExt::FXComboBox::ID_LOOKUP_TIMER));
}

TEST_F(ComboBoxTest, AQuietLookupTellsItsTargetOnlyAtReturn) {
  combo->setQuietLookup(true);
  combo->setCurrentItem(0);
  press(KEY_B, "B");
  press(KEY_a, "a");
  press(KEY_r, "r");
  EXPECT_EQ("Barack", current());
  // "Barx" matches nothing, so the item current before the "B" returns, still without a command.
  press(KEY_x, "x");
  EXPECT_EQ("Alma", current());
  fireTimeout(combo, FXExt::FXComboBox::ID_LOOKUP_TIMER);
  press(KEY_B, "B");
  EXPECT_EQ("Banán", current());
  EXPECT_TRUE(notes.commands.empty());
  // Return reports the item once; the moves over Barack and Alma leave no trace in the commands.
  EXPECT_EQ(1, press(KEY_Return, "\r"));
  EXPECT_EQ(std::vector<std::string>{"Banán"}, notes.commands);
}

}
