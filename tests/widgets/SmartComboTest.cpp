/*
 * Drives a combo box that loads its rows through a loader after a pause in typing, and checks its
 * timers, keys, popup, picks and messages. The tests type into the text field and then fire the
 * load timer by hand, or send the combo the timer's message, instead of waiting. NotingLoader
 * keeps the filter of each load and Notes the text of each change, so one load or message too many
 * shows up as a longer list. Records are tab-separated, with the id first and the label second.
 */
#include "FXFitMenuButton.h"
#include "FXSmartCombo.h"
#include "FXSmartList.h"
#include "FXSmartListLoader.h"
#include "Notes.h"
#include "PSSItemLoader.h"
#include "Statement.h"
#include "WidgetTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::Notes;
using KorvaneTest::text;

// Hands over what another loader finds (or the given records) and notes
// every filter it is asked with.
class NotingLoader : public FXExt::FXSmartListLoader {
public:
  // The inner loader is borrowed: nothing here deletes it, so it must live as long as this one is
  // used.
  explicit NotingLoader(FXExt::FXSmartListLoader* inner) : inner(inner) {}
  // Leaves `inner` null, which is what makes loadData() answer from the records, whatever the
  // filter is.
  explicit NotingLoader(std::vector<std::string> records) : records(std::move(records)) {}

  std::vector<std::string> filters;

  FX::FXObjectListOf<FXExt::FXSmartListItem> loadData(const FX::FXString& filter) override {
    // Noted before the load, so a filter counts even when nothing is found for it.
    filters.push_back(text(filter));
    if (inner) return inner->loadData(filter);
    FX::FXObjectListOf<FXExt::FXSmartListItem> rows;
    // Each load makes new items, and the records stay as they are for the next one.
    for (const std::string& record : records) rows.append(new FXExt::FXSmartListItem(record.c_str()));
    return rows;
  }

private:
  FXExt::FXSmartListLoader* inner = nullptr;
  std::vector<std::string> records;
};

class SmartComboTest : public KorvaneTest::WidgetTest {
protected:
  Notes notes;

  FXExt::FXSmartCombo* make(FXExt::FXSmartListLoader* loader, FX::FXComposite* parent = nullptr) {
    return new FXExt::FXSmartCombo(parent ? parent : window, loader, &notes, 7, FX::FRAME_SUNKEN | FX::LAYOUT_FIX_WIDTH,
                                   0, 0, 300, 0);
  }

  // Gives the milliseconds left until the load, or 0 when no load timer runs. Only a check for
  // more than 0 therefore proves that a load is pending.
  FX::FXuint pause(FXExt::FXSmartCombo* combo) {
    return app.hasTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER)
               ? app.remainingTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER)
               : 0;
  }

  void type(FXExt::FXSmartCombo* combo, const FX::FXString& typed) { typeText(combo->getTextField(), typed); }
  long key(FXExt::FXSmartCombo* combo, FX::FXint code, FX::FXint state = 0) {
    return typeKey(combo->getTextField(), code, FX::FXString(), state);
  }

  // Numbers the products by their place in `names`: the first gets id 100, description "raktár 1",
  // barcode 591000 and price 10, the second 101, "raktár 2", 591001 and 20. Tests work out the
  // expected records from this.
  void products(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); i++) {
      Statement insert(db, "insert into t_product (t_product_id, active, name, description, vtsz, barcode, t_measure_1,"
                           " t_vatrate_1, price, t_currency_1) values (%id, 1, %name, %description, '7318', %barcode,"
                           " 9, 15, %price, 1)");
      insert.setInt("id", FX::FXint(100 + i));
      insert.setString("name", names[i].c_str());
      insert.setString("description", ("raktár " + std::to_string(i + 1)).c_str());
      insert.setString("barcode", ("59" + std::to_string(1000 + i)).c_str());
      insert.setInt("price", FX::FXint(10 * (i + 1)));
      ASSERT_EQ(0, insert.execute(nullptr, true)) << names[i];
    }
  }
};

