/*
 * Covers a date field with a drop-down calendar, from the bare date functions up to the colours on
 * the screen. The first two tests need no window: one reads typed text into a date, the other
 * moves a date by months. The fixture then builds the field with `notes` as its target, and its
 * tests keep apart three values that can differ: the field's text, the day selected in the
 * calendar and the month the calendar shows. Keys for the open calendar go to the field's button,
 * not to the calendar itself.
 */
#include "FXDateInput.h"
#include "FXDatePicker.h"
#include "Notes.h"
#include "WidgetTestSupport.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KorvaneTest::Notes;
using KorvaneTest::text;

// Fixed-width text makes dates comparable as strings. The returned std::string copies the
// characters before the temporary FXString goes.
std::string shown(const FX::FXDate& date) {
  return FX::FXStringFormat("%04d.%02d.%02d", date.year(), date.month(), date.day()).text();
}

// A month above 12 is capped, so 13 and 14 both become 12, while month 0 is refused. The day may
// go up to 31 whatever the month, and the excess runs on into the next one: 31 February 2024 is
// two days after the 29th, so 2 March. Years go from 1 to 2999. A leading blank and text after the
// third number are accepted; dashes, a missing part or a sign are not.
TEST(DateScan, ThreeDottedNumbersWithTheMonthCappedAndTheRangesChecked) {
  struct Case { const char* typed; const char* date; } cases[] = {
    {"2024.02.29", "2024.02.29"}, {"2024.3.5", "2024.03.05"}, {" 2024.01.05", "2024.01.05"},
    {"2024.01.05 reggel", "2024.01.05"}, {"2024.13.01", "2024.12.01"}, {"2024.14.01", "2024.12.01"},
    {"2024.02.31", "2024.03.02"}, {"2023.02.29", "2023.03.01"}, {"2999.12.31", "2999.12.31"}, {"0001.01.01", "0001.01.01"},
    {"2024.00.10", nullptr}, {"2024.03.32", nullptr}, {"2024.03.00", nullptr}, {"0000.01.01", nullptr},
    {"3000.01.01", nullptr}, {"9999.99.99", nullptr}, {"2024-03-05", nullptr}, {"2024.03", nullptr},
    {"12024.01.01", nullptr}, {"abc", nullptr}, {"", nullptr}, {"2024.-3.05", nullptr},
  };
  for (const Case& c : cases) {
    // The preset date shows that a refused text leaves the caller's date untouched.
    FX::FXDate date(2000, 6, 15);
    const bool read = FXExt::FXDateInput::scanDate(c.typed, date);
    EXPECT_EQ(c.date != nullptr, read) << c.typed;
    EXPECT_EQ(c.date ? c.date : "2000.06.15", shown(date)) << c.typed;
  }
}

TEST(DateScan, MonthsMoveToTheSameDayOrTheLastOfAShorterMonth) {
  // The day is cut to the length of the target month, not carried over as in scanDate: 31 January
  // 2024 plus one month is 29 February, not 2 March. Passing the year's end changes the year as
  // well, so 15 December 2024 plus one month is 15 January 2025.
  struct Case { const char* from; FX::FXint months; const char* to; } cases[] = {
    {"2024.01.31", 1, "2024.02.29"}, {"2023.01.31", 1, "2023.02.28"}, {"2024.03.31", -1, "2024.02.29"},
    {"2024.12.15", 1, "2025.01.15"}, {"2024.01.15", -1, "2023.12.15"}, {"2024.05.31", -1, "2024.04.30"},
  };
  for (const Case& c : cases) {
    FX::FXDate date;
    ASSERT_TRUE(FXExt::FXDateInput::scanDate(c.from, date));
    EXPECT_EQ(c.to, shown(FXExt::addMonths(date, c.months))) << c.from;
  }
}

