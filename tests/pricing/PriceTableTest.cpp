/*
 * Checks price editing from the plain decimal arithmetic up to the window a user works in. The
 * first two tests call the model functions alone, with typed numbers and cell texts as input. The
 * ProductPricesTest cases load and store prices in a database filled from PRODUCTS, and the window
 * tests drive the editor of a started program against the same four products. There an edit goes
 * from a prompt or a cell into the table and reaches the database only through OK. The order
 * matters: scripted answers must exist before the command that opens a dialog, and pending events
 * must run before results are read.
 */
#include "FaultSweep.h"
#include "GuiTestSupport.h"
#include "InvoiceTestSupport.h"
#include "ModalSteps.h"
#include "PricingContainer.h"
#include "PricingTable.h"
#include "PricingWindow.h"
#include "ProductPrices.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace KorvaneTest;
namespace Model = Korvane::Plugin::Pricing::Model;
using Korvane::Plugin::Pricing::UI::PricingTable;
using Korvane::Plugin::Pricing::UI::PricingWindow;
using Model::Operation;
using Model::Outcome;

namespace {

// Percent and amount changes stop at zero: 100 with -150 percent would be -50 and gives 0, whereas
// TO_VALUE takes -5 as typed. The purchase operations start from the purchase price and ignore the
// row's own price, so 80 with 25 percent gives 100 although the price is 1.
TEST(PriceOperationsTest, EachOperationGivesTheExactNewPriceOfARow) {
  // A decimal without a value stands for the missing purchase price; the purchase operations must
  // then answer SKIPPED.
  const FXExt::FXDecimal none;
  struct Case {
    Operation operation;
    const char* price;
    const char* purchase;  // null: never taken into stock
    // A double, as a number prompt delivers it; typedNumber() turns it into a decimal first.
    // 33.333333 is cut to 33.3333, so 10 becomes 13.33333 and not 13.3333333.
    double typed;
    Outcome outcome;
    // Compared only when the outcome is CHANGED; the other rows leave it empty.
    const char* expected;
  } cases[] = {
    {Operation::PERCENT, "100", nullptr, 10, Outcome::CHANGED, "110"},
    {Operation::PERCENT, "100", nullptr, -10, Outcome::CHANGED, "90"},
    {Operation::PERCENT, "100", nullptr, -150, Outcome::CHANGED, "0"},
    // Only four decimals of the typed number count.
    {Operation::PERCENT, "10", nullptr, 33.333333, Outcome::CHANGED, "13.33333"},
    {Operation::PERCENT, "", nullptr, 10, Outcome::CHANGED, "0"},
    {Operation::AMOUNT, "20", nullptr, -30, Outcome::CHANGED, "0"},
    {Operation::AMOUNT, "20.5", nullptr, 0.25, Outcome::CHANGED, "20.75"},
    {Operation::TO_VALUE, "20", nullptr, -5, Outcome::CHANGED, "-5"},
    {Operation::TO_VALUE, "20", nullptr, 1234567.891, Outcome::CHANGED, "1234567.891"},
    {Operation::PURCHASE_PERCENT, "1", "80", 25, Outcome::CHANGED, "100"},
    {Operation::PURCHASE_PERCENT, "1", "0.03", 50, Outcome::CHANGED, "0.045"},
    {Operation::PURCHASE_PERCENT, "1", nullptr, 25, Outcome::SKIPPED, ""},
    {Operation::PURCHASE_AMOUNT, "1", "80", -100, Outcome::CHANGED, "0"},
    {Operation::PURCHASE_AMOUNT, "1", nullptr, 5, Outcome::SKIPPED, ""},
    // Beyond what a price holds: the typed number, or the result.
    {Operation::TO_VALUE, "1", nullptr, 1e308, Outcome::TOO_LARGE, ""},
    {Operation::PERCENT, "123456789012.3456", nullptr, 900000000, Outcome::TOO_LARGE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " with " + std::to_string(c.typed));
    FXExt::FXDecimal price;
    // An empty price text reads as 0, which is why 10 percent on it gives 0 and not a failure.
    ASSERT_TRUE(Model::readPrice(c.price, price));
    FXExt::FXDecimal result;
    EXPECT_EQ(c.outcome, Model::changePrice(c.operation, price, c.purchase ? dec(c.purchase) : none,
                                            Model::typedNumber(c.typed), result));
    if (c.outcome == Outcome::CHANGED) {
      EXPECT_DEC(c.expected, result);
    }
  }
}

// The two inputs have different rules: a typed number arrives as a double and may be too large,
// while a cell is free text that may not be a number at all.
TEST(PriceOperationsTest, TypedNumbersAndPriceCellsReadAsExactDecimals) {
  EXPECT_DEC("1000000", Model::typedNumber(1e6));
  EXPECT_DEC("12345678.5", Model::typedNumber(12345678.5));
  // Overflow is reported through noValue, not by a return code; changePrice() answers TOO_LARGE
  // for such a number.
  EXPECT_TRUE(Model::typedNumber(1e308).noValue);
  // A comma serves as decimal point and a space may group digits. An exponent, a second point and
  // a number of twenty digits are refused, and an empty cell counts as 0.
  struct Case {
    const char* text;
    bool read;
    const char* value;
  } cases[] = {{"5,5", true, "5.5"}, {"1 000.25", true, "1000.25"}, {"", true, "0"},      {"-3", true, "-3"},
               {"abc", false, ""},   {"1e5", false, ""},            {"1.2.3", false, ""}, {"99999999999999999999", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FXExt::FXDecimal price;
    EXPECT_EQ(c.read, Model::readPrice(c.text, price));
    // After a refused text only the return value counts, so the decimal is not looked at.
    if (c.read) {
      EXPECT_DEC(c.value, price);
    }
  }
}

// Products 1 to 4; the last intake lines: product 1 (HUF) from an EUR
// document at 400, product 2 (EUR) from a HUF document, product 3 (EUR)
// from an EUR document; product 4 was never taken into stock.
const char* const PRODUCTS =
    "insert into t_product (t_product_id, active, name, price, t_currency_1) values (1, 1, 'Csavar', 100, 1), "
    "(2, 1, 'Anya', 5, 2), (3, 1, 'Alátét', 2, 2), (4, 1, 'Szeg', NULL, 1);"
    "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, currencyrate) values (1, 251, 2024, 2, 400), "
    "(2, 251, 2024, 1, 1), (3, 251, 2024, 2, 390);"
    "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, t_product_1, itemprice) values (1, 1, 1, 10), "
    "(2, 2, 2, 2930), (3, 3, 3, 1.5);"
    "insert into t_inventory (t_product_1, count, t_invoiceitem_1) values (1, 5, 1), (2, 5, 2), (3, 5, 3);";

class ProductPricesTest : public InvoiceDatabaseTest {};

// Product 1 costs 10 EUR at the document's rate of 400, so 4000 HUF. Product 2 goes the other way:
// 2930 HUF become 10 EUR, which means 293 HUF to the euro, a rate that PRODUCTS itself does not
// insert. Product 3 has the same currency on both sides and keeps 1.5, untouched by the 390 on its
// document.
TEST_F(ProductPricesTest, PurchasePricesAreInTheProductsPriceCurrency) {
  sql(PRODUCTS);
  std::vector<Model::ProductPrice> products;
  ASSERT_TRUE(Model::loadProductPrices(db, products));
  std::string listed;
  for (const Model::ProductPrice& p : products)
    listed += std::to_string(p.id) + ":" + str(p.name) + ":" + str(p.price) + ":" +
              (p.purchase.noValue ? std::string("-") : str(p.purchase.toString())) + " ";
  // The list comes in name order, not id order. Szeg has neither a price nor a purchase price: the
  // first is an empty text, the second a decimal with noValue set.
  EXPECT_EQ("3:Alátét:2.0:1.5 2:Anya:5.0:10 1:Csavar:100.0:4000 4:Szeg::- ", listed);
}

TEST_F(ProductPricesTest, StoringWritesAllPricesOrNone) {
  sql(PRODUCTS);
  // Product 2, the one the trigger refuses, stands last, so with storing in list order two updates
  // have already succeeded when the failure comes.
  const std::vector<Model::PriceChange> changes = {{1, dec("123.4567")}, {4, dec("-5")}, {2, dec("9")}};
  // In SQLite raise(abort) undoes only the failing statement and leaves the transaction open.
  // Taking back the earlier updates is therefore up to storePrices().
  sql("create trigger refuse before update on t_product when new.t_product_id = 2 begin select raise(abort, 'r'); end;");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Model::storePrices(db, changes));
  ::testing::internal::GetCapturedStderr();
  // group_concat leaves out NULLs, so without coalesce product 4 would vanish from the list
  // instead of showing as "-". The inner select fixes the order by id.
  const char* prices = "select group_concat(coalesce(price, '-'), ' ') from (select price from t_product order by t_product_id)";
  EXPECT_EQ("100.0 5.0 2.0 -", query(prices));
  sql("drop trigger refuse");
  ASSERT_TRUE(Model::storePrices(db, changes));
  // Product 3 was not among the changes and keeps 2.0. The negative price is stored as it is; the
  // stop at zero belongs to changePrice(), not to storing.
  EXPECT_EQ("123.4567 9.0 2.0 -5.0", query(prices));
  FaultSweep sweep(db);
  // Both prices differ from the 2.0 and -5.0 stored by now, so the sweep works with updates that
  // really change something.
  const std::vector<Model::PriceChange> again = {{3, dec("0.5")}, {4, dec("12")}};
  sweep.run({[] {}, [&] { return Model::storePrices(db, again); }, nullptr});
}

// The price editor in the started program, opened from its tools-menu entry.
class PriceTableWindowTest : public ProgramWindowTest {
protected:
  // A skip in the base SetUp only leaves that function, so it has to be asked for here. The
  // plug-in must be delivered before the program starts, and the products must be in the database
  // before open() lists them.
  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    program.deliveredPlugin("KorvanePluginPriceTable");
    start(true);
    window->position(0, 0, 1200, 900);
    sql(PRODUCTS);
  }
  void TearDown() override {
    // A message box that no test expected fails the test here. The streamed caption is evaluated
    // only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(stray.asked.empty()) << stray.asked.front().caption;
    ProgramWindowTest::TearDown();
  }
  // Lists by product id, while the table is sorted by name: table rows 0 to 3 are products 3, 2, 1
  // and 4.
  std::string prices() {
    return query("select group_concat(coalesce(price, '-'), ' ') from (select price from t_product order by t_product_id)");
  }