// Twelve of the thirteen products match the typed text, two more than the ten rows the popup
// shows, so the page keys have somewhere to go.
TEST_F(SmartComboTest, APauseInTypingLoadsTwoLineRowsThatTheKeysWalkAndReturnPicks) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; i++) names.push_back(FX::FXStringFormat("Csavar M%02d", i).text());
  names.push_back("Alátét");
  products(names);
  Korvane::PSSItemLoader catalogue(db, -1);
  NotingLoader loader(&catalogue);
  FXExt::FXSmartCombo* combo = make(&loader);
  show(400, 300);
  EXPECT_FALSE(combo->autoSelectSingle);

  type(combo, "csav");
  EXPECT_GT(pause(combo), 0u);
  EXPECT_LE(pause(combo), 500u);
  EXPECT_TRUE(loader.filters.empty());
  // Every typed character tells the target at once, while the loader is asked only when the timer
  // fires, and then with the whole text.
  EXPECT_EQ((std::vector<std::string>{"c", "cs", "csa", "csav"}), notes.changed);
  EXPECT_TRUE(fireTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER));
  EXPECT_EQ((std::vector<std::string>{"csav"}), loader.filters);
  ASSERT_TRUE(combo->isPaneShown());
  FXExt::FXSmartList* list = combo->getList();
  ASSERT_EQ(12, combo->getNumItems());
  EXPECT_EQ(10, list->getNumVisible());
  EXPECT_EQ(0, list->getSelectedIndex());
  // A row is two text lines and 6 pixels high: a font height of 15 gives 36, and the ten visible
  // rows 360.
  EXPECT_EQ(2 * list->getFont()->getFontHeight() + 6, list->getItemHeight(0));
  EXPECT_EQ(10 * list->getItemHeight(0), list->getDefaultHeight());
  runEvents();
  saveScreenshot(window, "smartcombo-open");

  // Each step starts from the row where the one before it ended, so the order matters. A page is
  // nine rows, one less than is visible: End is row 11, Page Up goes to 2, and from 0 Page Down
  // goes to 9 and then stops at 11 instead of 18. The other steps stop at the ends too, without
  // wrapping around. The last one leaves row 1 selected for the Return below.
  struct Step { FX::FXint key; FX::FXint selected; } steps[] = {
    {KEY_Down, 1}, {KEY_KP_Down, 2}, {KEY_End, 11}, {KEY_Down, 11}, {KEY_Page_Up, 2}, {KEY_Home, 0}, {KEY_Up, 0},
    {KEY_Page_Down, 9}, {KEY_KP_Page_Down, 11}, {KEY_KP_Home, 0}, {KEY_KP_End, 11}, {KEY_KP_Page_Up, 2},
    {KEY_KP_Up, 1},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(1, key(combo, step.key)) << step.key;
    EXPECT_EQ(step.selected, list->getSelectedIndex()) << step.key;
    EXPECT_TRUE(combo->isPaneShown());
  }
  // Walking the rows asks the loader nothing; the filter from the typing is still the only one.
  EXPECT_EQ(1u, loader.filters.size());

  key(combo, KEY_Return);
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_EQ("Csavar M02", text(combo->getText()));
  EXPECT_EQ("Csavar M02", notes.changed.back());
  // Row 1 is the second product: id 101, which the catalogue's record gives as 1101, description
  // "raktár 2" and price 20. The record is cut at its fourth tab, which keeps the first four
  // fields.
  EXPECT_EQ("1101\tCsavar M02\traktár 2\t20.0 HUF (0 db)", text(combo->getSelectedRecord().before('\t', 4)));
  EXPECT_TRUE(combo->hasSelectedItem());
  // The release of the picking Return neither reloads nor reopens the list.
  EXPECT_EQ(1u, loader.filters.size());
  EXPECT_FALSE(app.hasTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER));

  // Editing forgets the pick; the row stays marked in the list.
  type(combo, "x");
  EXPECT_EQ("", text(combo->getSelectedRecord()));
  EXPECT_FALSE(combo->hasSelectedItem());
  EXPECT_EQ("1101", text(combo->getSelectedItemId()));

  // A click on a row picks it as well.
  EXPECT_TRUE(fireTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER));
  // The added x makes a text that no product has, so the load empties the list and the popup stays
  // shut.
  EXPECT_EQ(0, combo->getNumItems());
  EXPECT_FALSE(combo->isPaneShown());
  // The timer's message loads at once, with no timer needed. "M1" is found in M10, M11 and M12,
  // hence three rows.
  combo->setText("M1");
  combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
  ASSERT_EQ(3, combo->getNumItems());
  runEvents();
  // One row height and half of the next is the middle of row 1, "Csavar M11". It is the eleventh
  // product, so its id is 100 + 10 = 110, in the record 1110.
  click(list, 20, list->getItemHeight(0) + list->getItemHeight(1) / 2);
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_EQ("Csavar M11", text(combo->getText()));
  EXPECT_EQ("1110", text(combo->getSelectedRecord().section('\t', 0)));
}

