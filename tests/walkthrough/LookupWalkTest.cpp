/*
 * Edits the lookup tables through their windows and checks that the rows reach the database: a VAT
 * rate, a unit, and currency rates downloaded from a local server that plays the bank. The
 * calculator page of the main window then has to convert with the downloaded rates. The server's
 * address must be in the settings before the download starts, and the currency window must be
 * accepted before its rates are looked for in the table t_currency.
 */
#include "BaseDataWindows.h"
#include "CurrencyCalculatorFrame.h"
#include "DBTable.h"
#include "DocumentClock.h"
#include "FXComboBox.h"
#include "LocalHttpServer.h"
#include "MNBThread.h"
#include "StandIns.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::DBTable;

namespace {

class LookupWalk : public Walkthrough {
protected:
  // Gives the same answer to any request. The rates are escaped markup with decimal commas, so
  // 401,5 has to come out as 401.5 in the currency table.
  LocalHttpServer bank{[](const HttpRequest&) {
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;401,5&lt;/Rate&gt;&lt;Rate unit=\"1\" "
                       "curr=\"USD\"&gt;362,25&lt;/Rate&gt;");
  }};

  // Compares the first column and answers the first match, or -1 when there is none.
  static int rowOf(DBTable* table, const std::string& name) {
    for (int row = 0; row < table->getNumRows(); row++)
      if (text(table->getItemText(row, 0)) == name) return row;
    return -1;
  }
  // A new row of the editor's table, its first cells typed.
  void addRow(DBTable* table, const std::vector<FX::FXString>& cells) {
    // The new row is taken to be the last one. The table needs a stored row already, as row 0 is
    // the model for the alignment check.
    send(table, FX::SEL_COMMAND, DBTable::ID_NEWROW);
    table->cancelInput();
    const int row = table->getNumRows() - 1;
    for (size_t column = 0; column < cells.size(); column++) {
      typeCell(table, row, int(column), cells[column]);
      // Aligned as the stored rows above it.
      EXPECT_EQ(table->getItemJustify(0, int(column)), table->getItemJustify(row, int(column))) << text(cells[column]);
    }
  }
  // Expects the editor to accept its rows without a message box; a box that comes is recorded in
  // `asked` and fails the check.
  void pressOk(Korvane::BaseDataStringToNumeric* editor) {
    ScriptedAnswers asked;
    send(editor, FX::SEL_COMMAND, editor->getOkButton()->getSelector());
    EXPECT_TRUE(asked.asked.empty()) << ::testing::PrintToString(asked.captions());
  }
};

TEST_F(LookupWalk, RatesAndUnitsAreKeptAndTheDownloadedRatesConvertOnTheCalculatorPage) {
  firstStart();
  ASSERT_TRUE(bank.ok());
  program.app().settings->MNBAddress->setValue(bank.url("").c_str());

  chooseMenu("Beállítások", "ÁFA-kulcsok");
  auto* rates = newest<Korvane::BaseDataVatRateWindow>();
  ASSERT_NE(nullptr, rates);
  addRow(rates->getTable(), {"18%", "18"});
  shot(window, "lookup-vat-rates");
  pressOk(rates);
  EXPECT_TRUE(children<Korvane::BaseDataVatRateWindow>().empty());
  EXPECT_EQ("18.0", value("select value from t_vatrate where name = '18%'"));

  chooseMenu("Beállítások", "Mennyiségi egységek");
  auto* units = newest<Korvane::BaseDataMeasureWindow>();
  ASSERT_NE(nullptr, units);
  addRow(units->getTable(), {"karton"});
  shot(window, "lookup-units");
  pressOk(units);
  EXPECT_TRUE(children<Korvane::BaseDataMeasureWindow>().empty());
  EXPECT_EQ("1", value("select count(*) from t_measure where name = 'karton'"));

  // The rates downloaded from the bank replace the stored ones.
  chooseMenu("Beállítások", "Pénznemek");
  auto* currencies = newest<Korvane::BaseDataCurrencyWindow>();
  ASSERT_NE(nullptr, currencies);
  shot(window, "lookup-currencies");
  {
    ScriptedAnswers none;
    send(currencies, FX::SEL_COMMAND, currencies->getDownloadButton()->getSelector());
    ASSERT_NE(nullptr, currencies->getWorker());
    // The download runs in a thread of its own. It is waited for first, then events() lets the
    // window handle what is pending, and only then is the table read.
    currencies->getWorker()->join();
    events();
    EXPECT_TRUE(none.asked.empty()) << ::testing::PrintToString(none.captions());
  }
  shot(window, "lookup-currencies-downloaded");
  DBTable* table = currencies->getTable();
  // Stops the test before -1 could be used as the row of EUR.
  ASSERT_GE(rowOf(table, "EUR"), 0);
  EXPECT_EQ("401.5", text(table->getItemText(rowOf(table, "EUR"), 1)));
  EXPECT_EQ("362.25", text(table->getItemText(rowOf(table, "USD"), 1)));
  EXPECT_EQ(Korvane::DocumentClock::today(), currencies->getDateLabel()->getText());
  pressOk(currencies);
  EXPECT_EQ("401.5", value("select rate from t_currency where name = 'EUR'"));

  // The calculator converts with them.
  window->getTabBook()->setCurrent(1);
  Korvane::CurrencyCalculatorFrame* calculator = window->getCurrencyCalculator();
  FX::FXEvent focus{};
  calculator->getAmountField()->handle(app(), FXSEL(FX::SEL_FOCUSIN, 0), &focus);
  // TRUE makes the combo notify its target, as a choice by the user would.
  calculator->getFromCombo()->setCurrentItem(calculator->getFromCombo()->findItem("EUR"), TRUE);
  calculator->getToCombo()->setCurrentItem(calculator->getToCombo()->findItem("HUF"), TRUE);
  typeText(calculator->getAmountField(), "10");
  shot(window, "lookup-calculator");
  // 10 EUR x 401.5.
  EXPECT_EQ("4015.00", text(calculator->getResultField()->getText()));
  calculator->getFromCombo()->setCurrentItem(calculator->getFromCombo()->findItem("USD"), TRUE);
  calculator->getToCombo()->setCurrentItem(calculator->getToCombo()->findItem("EUR"), TRUE);
  events();
  // The amount is still 10: 10 x 362.25 / 401.5 = 9.022, shown as 9.02.
  EXPECT_EQ("9.02", text(calculator->getResultField()->getText()));
}

}