  // Goes through the plug-in's menu entry as a user would. This fixture delivers a single plug-in,
  // hence index 0. The result is null when no editor window came up.
  PricingWindow* open() {
    auto* plugin = program.app().plugins[0];
    auto* tool = dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(plugin->modules[0]);
    EXPECT_EQ("Árazó", str(tool->getMenuName()));
    tool->onMenuCommand(nullptr, 0, nullptr);
    events();
    PricingWindow* found = nullptr;
    for (PricingWindow* each : children<PricingWindow>()) found = each;
    return found;
  }
  // Joins the cells with "|". An empty cell adds nothing after its bar, so "2.0|5.0|100.0|" is
  // four rows with the last one empty.
  static std::string column(PricingTable* table, int which) {
    std::string all;
    for (FX::FXint row = 0; row < table->getNumRows(); row++) all += (row ? "|" : "") + str(table->getItemText(row, which));
    return all;
  }
  // Runs the popup entry `id` over rows `first` to `last`, typing `typed` into the number prompt.
  void apply(PricingTable* table, FX::FXSelector id, FX::FXint first, FX::FXint last, const char* typed,
             std::vector<std::string>* titles = nullptr) {
    table->selectRange(first, last, 0, 1);
    // The steps must be in place before the command is sent, because a modal dialog holds handle()
    // until it is closed.
    ModalSteps steps(&program.app(), {{true, [&](FX::FXTopWindow* dialog) {
                                         auto* input = dynamic_cast<FX::FXInputDialog*>(dialog);
                                         ASSERT_NE(nullptr, input);
                                         input->setText(typed);
                                       }}});
    table->handle(table, FXSEL(FX::SEL_COMMAND, id), nullptr);
    events();
    EXPECT_TRUE(steps.allRan());
    // Replaces what an earlier call left in the vector, so one vector can serve several calls.
    if (titles) *titles = steps.titles;
  }
  // After OK or Cancel the window may be gone, so callers ask isOpen() before they touch the
  // editor again.
  void press(PricingWindow* editor, FX::FXSelector id) {
    editor->handle(editor, FXSEL(FX::SEL_COMMAND, id), nullptr);
    events();
  }
  // Compares addresses only and never reads through the pointer, so it may be called with a window
  // that has been closed.
  bool isOpen(PricingWindow* editor) {
    for (PricingWindow* each : children<PricingWindow>())
      if (each == editor) return true;
    return false;
  }
  // Lives as long as the fixture and has no answers of its own. Tests that expect a box put a
  // second ScriptedAnswers in an inner block around the action.
  ScriptedAnswers stray;
};