// Plain typing waits at most 500 ms before a load. After a correction the wait is longer than
// that, up to 1500 ms, and it stays so until a load asked for by hand.
TEST_F(SmartComboTest, CorrectionsLengthenThePauseUntilCtrlSpaceOrTheButtonAndShortTextsWait) {
  NotingLoader loader(std::vector<std::string>{"1\tAlfa\tbal\tjobb", "2\tBéta"});
  FXExt::FXSmartCombo* combo = make(&loader);
  // Both combos use the same loader and target, so the counts of filters and changes below run on
  // across the two.
  FXExt::FXSmartCombo* patient = make(&loader);
  patient->minFilterLength = 3;
  show(400, 300);

  type(combo, "ab");
  EXPECT_LE(pause(combo), 500u);
  key(combo, KEY_BackSpace);
  // The correction itself stops the running pause and starts none; the next typed character does
  // that.
  EXPECT_EQ(0u, pause(combo));
  type(combo, "c");
  EXPECT_GT(pause(combo), 500u);
  EXPECT_LE(pause(combo), 1500u);
  // Cursor keys count as corrections too, and stop a running pause.
  key(combo, KEY_Left);
  EXPECT_EQ(0u, pause(combo));
  type(combo, "d");
  EXPECT_GT(pause(combo), 500u);
  EXPECT_TRUE(loader.filters.empty());

  // Ctrl+Space loads at once and makes the pause short again.
  key(combo, KEY_space, FX::CONTROLMASK);
  // The text by steps: "ab", then "a" after BackSpace, "ac", and with the cursor moved left of the
  // c the d goes between them.
  EXPECT_EQ((std::vector<std::string>{"adc"}), loader.filters);
  EXPECT_TRUE(combo->isPaneShown());
  key(combo, KEY_Escape);
  EXPECT_FALSE(combo->isPaneShown());
  type(combo, "e");
  EXPECT_LE(pause(combo), 500u);
  EXPECT_EQ(1u, loader.filters.size());

  // Return on a shut list loads at once; F keys and Insert only tell the target.
  key(combo, KEY_Return);
  EXPECT_EQ(2u, loader.filters.size());
  EXPECT_TRUE(combo->isPaneShown());
  key(combo, KEY_Escape);
  // Counted just before the two keys, as the earlier typing has told the target already.
  const size_t told = notes.changed.size();
  key(combo, KEY_F5);
  key(combo, KEY_Insert);
  EXPECT_EQ(0u, pause(combo));
  EXPECT_EQ(told + 2, notes.changed.size());

  // Below the minimum length typing starts no load.
  type(patient, "ab");
  EXPECT_EQ(0u, pause(patient));
  type(patient, "c");
  EXPECT_GT(pause(patient), 0u);
  EXPECT_TRUE(fireTimeout(patient, FXExt::FXSmartCombo::ID_LOAD_TIMER));
  EXPECT_EQ("abc", loader.filters.back());
  // One load by Ctrl+Space, one by Return and one by the second combo's timer.
  EXPECT_EQ(3u, loader.filters.size());
}