class DateInputTest : public KorvaneTest::WidgetTest {
protected:
  Notes notes;
  FXExt::FXDateInput* input = nullptr;
  FXExt::FXDatePicker* picker = nullptr;

  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    input = new FXExt::FXDateInput(window, nullptr, &notes, 7,
                                   FX::FRAME_SUNKEN | FX::FRAME_RAISED | FX::LAYOUT_FIX_WIDTH, 10, 10, 100, 0, 2, 2,
                                   2, 2);
    // The calendar exists as soon as the field does, so tests can read it without ever opening the
    // pane.
    picker = input->getPicker();
    show(400, 300);
  }

  // The month the calendar shows and its selected day ("" for none).
  std::string calendar() {
    std::string month = text(picker->getYearButton()->getText()) + " " + text(picker->getMonthLabel()->getText());
    // No cell is current while the selected day lies in another month than the one shown; the
    // result is then just "2024 February".
    FXExt::FXDatePickerLabel* cell = picker->getCurrentCell();
    return month + (cell ? " " + std::to_string(cell->getDay()) : "");
  }

  // Posts the pane through the button and serves the pending events before asking whether it is
  // shown. The assertion leaves only this helper, not the test.
  void open() {
    input->getButton()->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), nullptr);
    runEvents();
    ASSERT_TRUE(input->isPaneShown());
  }

  // Gives 1 when the calendar or the target has taken the key and 0 when neither wanted it.
  long paneKey(FX::FXint code) {
    FX::FXEvent event{};
    event.type = FX::SEL_KEYPRESS;
    event.code = code;
    return input->getButton()->handle(&app, FXSEL(FX::SEL_KEYPRESS, 0), &event);
  }

  // Looks through six weeks of seven cells for a day of the shown month; null if the month has no
  // such day. A cell's day changes with the month, so a cell found earlier may stand for another
  // day after a change.
  FXExt::FXDatePickerLabel* cellOfDay(FX::FXint day) {
    for (FX::FXint i = 0; i < 42; i++)
      if (picker->getDayCell(i)->getDay() == day) return picker->getDayCell(i);
    return nullptr;
  }
};

TEST_F(DateInputTest, TheCalendarFollowsValidTypedDatesAndTheFieldKeepsWhatWasTyped) {
  // The calendar shows 15 June 2000 before each text is typed, and follows
  // every valid text on the way ("2024.03.3" before "2024.03.32").
  struct Case { const char* typed; const char* calendar; } cases[] = {
    {"2024.02.29", "2024 February 29"}, {"2024.00.10", "2000 June 15"}, {"2024.03.32", "2024 March 3"},
    {"2024.13.01", "2024 December 1"}, {"2024.14.01", "2024 December 1"}, {"2024.02.31", "2024 March 2"},
    {"9999.99.99", "2000 June 15"}, {"tegnap", "2000 June 15"}, {"2023.7.4", "2023 July 4"},
  };
  for (const Case& c : cases) {
    // The first call puts the calendar on 15 June 2000. The second empties only the field: an
    // empty text is no date, so the calendar stays where it is.
    input->setValue("2000.06.15", false);
    input->setValue("", false);
    // Cleared after the two calls, so that the count covers the typing alone: the ten characters
    // of "2024.02.29" make twenty entries.
    notes.changed.clear();
    typeText(input->getTextField(), c.typed);
    // Trace of "2024.02.31": up to "2024.02." there is no date, "2024.02.3" shows 3 February, and
    // the last key turns that into 2 March, while the field still says 31.
    EXPECT_EQ(c.calendar, calendar()) << c.typed;
    EXPECT_EQ(c.typed, text(input->getValue()));
    // Each key tells the target before and after it reaches the field.
    ASSERT_EQ(2 * strlen(c.typed), notes.changed.size()) << c.typed;
    EXPECT_EQ(c.typed, notes.changed.back());
  }
}