TEST_F(PriceTableWindowTest, ThePopupsOperationsAndATypedPriceChangeOnlyTheirRowsAndOKWritesOnlyThose) {
  PricingWindow* editor = open();
  ASSERT_NE(nullptr, editor);
  PricingTable* table = editor->getTable();
  EXPECT_EQ("Megnevezés", str(table->getColumnText(0)));
  EXPECT_EQ("Ár", str(table->getColumnText(1)));
  EXPECT_EQ("Alátét|Anya|Csavar|Szeg", column(table, 0));
  EXPECT_EQ("2.0|5.0|100.0|", column(table, 1));
  // The row headers carry the product ids, which tie a row to its product whatever the sorting.
  EXPECT_EQ("3|2|1|4", str(table->getRowText(0) + "|" + table->getRowText(1) + "|" + table->getRowText(2) + "|" +
                          table->getRowText(3)));
  saveScreenshot(&program.app(), editor, "PricingWindow");

  std::vector<std::string> titles;
  apply(table, PricingTable::ID_CHANGE_WITH_PCT, 0, 1, "10", &titles);
  EXPECT_EQ((std::vector<std::string>{"Árak beállítása százalékosan"}), titles);
  // Calculated cells are written without a trailing zero, 5.0 becoming 5.5 and then 5, while
  // untouched rows keep the loaded "100.0".
  EXPECT_EQ("2.2|5.5|100.0|", column(table, 1));
  apply(table, PricingTable::ID_CHANGE_WITH_VALUE, 1, 1, "-0.5");
  EXPECT_EQ("2.2|5|100.0|", column(table, 1));
  // The purchase-price changes leave a product never taken into stock alone.
  apply(table, PricingTable::ID_CHANGE_WITH_PCT_IN, 0, 3, "25", &titles);
  EXPECT_EQ((std::vector<std::string>{"Árak beállítása százalékosan"}), titles);
  // Counted from the purchase prices 1.5, 10 and 4000, not from the cells as edited above: 1.5
  // with 25 percent is 1.875.
  EXPECT_EQ("1.875|12.5|5000|", column(table, 1));
  apply(table, PricingTable::ID_CHANGE_WITH_VALUE_IN, 2, 3, "-1000", &titles);
  EXPECT_EQ((std::vector<std::string>{"Árak változtatása a beszerzési árhozképest adott értékkel"}), titles);
  // 4000 less 1000 is 3000; starting from the 5000 in the cell would give 4000.
  EXPECT_EQ("1.875|12.5|3000|", column(table, 1));
  apply(table, PricingTable::ID_CHANGE_TO_VALUE, 0, 0, "1000000", &titles);
  EXPECT_EQ((std::vector<std::string>{"Árak változtatása értékre"}), titles);
  EXPECT_EQ("1000000|12.5|3000|", column(table, 1));
  // Nothing selected, a cancelled prompt changes nothing.
  table->killSelection();
  {
    // Cancels the prompt if one comes up; what counts is that the column stays as it was.
    ModalSteps none(&program.app(), {{false, nullptr}});
    table->handle(table, FXSEL(FX::SEL_COMMAND, PricingTable::ID_CHANGE_WITH_PCT), nullptr);
    events();
  }
  EXPECT_EQ("1000000|12.5|3000|", column(table, 1));
  // Anya typed back to its loaded text is no change.
  table->setItemText(1, 1, "5.0");
  // The trigger logs the id of each product updated, so a needless write of an unchanged row would
  // show even though the price stays the same.
  sql("create table writes (id integer); create trigger counted after update on t_product begin insert into writes "
      "values (new.t_product_id); end;");
  press(editor, PricingWindow::ID_OK);
  EXPECT_FALSE(isOpen(editor));
  // Csavar is product 1, so its 3000 comes first here although it is row 2 of the table. Szeg,
  // skipped by the purchase operations, keeps its NULL.
  EXPECT_EQ("3000.0 5.0 1000000.0 -", prices());
  EXPECT_EQ("1 3", query("select group_concat(id, ' ') from (select id from writes order by id)"));
}

