/*
 * Drives the exchange calculator inside the main window of a started program, with its database
 * behind it. SetUp starts the program, sets known rates by SQL and then sends a focus event, since
 * the calculator rereads its currencies on focus and not when the table changes. The tests type
 * amounts, pick currencies and compare the text of the result field. The expected figures follow
 * amount * from-rate / to-rate, shown with two decimals.
 */
#include "CurrencyCalculatorFrame.h"
#include "DatabaseTestSupport.h"
#include "FXComboBox.h"
#include "FXWindowHeader.h"
#include "GuiTestSupport.h"
#include "ProgramWindowTest.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using KorvaneTest::text;
using Korvane::CurrencyCalculatorFrame;

// The calculator on its page of a started program's main window.
class CurrencyCalculatorTest : public KorvaneTest::ProgramWindowTest {
protected:
  CurrencyCalculatorFrame* calculator = nullptr;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    start();
    calculator = window->getCurrencyCalculator();
    ASSERT_NE(nullptr, calculator);
    // ZRO brings in a rate of 0; the cases below show it counting as 1.
    sql("update t_currency set rate=400 where name='EUR';"
        "insert into t_currency (name, rate) values ('ZRO', 0), ('CHF', 250);");
    // Picks up the rows just written; typing alone goes on with the rates read earlier.
    focus(calculator->getAmountField());
  }

  // The assertion leaves only this helper; the calling test goes on after a failed script.
  void sql(const char* script) { ASSERT_EQ(0, program.app().getDB()->execute(nullptr, script, true)) << script; }
  void run() { KorvaneTest::runEvents(&program.app()); }

  // Sent straight to the field, so it works whichever window has the focus on the display.
  void focus(FX::FXWindow* field) {
    FX::FXEvent event{};
    field->handle(&program.app(), FXSEL(FX::SEL_FOCUSIN, 0), &event);
  }
  void key(FX::FXWindow* to, FX::FXint code, const FX::FXString& typed) { KorvaneTest::keyStroke(to, code, typed); }
  // For plain ASCII the key code equals the character code; the cast to unsigned char keeps it
  // from turning negative.
  void type(const std::string& typed) {
    for (char c : typed) key(calculator->getAmountField(), FX::FXint(static_cast<unsigned char>(c)), FX::FXString(c, 1));
  }
  // TRUE sends the notification a user's pick would send, and the calculator converts on it.
  void pick(FXExt::FXComboBox* combo, const char* code) {
    combo->setCurrentItem(combo->findItem(code), TRUE);
  }
  std::string result() { return text(calculator->getResultField()->getText()); }
};

TEST_F(CurrencyCalculatorTest, ItSitsUnderItsHeaderOnTheMainWindowsCalculatorPage) {
  EXPECT_EQ("Árfolyamszámoló", text(static_cast<FXExt::FXWindowHeader*>(calculator->getFirst())->getText()));
  // A tab book holds tab items and pages in turn, so the page's previous sibling is its tab.
  FX::FXWindow* page = calculator->getParent();
  EXPECT_EQ(window->getTabBook(), page->getParent());
  EXPECT_EQ("Árfolyam kalkulátor", text(static_cast<FX::FXTabItem*>(page->getPrev())->getText()));
  EXPECT_TRUE(calculator->getResultField()->isEditable() == FALSE);
  // The eight include ZRO and CHF, which SetUp added after the program had started.
  EXPECT_EQ(8, calculator->getFromCombo()->getNumItems());
  EXPECT_EQ(7, calculator->getFromCombo()->getNumVisible());
  EXPECT_EQ("HUF", text(calculator->getToCombo()->getText()));
  // The page has to be the current one, and the events served, before its layout can be measured.
  window->getTabBook()->setCurrent(1);
  pick(calculator->getFromCombo(), "EUR");
  type("10");
  run();
  // At the default split the result row shows whole on its page.
  FX::FXint left = 0, bottom = 0;
  // Takes the field's lower left corner, (0, height), into the page's coordinates; its y must not
  // lie below the page's end.
  calculator->getResultField()->translateCoordinatesTo(left, bottom, page, 0, calculator->getResultField()->getHeight());
  EXPECT_LE(bottom, page->getHeight());
  KorvaneTest::saveScreenshot(&program.app(), window, "currencycalculator");
}