TEST_F(SmartComboTest, ASingleHitIsPickedByItselfOnlyWhenTheOwnerAsks) {
  // `atMost` is the longest wait allowed before the single hit is picked, and 0 means that no such
  // timer may run. The first case has one hit but the option off, the second has the option on but
  // two hits. A disabled combo picks almost at once, within 1 ms, where an enabled one may take up
  // to 500.
  struct Case { bool autoSelect; bool enabled; size_t rows; FX::FXuint atMost; } cases[] = {
    {false, true, 1, 0}, {true, true, 2, 0}, {true, true, 1, 500}, {true, false, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records = {"7\tGamma Kft.\tBudapest\tmegjegyzés\t12345678-2-41"};
    if (c.rows == 2) records.push_back("8\tGamma Bt.");
    NotingLoader loader(records);
    FXExt::FXSmartCombo* combo = make(&loader);
    combo->autoSelectSingle = c.autoSelect;
    show(400, 300);
    if (!c.enabled) combo->disable();
    // The target is shared by all the cases, so what it noted in the one before has to go.
    notes.changed.clear();
    combo->setText("gam");
    combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
    EXPECT_EQ(FX::FXint(c.rows), combo->getNumItems());
    const bool timed = app.hasTimeout(combo, FXExt::FXSmartCombo::ID_SINGLE_TIMER);
    EXPECT_EQ(c.atMost > 0, timed) << c.autoSelect << c.rows;
    if (timed) {
      EXPECT_LE(app.remainingTimeout(combo, FXExt::FXSmartCombo::ID_SINGLE_TIMER), c.atMost);
      EXPECT_TRUE(fireTimeout(combo, FXExt::FXSmartCombo::ID_SINGLE_TIMER));
      EXPECT_EQ("Gamma Kft.", text(combo->getText()));
      EXPECT_FALSE(combo->isPaneShown());
      // Only the pick has told the target: neither setText() nor the load added an entry.
      EXPECT_EQ((std::vector<std::string>{"Gamma Kft."}), notes.changed);
      EXPECT_EQ(records[0], text(combo->getSelectedRecord()));
    } else {
      EXPECT_EQ("gam", text(combo->getText()));
      EXPECT_EQ("", text(combo->getSelectedRecord()));
    }
    // The combo points to a loader that lives only for this turn of the loop, so it is deleted
    // before the loader goes.
    delete combo;
  }
}

// The user's own pick or typing on before the pause ends: the single hit is
// not picked (again) afterwards over what the user did meanwhile.
TEST_F(SmartComboTest, APendingSingleHitPickIsDroppedOnceTheUserPicksOrTypesOn) {
  // A case uses either `key` or `typed`. `picks` is how often the target may hear the hit's label:
  // once for the user's own Return, not at all when the user types on.
  struct Case { const char* what; FX::FXint key; const char* typed; const char* shown; size_t picks; } cases[] = {
    {"picked with Return", KEY_Return, nullptr, "Gamma Kft.", 1},
    {"typed on", 0, "x", "gamx", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NotingLoader loader(std::vector<std::string>{"7\tGamma Kft.\tBudapest"});
    FXExt::FXSmartCombo* combo = make(&loader);
    combo->autoSelectSingle = 1;
    show(400, 300);
    type(combo, "gam");
    ASSERT_TRUE(fireTimeout(combo, FXExt::FXSmartCombo::ID_LOAD_TIMER));
    ASSERT_TRUE(app.hasTimeout(combo, FXExt::FXSmartCombo::ID_SINGLE_TIMER));
    notes.changed.clear();
    if (c.key) key(combo, c.key);
    if (c.typed) type(combo, c.typed);
    // The user's act must stop the timer itself, so that there is nothing left to fire later.
    EXPECT_FALSE(app.hasTimeout(combo, FXExt::FXSmartCombo::ID_SINGLE_TIMER));
    EXPECT_EQ(c.shown, text(combo->getText()));
    size_t picks = 0;
    // Only the label counts as a pick, since typing on notes "gamx" as well.
    for (const std::string& changed : notes.changed) picks += changed == "Gamma Kft." ? 1 : 0;
    EXPECT_EQ(c.picks, picks);
    delete combo;
  }
}

TEST_F(SmartComboTest, SilentAndDisabledCombosAndTheOwnersSelection) {
  NotingLoader loader(std::vector<std::string>{"3\tDelta\tx\ty", "4\tEpszilon"});
  FXExt::FXSmartCombo* combo = make(&loader);
  combo->silent = 1;
  show(400, 300);
  type(combo, "de");
  key(combo, KEY_BackSpace);
  EXPECT_TRUE(notes.changed.empty());
  combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
  // The load has selected row 0, so Down goes to row 1, and Tab picks it just as Return would.
  key(combo, KEY_Down);
  key(combo, KEY_Tab);
  // A pick tells the target even when silent.
  EXPECT_EQ((std::vector<std::string>{"Epszilon"}), notes.changed);
  EXPECT_EQ(0u, pause(combo));

  // The owner marks a row by id; Ctrl+Space forgets it.
  EXPECT_FALSE(combo->setSelectedItemId("99"));
  EXPECT_TRUE(combo->setSelectedItemId("3"));
  EXPECT_TRUE(combo->hasSelectedItem());
  EXPECT_EQ("3", text(combo->getSelectedItemId()));
  key(combo, KEY_space, FX::CONTROLMASK);
  EXPECT_FALSE(combo->hasSelectedItem());
  key(combo, KEY_Escape);

  // The text is longer than the field, and the cursor at 40 scrolls its start out of view.
  // Disabling has to bring the cursor back to 0.
  combo->setText("Egy nagyon hosszú partnernév, amely nem fér el a mezőben, Kft.");
  combo->getTextField()->setCursorPos(40);
  combo->getTextField()->makePositionVisible(40);
  // The qualified call goes past the combo's own isEnabled() to the window's flag. The two differ
  // here: a disabled combo reports false and shuts its text field, but leaves the flag of its
  // window as it was.
  const bool windowEnabled = combo->FX::FXWindow::isEnabled();
  combo->disable();
  runEvents();
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_EQ(windowEnabled, combo->FX::FXWindow::isEnabled());
  EXPECT_FALSE(combo->getTextField()->isEnabled());
  EXPECT_EQ(0, combo->getTextField()->getCursorPos());
  FX::FXMenuButton* button = nullptr;
  // The button is found by its class among the combo's children.
  for (FX::FXWindow* child = combo->getFirst(); child; child = child->getNext())
    if (child->isMemberOf(FXMETACLASS(FXExt::FXFitMenuButton))) button = static_cast<FX::FXMenuButton*>(child);
  ASSERT_NE(nullptr, button);
  EXPECT_FALSE(button->shown());
  // With the button hidden the field takes the whole width inside the border, 298 of 300 if the
  // border is 1. Once enabled, the field and the button share that same width.
  EXPECT_EQ(combo->getWidth() - 2 * combo->getBorderWidth(), combo->getTextField()->getWidth());
  saveScreenshot(window, "smartcombo-disabled");
  combo->enable();
  runEvents();
  EXPECT_TRUE(button->shown());
  EXPECT_TRUE(combo->getTextField()->isEnabled());
  EXPECT_EQ(combo->getWidth() - 2 * combo->getBorderWidth(),
            combo->getTextField()->getWidth() + button->getWidth());
}

TEST_F(SmartComboTest, DataTargetsReadAndSetTheTextOnlyWhileTheListIsShut) {
  NotingLoader loader(std::vector<std::string>{"5\tZéta"});
  FX::FXString bound("Kezdő");
  // Ties the combo to `bound` both ways: the data target answers the combo's update question by
  // setting its text, and fetches the text when the combo reports a change. The update needs a
  // turn of the event loop, hence runEvents() after each assignment.
  FX::FXDataTarget target(bound);
  FXExt::FXSmartCombo* combo = new FXExt::FXSmartCombo(window, &loader, &target, FX::FXDataTarget::ID_VALUE);
  show(400, 300);
  EXPECT_EQ("Kezdő", text(combo->getText()));
  bound = "Másik";
  runEvents();
  EXPECT_EQ("Másik", text(combo->getText()));

  combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
  ASSERT_TRUE(combo->isPaneShown());
  bound = "Harmadik";
  runEvents();
  // While the list is open, neither the update from the bound string nor a direct set message may
  // replace the text.
  EXPECT_EQ("Másik", text(combo->getText()));
  FX::FXString set("Negyedik");
  combo->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &set);
  EXPECT_EQ("Másik", text(combo->getText()));

  // A pick goes into the bound string.
  key(combo, KEY_Return);
  EXPECT_EQ("Zéta", text(bound));
  FX::FXString got;
  combo->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE), &got);
  EXPECT_EQ("Zéta", text(got));
  // The same message works now that the pick has shut the list. The text is checked before events
  // run again, as an update would bring back the bound string.
  combo->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &set);
  EXPECT_EQ("Negyedik", text(combo->getText()));
}