TEST_F(DateInputTest, SetValueTurnsDashesIntoDotsAndNotifiesOnlyWhenAsked) {
  input->setValue("2024-03-05", false);
  EXPECT_EQ("2024.03.05", text(input->getValue()));
  EXPECT_EQ("2024 March 5", calendar());
  EXPECT_EQ("2024.03.05", shown(picker->getSelectedDate()));
  EXPECT_TRUE(notes.changed.empty());
  input->setValue("2023-11-30", true);
  EXPECT_EQ((std::vector<std::string>{"2023.11.30"}), notes.changed);
  EXPECT_EQ("2023 November 30", calendar());

  // setDate writes the text only; the calendar stays on 30 November, the last date it got from
  // setValue.
  input->setDate(FX::FXDate(2025, 1, 2));
  EXPECT_EQ("2025.01.02", text(input->getValue()));
  EXPECT_EQ("2023 November 30", calendar());

  FX::FXString got;
  input->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE), &got);
  EXPECT_EQ("2025.01.02", text(got));
  FX::FXString set("2022-08-09");
  // Works like setValue without notification: dashes become dots and the calendar follows, but the
  // one entry in `notes.changed` is still that of 30 November.
  input->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &set);
  EXPECT_EQ("2022.08.09", text(input->getValue()));
  EXPECT_EQ("2022 August 9", calendar());
  EXPECT_EQ(1u, notes.changed.size());

  // While the calendar is open neither data targets nor updates reach the field.
  open();
  FX::FXString other("2020-01-01");
  input->handle(nullptr, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &other);
  EXPECT_EQ("2022.08.09", text(input->getValue()));
  // Counted from here, since updates served while the pane opened may have reached the target
  // already.
  notes.updates = 0;
  input->getTextField()->handle(&app, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  EXPECT_EQ(0, notes.updates);
  paneKey(KEY_Escape);
  input->getButton()->handle(&app, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  // With the pane closed again, the same message reaches the target once.
  input->getTextField()->handle(&app, FXSEL(FX::SEL_UPDATE, 0), nullptr);
  EXPECT_EQ(1, notes.updates);
}

TEST_F(DateInputTest, AClickOnADayPutsItIntoTheFieldAndEmptyCellsAreIgnored) {
  input->setValue("2024.09.10", false);
  open();
  saveScreenshot(window, "dateinput-open");
  // September 2024 begins on a Sunday: six empty cells before it.
  EXPECT_FALSE(picker->getDayCell(5)->isActive());
  EXPECT_EQ(1, picker->getDayCell(6)->getDay());
  click(picker->getDayCell(0));
  EXPECT_TRUE(input->isPaneShown());
  EXPECT_EQ("2024 September 10", calendar());
  EXPECT_TRUE(notes.changed.empty());

  // 21 September sits in cell 26: six empty cells, then the twenty days before it.
  click(cellOfDay(21));
  EXPECT_FALSE(input->isPaneShown());
  EXPECT_EQ("2024.09.21", text(input->getValue()));
  EXPECT_EQ((std::vector<std::string>{"2024.09.21"}), notes.changed);
  EXPECT_EQ("2024 September 21", calendar());
  // The mark moves with the pick, so the day set before must lose it.
  EXPECT_TRUE(cellOfDay(21)->isSelected());
  EXPECT_FALSE(cellOfDay(10)->isSelected());

  // July 2024 begins on a Monday.
  input->setValue("2024.07.01", false);
  EXPECT_EQ(1, picker->getDayCell(0)->getDay());
  // With no empty cells in front, day n sits in cell n - 1, and cell 31 is the first empty one
  // after the month.
  EXPECT_EQ(31, picker->getDayCell(30)->getDay());
  EXPECT_FALSE(picker->getDayCell(31)->isActive());
}

TEST_F(DateInputTest, TheKeysOfTheOpenCalendarMoveByDaysWeeksAndMonths) {
  struct Case { const char* from; FX::FXint key; const char* to; } cases[] = {
    {"2024.01.31", KEY_Page_Down, "2024.02.29"}, {"2023.01.31", KEY_KP_Page_Down, "2023.02.28"},
    {"2024.03.31", KEY_Page_Up, "2024.02.29"},   {"2024.01.15", KEY_KP_Page_Up, "2023.12.15"},
    {"2023.12.15", KEY_Page_Down, "2024.01.15"}, {"2023.02.28", KEY_Down, "2023.03.07"},
    {"2023.12.31", KEY_Right, "2024.01.01"},     {"2024.01.01", KEY_Left, "2023.12.31"},
    {"2024.01.03", KEY_Up, "2023.12.27"},        {"2024.02.28", KEY_KP_Right, "2024.02.29"},
    {"2024.03.01", KEY_KP_Left, "2024.02.29"},   {"2024.12.30", KEY_KP_Down, "2025.01.06"},
    {"2025.01.06", KEY_KP_Up, "2024.12.30"},
  };
  open();
  // Left and Right move by one day, Up and Down by seven, Page Up and Page Down by a month with
  // the day cut to the month's length; the keypad keys do the same. Down from 28 February 2023
  // gives 7 March.
  for (const Case& c : cases) {
    // setValue gets through while the pane is open, unlike the data target's message, so one
    // opening serves all cases.
    input->setValue(c.from, false);
    EXPECT_EQ(1, paneKey(c.key)) << c.from;
    EXPECT_EQ(c.to, text(input->getValue())) << c.from;
    EXPECT_EQ(c.to, shown(picker->getSelectedDate())) << c.from;
    EXPECT_EQ(c.to, shown(picker->getShownDate())) << c.from;
    EXPECT_TRUE(input->isPaneShown());
  }
  // Moving by keys writes into the field without telling the target; that waits for the pick.
  EXPECT_TRUE(notes.changed.empty());
  EXPECT_EQ(0, paneKey(KEY_a));

  // A target that takes the key wins; Return picks and closes.
  notes.takeKeys = true;
  EXPECT_EQ(1, paneKey(KEY_Down));
  // Still the result of the last case: had the calendar seen Down, the text would be a week
  // further, 2025.01.06.
  EXPECT_EQ("2024.12.30", text(input->getValue()));
  notes.takeKeys = false;
  EXPECT_EQ(1, paneKey(KEY_Return));
  EXPECT_FALSE(input->isPaneShown());
  // One entry stands for all the moves before it.
  EXPECT_EQ((std::vector<std::string>{"2024.12.30"}), notes.changed);
  EXPECT_EQ(input->getTextField(), input->getFocus());
}

TEST_F(DateInputTest, ArrowsWheelAndYearSpinnerChangeTheShownMonthOnly) {
  input->setValue("2024.05.31", false);
  FX::FXEvent wheel{};
  wheel.code = 120;
  // A positive wheel step goes back one month, so three lead from May to February. The shown date
  // is cut to the 29th, while the selected date and the field keep 31 May. A negative step goes
  // forward.
  for (int i = 0; i < 3; i++) picker->handle(&app, FXSEL(FX::SEL_MOUSEWHEEL, 0), &wheel);
  EXPECT_EQ("2024 February", calendar());
  EXPECT_EQ("2024.02.29", shown(picker->getShownDate()));
  EXPECT_EQ("2024.05.31", shown(picker->getSelectedDate()));
  EXPECT_EQ("2024.05.31", text(input->getValue()));
  wheel.code = -120;
  picker->handle(&app, FXSEL(FX::SEL_MOUSEWHEEL, 0), &wheel);
  EXPECT_EQ("2024 March", calendar());
  picker->handle(&app, FXSEL(FX::SEL_COMMAND, FXExt::FXDatePicker::ID_NEXT), nullptr);
  picker->handle(&app, FXSEL(FX::SEL_COMMAND, FXExt::FXDatePicker::ID_NEXT), nullptr);
  // The selected day lies in the shown month again, so its cell is the current one again.
  EXPECT_EQ("2024 May 31", calendar());
  for (int i = 0; i < 5; i++) picker->handle(&app, FXSEL(FX::SEL_COMMAND, FXExt::FXDatePicker::ID_PREV), nullptr);
  EXPECT_EQ("2023 December", calendar());

  open();
  // Puts a spinner in place of the year button. A notified change of its value moves the calendar
  // at once, before Return; calendar() reads the new year from the button even while that is
  // hidden.
  picker->handle(&app, FXSEL(FX::SEL_COMMAND, FXExt::FXDatePicker::ID_YEAR), nullptr);
  runEvents();
  EXPECT_TRUE(picker->getYearSpinner()->shown());
  EXPECT_FALSE(picker->getYearButton()->shown());
  saveScreenshot(window, "dateinput-yearspinner");
  picker->getYearSpinner()->setValue(2031, TRUE);
  EXPECT_EQ("2031 December", calendar());
  EXPECT_TRUE(picker->getYearSpinner()->shown());
  FX::FXEvent enter{};
  enter.code = KEY_Return;
  // Return, sent with the spinner as its sender, brings the button back and keeps the year.
  EXPECT_EQ(1, picker->handle(picker->getYearSpinner(), FXSEL(FX::SEL_KEYPRESS, FXExt::FXDatePicker::ID_YEARNO),
                              &enter));
  runEvents();
  EXPECT_EQ("2031 December", calendar());
  EXPECT_FALSE(picker->getYearSpinner()->shown());
  EXPECT_TRUE(picker->getYearButton()->shown());
  EXPECT_EQ("2024.05.31", text(input->getValue()));
}

TEST_F(DateInputTest, WeeksStartOnMondayTodayIsOutlinedAndWeekendsAreRed) {
  const FX::FXDate today = FX::FXDate::localDate();
  input->setValue(shown(today).c_str(), false);
  open();
  // The seven headings are siblings of the day cells and come before them: the parent's first
  // child is "Mon", and the one just before cell 0 is "Sun".
  EXPECT_EQ("Mon", text(static_cast<FX::FXLabel*>(picker->getDayCell(0)->getParent()->getFirst())->getText()));
  EXPECT_EQ("Sun", text(static_cast<FX::FXLabel*>(picker->getDayCell(0)->getPrev())->getText()));
  // Looked up by its day, since today's place among the cells differs from run to run.
  FXExt::FXDatePickerLabel* todayCell = cellOfDay(today.day());
  ASSERT_NE(nullptr, todayCell);
  EXPECT_TRUE(todayCell->isToday());
  EXPECT_TRUE(todayCell->isSelected());
  EXPECT_EQ(app.getSelbackColor(), todayCell->getBackColor());
  KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, todayCell);
  // The outline is looked for one pixel inside the cell's edge, at two opposite corners.
  EXPECT_EQ(FXRGB(0, 0, 0), shot.at(1, 1));
  EXPECT_EQ(FXRGB(0, 0, 0), shot.at(shot.width - 2, shot.height - 2));

  // Every Saturday and Sunday of another month in red, the rest in black.
  input->setValue("2024.06.01", false);
  for (FX::FXint i = 0; i < 42; i++) {
    FXExt::FXDatePickerLabel* cell = picker->getDayCell(i);
    // The selected cell has the selection's colours and an inactive one holds no day, so both are
    // passed over.
    if (!cell->isActive() || cell->isSelected()) continue;
    // Columns 0 to 6 run from Monday to Sunday, so remainders 5 and 6 are the weekend: 1 June
    // 2024, a Saturday, is in cell 5.
    const bool weekend = i % 7 >= 5;
    EXPECT_EQ(weekend, cell->isWeekend()) << i;
    EXPECT_EQ(weekend ? FXRGB(255, 0, 0) : app.getForeColor(), cell->getTextColor()) << i;
  }
  // 1 June 2024 is a selected Saturday: in the selection colours.
  EXPECT_EQ(app.getSelforeColor(), cellOfDay(1)->getTextColor());
  saveScreenshot(window, "dateinput-june");
}

}