TEST_F(PriceTableWindowTest, ARefusedOrUnreadablePriceKeepsTheWindowAndItsEditsAndStoresNothing) {
  PricingWindow* editor = open();
  PricingTable* table = editor->getTable();
  // One good edit next to a bad one: the unreadable row must hold back the valid 150 as well.
  table->setItemText(2, 1, "150");
  table->setItemText(0, 1, "abc");
  {
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    press(editor, PricingWindow::ID_OK);
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_NE(std::string::npos, box.asked[0].text.find("Alátét")) << box.asked[0].text;
  }
  EXPECT_TRUE(isOpen(editor));
  table->setItemText(0, 1, "2,25");
  // Now both cells can be read and the database does the refusing, at product 1. The change of
  // product 3 must not remain either.
  sql("create trigger refuse before update on t_product when new.t_product_id = 1 begin select raise(abort, 'r'); end;");
  {
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    ::testing::internal::CaptureStderr();
    press(editor, PricingWindow::ID_OK);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, box.asked.size());
  }
  EXPECT_TRUE(isOpen(editor));
  // The cells keep the text as typed, with its comma, rather than the number read from it.
  EXPECT_EQ("2,25|5.0|150|", column(table, 1));
  EXPECT_EQ("100.0 5.0 2.0 -", prices());
  // A number too large for a price changes no row and says which.
  {
    ScriptedAnswers box({FX::MBOX_CLICKED_OK});
    // All four rows are selected, yet a single box is expected, and it names the first of them.
    apply(table, PricingTable::ID_CHANGE_TO_VALUE, 0, 3, "1e308");
    ASSERT_EQ(1u, box.asked.size());
    EXPECT_NE(std::string::npos, box.asked[0].text.find("Alátét")) << box.asked[0].text;
  }
  EXPECT_EQ("2,25|5.0|150|", column(table, 1));
  sql("drop trigger refuse");
  // The same window can still save once the obstacle is gone, which shows that the failed attempts
  // lost none of the edits.
  press(editor, PricingWindow::ID_OK);
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("150.0 5.0 2.25 -", prices());
}

// Edits live only in the table until OK, so closing with Cancel has nothing to undo in the
// database.
TEST_F(PriceTableWindowTest, CancelDropsTheEdits) {
  PricingWindow* editor = open();
  editor->getTable()->setItemText(2, 1, "150");
  press(editor, PricingWindow::ID_CANCEL);
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("100.0 5.0 2.0 -", prices());
}

}