TEST_F(SmartComboTest, ThePopupOpensBelowAboveOrCutAtTheScreensBottom) {
  NotingLoader loader(std::vector<std::string>{"1\tA\ta\t1", "2\tB", "3\tC", "4\tD", "5\tE", "6\tF", "7\tG", "8\tH",
                                               "9\tI", "10\tJ", "11\tK", "12\tL"});
  FXExt::FXSmartCombo* combo = make(&loader);
  FX::FXFontDesc description;
  app.getNormalFont()->getFontDesc(description);
  // Font sizes are in tenths of a point, so this is 40 points, enough to make ten rows too high
  // for either side of the combo.
  description.size = 400;
  FX::FXFont big(&app, description);
  big.create();
  show(400, 300);
  const FX::FXint screen = app.getRootWindow()->getHeight();
  // On a screen 768 high the window goes to 0, 668 and 334. At the top there is room below the
  // combo; at 668 there is not, so the list opens above; in the middle with the big rows it fits
  // on neither side and is cut.
  struct Case { const char* name; FX::FXint windowY; bool bigRows; } cases[] = {
    {"below", 0, false}, {"above", screen - 100, false}, {"cut", screen / 2 - 50, true},
  };
  for (const Case& c : cases) {
    combo->getList()->setFont(c.bigRows ? &big : app.getNormalFont());
    window->position(100, c.windowY, 400, 100);
    runEvents();
    // The combo's corner in screen coordinates, which are also those of the popup's position.
    FX::FXint left, top;
    combo->translateCoordinatesTo(left, top, app.getRootWindow(), 0, 0);
    combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
    runEvents();
    ASSERT_TRUE(combo->isPaneShown()) << c.name;
    FX::FXWindow* popup = combo->getList()->getParent();
    const FX::FXint listHeight = 10 * combo->getList()->getItemHeight(0);
    EXPECT_EQ(left, popup->getX()) << c.name;
    EXPECT_EQ(combo->getWidth(), popup->getWidth()) << c.name;
    const std::string name = c.name;
    if (name == "below") {
      EXPECT_EQ(top + combo->getHeight(), popup->getY());
      EXPECT_EQ(listHeight + 2, popup->getHeight());
    } else if (name == "above") {
      // The popup must end at the combo's top edge or less than 5 pixels above it.
      EXPECT_LE(popup->getY() + popup->getHeight(), top);
      EXPECT_GT(popup->getY() + popup->getHeight(), top - 5);
      EXPECT_EQ(listHeight + 2, popup->getHeight());
    } else {
      EXPECT_EQ(top + combo->getHeight(), popup->getY());
      // The cut popup still starts right under the combo but ends 10 pixels before the bottom of
      // the screen.
      EXPECT_EQ(screen - 10, popup->getY() + popup->getHeight());
    }
    key(combo, KEY_Escape);
    EXPECT_FALSE(combo->isPaneShown());
  }
  // The last case left the big font in the list. It is a local of this test, so the list gets the
  // normal font back before it goes.
  combo->getList()->setFont(app.getNormalFont());
}