TEST_F(CurrencyCalculatorTest, EveryKeyAndPickConvertsWithTheStoredRates) {
  struct Case { const char* amount; const char* from; const char* to; const char* shown; } cases[] = {
    {"10", "EUR", "HUF", "4000.00"}, {"1000", "HUF", "EUR", "2.50"}, {"12.5", "USD", "USD", "12.50"},
    {"5", "EUR", "ZRO", "2000.00"},  {"5", "ZRO", "EUR", "0.01"},    {"7x", "EUR", "HUF", "2800.00"},
    {"abc", "EUR", "HUF", "0.00"},   {"-2", "GBP", "HUF", "-666.00"},
  };
  // 1000 HUF to EUR is 1000 * 1 / 400 = 2.50. With ZRO's 0 counting as 1, 5 EUR give 5 * 400 / 1 =
  // 2000.00, and 5 ZRO give 5 / 400 = 0.0125, shown as 0.01. "7x" is read as 7 and "abc" as 0.
  for (const Case& c : cases) {
    pick(calculator->getFromCombo(), c.from);
    pick(calculator->getToCombo(), c.to);
    // As if pasted: the field takes only what a number may hold from the keyboard.
    calculator->getAmountField()->setText(c.amount);
    // The picks above converted the previous amount; Return makes the new one count.
    key(calculator->getAmountField(), KEY_Return, "\r");
    EXPECT_EQ(c.shown, result()) << c.amount << " " << c.from << " " << c.to;
  }
  // Each character converts on its own; so does a pick in either combo.
  calculator->getAmountField()->setText("");
  pick(calculator->getFromCombo(), "EUR");
  pick(calculator->getToCombo(), "HUF");
  type("1");
  EXPECT_EQ("400.00", result());
  type("0");
  EXPECT_EQ("4000.00", result());
  pick(calculator->getToCombo(), "USD");
  // 4000 divided by a dollar rate of about 224.
  EXPECT_EQ("17.86", result());
  // Type-ahead in a combo picks a currency and converts.
  key(calculator->getToCombo(), KEY_G, "G");
  EXPECT_EQ("GBP", text(calculator->getToCombo()->getText()));
  // Above, -2 GBP gave -666.00, so the pound's rate is 333, and 4000 / 333 = 12.01.
  EXPECT_EQ("12.01", result());
  // Letters do not get into the field from the keyboard.
  type("x");
  EXPECT_EQ("10", text(calculator->getAmountField()->getText()));
}

TEST_F(CurrencyCalculatorTest, ANewRateIsReadAtTheNextFocusAndShownAtTheNextEdit) {
  pick(calculator->getFromCombo(), "EUR");
  type("10");
  EXPECT_EQ("4000.00", result());
  sql("update t_currency set rate=300 where name='EUR';");
  // Now 100 EUR, still at the old 400: 40000, not 30000.
  type("0");
  EXPECT_EQ("40000.00", result());
  // The focus rereads the rates but leaves the shown result and the picked currency as they were.
  focus(calculator->getAmountField());
  EXPECT_EQ("40000.00", result());
  EXPECT_EQ("EUR", text(calculator->getFromCombo()->getText()));
  // Back to 10 EUR, this time at 300.
  key(calculator->getAmountField(), KEY_BackSpace, "\b");
  EXPECT_EQ("3000.00", result());

  // Without currencies nothing converts.
  sql("delete from t_currency;");
  // Focus on the result field rereads the table as well. The list comes out empty, and the amount,
  // now 105, converts to 0.00.
  focus(calculator->getResultField());
  EXPECT_EQ(0, calculator->getFromCombo()->getNumItems());
  type("5");
  EXPECT_EQ("0.00", result());
}

}