TEST_F(SmartComboTest, QuotesPercentAndUnderscoreAreSearchedLiterally) {
  products({"O'Brien \"Kft\"", "100% pamut", "100 pamut", "a_b", "axb", "sor\nvég"});
  Korvane::PSSItemLoader catalogue(db, -1);
  FXExt::FXSmartCombo* combo = make(&catalogue);
  show(400, 300);
  // As wildcards, "0%" would find "100 pamut" too and "a_" would find "axb", so the exact lists
  // prove a literal search. A line break in a name comes back as \r in the label. The last two
  // texts, a very long one and one of special characters only, find nothing.
  struct Case { std::string typed; std::vector<std::string> labels; } cases[] = {
    {"'Brien \"", {"O'Brien \"Kft\""}}, {"0%", {"100% pamut"}}, {"a_", {"a_b"}}, {"sor", {"sor\rvég"}},
    {std::string(400, 'x'), {}}, {"%_'\\", {}},
  };
  for (const Case& c : cases) {
    combo->setText(c.typed.c_str());
    combo->handle(combo, FXSEL(FX::SEL_TIMEOUT, FXExt::FXSmartCombo::ID_LOAD_TIMER), nullptr);
    std::vector<std::string> labels;
    for (FX::FXint i = 0; i < combo->getNumItems(); i++) labels.push_back(text(combo->getList()->getItemText(i)));
    EXPECT_EQ(c.labels, labels) << c.typed;
    // The popup opens only if there are rows to show.
    EXPECT_EQ(!c.labels.empty(), combo->isPaneShown()) << c.typed;
    EXPECT_EQ(c.typed, text(combo->getText()));
    key(combo, KEY_Escape);
  }
}

}
