/*
 * Checks the arithmetic of an invoice: line values, VAT rows, totals, rounding of the payable,
 * currency conversion, and the ordering and formatting of what is shown. Most cases build a
 * document in memory, add lines, call calculate() and then read the results from the lines, the
 * VAT rows and the document. These results are made anew by each calculate(), so it has to be
 * called again after lines or settings change. Only the choice of the round type needs a database.
 */
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Round.h"
#include "VATItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FXExt::FXDecimal;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::VATItem;
using KorvaneTest::str;
using KorvaneTest::dec;

namespace {

class InvoiceCalculationTest : public ::testing::Test {
protected:
  // Built anew for each test, as gtest makes a fresh fixture object every time, so rates and lines
  // do not carry over.
  Invoice document{0};

  void SetUp() override {
    document.vatRates.replace("27%", dec("0.27"));
    document.vatRates.replace("5%", dec("0.05"));
    document.vatRates.replace("0%", dec("0"));
    document.setRoundType(Invoice::ROUND_INT);
  }

  // Adds a line to the document, which takes it over, so the tests do not delete it. The line gets
  // a VAT key but no rate; calculate() looks the rate up by the key.
  InvoiceItem* line(const char* price, const char* quantity, const char* key,
                    InvoiceItem::ITEM_SOURCE_TYPE source = InvoiceItem::SOURCE_ENTERED) {
    InvoiceItem* item = new InvoiceItem(&document);
    item->setItemPrice(dec(price));
    item->setQuantity(dec(quantity));
    item->setVATName(key);
    item->sourceType = source;
    document.addInvoiceItem(item);
    return item;
  }
};

// The net is 3 x 1000.50 = 3001.5, the VAT 810.405 and the gross 3811.905. These stay unrounded
// and only the payable follows the type: whole units, fives, one decimal or two decimals. The
// unknown types 0 and 9 act like type 1.
TEST_F(InvoiceCalculationTest, OneLineIsSummedAndThePayableFollowsTheRoundType) {
  line("1000.50", "3", "27%");
  const struct {
    int type;
    const char* payable;
  } cases[] = {{1, "3812"}, {2, "3810"}, {3, "3811.9"}, {4, "3811.91"}, {0, "3812"}, {9, "3812"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The field is set directly, without setRoundType, so the check of the rounder below shows
    // that calculate() chooses it from the field.
    document.roundType = Invoice::ROUND_TYPE(c.type);
    document.calculate();
    const InvoiceItem* item = document.items[0];
    EXPECT_DEC("3001.5", item->value);
    EXPECT_DEC("810.405", item->vatValue);
    EXPECT_DEC("3811.905", item->grossValue);
    EXPECT_DEC("0.27", item->vatRate);
    EXPECT_DEC("3001.5", document.value);
    EXPECT_DEC("810.405", document.vatValue);
    EXPECT_DEC("3811.905", document.grossValue);
    EXPECT_DEC(c.payable, document.payable);
    EXPECT_EQ(Invoice::getRounderForRoundType(c.type), document.rounder);
    ASSERT_EQ(1, document.vatItems.no());
    const VATItem* row = document.vatItems[0];
    EXPECT_EQ("27%", str(row->name));
    EXPECT_DEC("3001.5", row->value);
    EXPECT_DEC("810.405", row->vatValue);
    EXPECT_DEC("3811.905", row->grossValue);
    EXPECT_FALSE(row->advance);
  }
  // The words belong to the last case, where 3812 is payable.
  EXPECT_EQ("háromezer-nyolcszáztizenkettő", str(document.amountInWords));
}

// The nearest multiple of five is taken, so 3812 goes down to 3810 and 3813 up to 3815. Negative
// amounts mirror the positive ones: -3813 becomes -3815.
TEST_F(InvoiceCalculationTest, RoundingToFivesMovesTheLastDigit) {
  document.setRoundType(Invoice::ROUND_FIVE);
  const struct {
    const char* gross;
    const char* payable;
  } cases[] = {{"3813", "3815"}, {"3818", "3820"}, {"3817", "3815"}, {"3812", "3810"}, {"-3813", "-3815"}};
  for (const auto& c : cases) {
    document.clearInvoiceItems(InvoiceItem::SOURCE_ENTERED);
    // At a rate of 0% the gross equals the price, so the table can give the gross directly.
    line(c.gross, "1", "0%");
    document.calculate();
    EXPECT_DEC(c.payable, document.payable) << c.gross;
  }
}

// The exemption class wins over the VAT key: the line keeps "27%" as its key, yet its gross is the
// net of 200. Each class has a row named after it, which has no rate.
TEST_F(InvoiceCalculationTest, ExemptLinesCarryNoVATAndGetTheirOwnRows) {
  InvoiceItem* am = line("100", "2", "27%");
  am->novat = InvoiceItem::NOVAT_AM;
  InvoiceItem* fa = line("50", "1", "5%");
  fa->novat = InvoiceItem::NOVAT_FA;
  document.calculate();
  EXPECT_TRUE(am->vatValue.noValue);
  EXPECT_DEC("200", am->grossValue);
  EXPECT_DEC("50", fa->grossValue);
  EXPECT_DEC("0", document.vatValue);
  ASSERT_EQ(2, document.vatItems.no());
  for (FX::FXint i = 0; i < 2; i++) {
    const VATItem* row = document.vatItems[i];
    EXPECT_TRUE(row->rate.noValue);
    EXPECT_DEC("0", row->vatValue);
    // A number without value also compares equal to 0, so the check for zero alone could not tell
    // the two apart. The row holds a real zero, while the VAT of the line has no value.
    EXPECT_FALSE(row->vatValue.noValue);
    EXPECT_TRUE(row->grossValue == row->value);
  }
  EXPECT_EQ("AM", str(document.vatItems[0]->name));
  EXPECT_EQ("FA", str(document.vatItems[1]->name));
}

// A quantity of 0 leaves the line without value, not with zero. The other lines still add up to 10
// + 20 = 30 net and 38.1 gross, and the empty line shows the subtotals of its group like the
// second one does.
TEST_F(InvoiceCalculationTest, ALineWithoutAmountDoesNotHinderTheLinesAfterIt) {
  InvoiceItem* empty = line("100", "0", "27%");
  InvoiceItem* second = line("10", "1", "27%");
  InvoiceItem* third = line("20", "1", "27%");
  empty->groupName = "G";
  second->groupName = "G";
  third->groupName = "H";
  document.calculate();
  EXPECT_TRUE(empty->value.noValue);
  EXPECT_TRUE(empty->vatValue.noValue);
  EXPECT_TRUE(empty->grossValue.noValue);
  EXPECT_DEC("30", document.value);
  EXPECT_DEC("38.1", document.grossValue);
  ASSERT_EQ(1, document.vatItems.no());
  EXPECT_DEC("30", document.vatItems[0]->value);
  EXPECT_DEC("8.1", document.vatItems[0]->vatValue);
  EXPECT_EQ("12.7", str(empty->groupGrossText));
  EXPECT_EQ("10", str(empty->groupValueText));
  EXPECT_EQ("12.7", str(second->groupGrossText));
  EXPECT_EQ("25.4", str(third->groupGrossText));
}

// The net of the group is 0.333 + 0.666 = 0.999, shown as 1, and its gross is 1.26873, shown as
// 1.27. A line without a group gets no text.
TEST_F(InvoiceCalculationTest, GroupSubtotalTextsAreRoundedToTwoDecimals) {
  InvoiceItem* a = line("0.333", "1", "27%");
  InvoiceItem* b = line("0.333", "2", "27%");
  InvoiceItem* lone = line("5", "1", "27%");
  a->groupName = "Munka";
  b->groupName = "Munka";
  document.calculate();
  EXPECT_EQ("1", str(a->groupValueText));
  EXPECT_EQ("1.27", str(b->groupGrossText));
  EXPECT_EQ("", str(lone->groupGrossText));
}

// Both lines have the key 27%, but advances get a row of their own. The advance line is added
// first and its row still comes second.
TEST_F(InvoiceCalculationTest, AdvanceLinesAreSummedApartFromTheOthers) {
  line("1000", "1", "27%", InvoiceItem::SOURCE_ADVANCE);
  line("300", "1", "27%", InvoiceItem::SOURCE_DELIVERY);
  document.calculate();
  EXPECT_TRUE(document.hasAdvanceLines);
  EXPECT_TRUE(document.hasNormalLines);
  ASSERT_EQ(2, document.vatItems.no());
  EXPECT_FALSE(document.vatItems[0]->advance);
  EXPECT_DEC("300", document.vatItems[0]->value);
  EXPECT_TRUE(document.vatItems[1]->advance);
  EXPECT_DEC("1000", document.vatItems[1]->value);
  document.clearInvoiceItems(InvoiceItem::SOURCE_ADVANCE);
  document.calculate();
  EXPECT_FALSE(document.hasAdvanceLines);
  EXPECT_EQ(1, document.vatItems.no());
}

// Without lines the totals have no value, yet they compare equal to 0 and are written out as zero.
TEST_F(InvoiceCalculationTest, ADocumentWithoutLinesHasNoValuesAndNoRows) {
  document.calculate();
  EXPECT_TRUE(document.value.noValue);
  EXPECT_TRUE(document.payable.noValue);
  EXPECT_TRUE(document.payable == 0);
  EXPECT_EQ("nulla", str(document.amountInWords));
  EXPECT_EQ(0, document.vatItems.no());
  EXPECT_DEC("0", document.getMNBValue());
}

TEST_F(InvoiceCalculationTest, TheVATOfARowIsTheExactSumOfItsLines) {
  // The quantities run from 0.1 to 0.9 and then from 0.10 to 0.40, which gives VAT amounts with
  // many decimals. Rounding line by line would let the differences add up over forty lines.
  for (int i = 1; i <= 40; i++) line("13.37", ("0." + std::to_string(i)).c_str(), "27%");
  document.calculate();
  FXDecimal sum(0, 0, 4);
  for (FX::FXint i = 0; i < document.items.no(); i++) sum += document.items[i]->vatValue;
  ASSERT_EQ(1, document.vatItems.no());
  EXPECT_TRUE(sum == document.vatItems[0]->vatValue) << str(sum.toString());
  EXPECT_TRUE(document.vatValue == document.vatItems[0]->vatValue);
}

TEST_F(InvoiceCalculationTest, AMissingEmptyOrZeroRateCountsAsOne) {
  document.currencyRates.replace("EUR", dec("390"));
  document.currencyRates.replace("XXX", dec("0"));
  EXPECT_DEC("390", document.getCurrencyRate("EUR"));
  EXPECT_DEC("1", document.getCurrencyRate(""));
  EXPECT_DEC("1", document.getCurrencyRate("USD"));
  EXPECT_DEC("1", document.getCurrencyRate("XXX"));
  // Asking for an unknown currency must not add it to the table, so the two entries remain.
  EXPECT_EQ(2, document.getCurrencyRatesSize());
}

// The advance line uses its own rate, 10 x 385 = 3850, and the other one the rate of the document,
// 20 x 390 = 7800. Together they give 11650, which a single rate for the whole document would not.
// The VAT is 1039.5 + 2106 = 3145.5.
TEST_F(InvoiceCalculationTest, ALineWithItsOwnRateIsConvertedWithIt) {
  document.currency = "EUR";
  document.homeCurrency = "HUF";
  document.currencyRate = dec("390");
  document.currencyRates.replace("EUR", dec("390"));
  document.currencyRates.replace("HUF", dec("1"));
  InvoiceItem* own = line("10", "1", "27%", InvoiceItem::SOURCE_ADVANCE);
  own->setCurrencyRate(dec("385"));
  line("20", "1", "27%");
  document.calculate();
  ASSERT_EQ(2, document.vatItems.no());
  EXPECT_DEC("7800", document.vatItems[0]->homeValue);
  EXPECT_DEC("2106", document.vatItems[0]->homeVATValue);
  EXPECT_DEC("9906", document.vatItems[0]->homeGrossValue);
  EXPECT_DEC("3850", document.vatItems[1]->homeValue);
  EXPECT_DEC("11650", document.getMNBValue());
  EXPECT_DEC("3145.5", document.getMNBVATValue());
  EXPECT_DEC("14795.5", document.getMNBGrossValue());
}

// A price is multiplied by the rate of its own currency and divided by that of the target, so 10
// USD are 10 x 300 / 400 = 7.5 EUR. HUF has no entry here and counts as 1.
TEST_F(InvoiceCalculationTest, PricesAreConvertedThroughTheRatesOfTheirCurrencies) {
  document.currency = "EUR";
  document.baseCurrency = "HUF";
  document.currencyRates.replace("EUR", dec("400"));
  document.currencyRates.replace("USD", dec("300"));
  EXPECT_DEC("4000", document.getPriceInBaseCurrency(dec("10"), "EUR"));
  EXPECT_DEC("0", document.getPriceInBaseCurrency(dec("0"), "EUR"));
  EXPECT_FALSE(document.getPriceInBaseCurrency(dec("0"), "EUR").noValue);
  EXPECT_DEC("7.5", document.getPriceInCurrency(dec("10"), "USD", "EUR"));
  EXPECT_DEC("2.5", document.getPriceInCurrency(dec("1000")));
  // The given rate replaces the one of the source currency, whose name is then not looked up: 10 x
  // 500 / 400 = 12.5. With this method a zero price comes back without value, unlike the real zero
  // above.
  EXPECT_DEC("12.5", document.getPriceInCurrencyWithRate(dec("10"), "nothing", "EUR", dec("500")));
  EXPECT_TRUE(document.getPriceInCurrencyWithRate(dec("0"), "EUR", "HUF", dec("500")).noValue);

  InvoiceItem* item = line("3", "1", "27%");
  item->origPrice = dec("800");
  item->origCurrency = "HUF";
  item->basePrice = dec("9");
  item->basePriceCurrency = "USD";
  EXPECT_DEC("2", item->getOrigPriceInCurrency());
  EXPECT_DEC("1200", item->getPriceInOrigCurrency());
  EXPECT_DEC("6.75", item->getBasePriceInCurrency());
  // The price is given in the currency of the document and stored in the original currency of the
  // line: 2 x 400 = 800.
  item->setXMLItemPrice(dec("2"));
  EXPECT_DEC("800", item->itemPrice);
}

// The key 27% is in the table and the others with a rate are read from their text. A lone "5"
// gives 0 although " 5 " gives 0.05, and text without a number gives 0.
TEST_F(InvoiceCalculationTest, AVATKeyMissingFromTheTableIsReadFromItsText) {
  const struct {
    const char* key;
    const char* rate;
  } cases[] = {{"27%", "0.27"}, {"18%", "0.18"}, {" 5 ", "0.05"}, {"5", "0"}, {"AM", "0"}, {"", "0"}, {"7.5 %", "0.075"}};
  for (const auto& c : cases) EXPECT_DEC(c.rate, document.getVatRate2Name(c.key)) << "[" << c.key << "]";
}

TEST_F(InvoiceCalculationTest, OrderedVATRowsPutAdvancesLastAndRatesAscending) {
  document.addVATItem(new VATItem("27%", dec("0.27"), dec("1"), true, dec("1")));
  document.addVATItem(new VATItem("5%", dec("0.05"), dec("2"), false, dec("2")));
  document.addVATItem(new VATItem("27%", dec("0.27"), dec("3"), false, dec("3")));
  document.addVATItem(new VATItem("AM", FXDecimal(), dec("4"), false, dec("4")));
  document.addVATItem(new VATItem("0%", dec("0"), dec("5"), false, dec("5")));
  // The rows are sorted in place and the list of the document itself is returned, so positions
  // noted before the call no longer hold. AM has no rate and ranks equal to 0%.
  FX::FXArray<VATItem*>& rows = document.getOrderedVATItems();
  EXPECT_EQ(&document.vatItems, &rows);
  std::vector<std::string> order;
  for (FX::FXint i = 0; i < rows.no(); i++) order.push_back(str(rows[i]->name) + (rows[i]->advance ? "+" : ""));
  // Of two rows with an equal rate the later comes first.
  EXPECT_EQ((std::vector<std::string>{"0%", "AM", "5%", "27%", "27%+"}), order);
  EXPECT_FALSE(Korvane::isLessVATItem(nullptr, rows[0]));
}

// Capitals come before small letters, and the accented letter comes last because its UTF-8 bytes
// are above the ASCII range. A name used twice is listed once.
TEST_F(InvoiceCalculationTest, GroupNamesAreSortedByteWise) {
  const char* groups[] = {"b", "", "Á", "a", "b", "B"};
  for (const char* group : groups) line("1", "1", "27%")->groupName = group;
  FX::FXArray<FX::FXString> names = document.getSortedGroupNames();
  std::vector<std::string> sorted;
  for (FX::FXint i = 0; i < names.no(); i++) sorted.push_back(str(names[i]));
  EXPECT_EQ((std::vector<std::string>{"", "B", "a", "b", "Á"}), sorted);
  FX::FXObjectListOf<InvoiceItem>* grouped = document.getSortedGroupNameInvoiceItems();
  ASSERT_EQ(6, grouped->no());
  EXPECT_EQ(document.items[1], (*grouped)[0]);
  EXPECT_EQ(document.items[5], (*grouped)[1]);
  EXPECT_EQ(document.items[3], (*grouped)[2]);
  EXPECT_EQ(document.items[0], (*grouped)[3]);
  EXPECT_EQ(document.items[4], (*grouped)[4]);
  delete grouped;
}

// Only the digits before the decimal point are grouped, and a minus sign does not count as a
// digit: -123456789 gets no space after the sign. Reading back drops the spaces and turns a
// decimal comma into a point.
TEST(InvoiceNumberTextTest, NumbersAreGroupedInThreesAndReadBack) {
  const struct {
    const char* given;
    const char* formatted;
  } cases[] = {{"1234567.891", "1 234 567.891"}, {"-1234.5", "-1 234.5"}, {"1000", "1 000"}, {"999.99", "999.99"},
               {"-0.5", "-0.5"}, {"", ""}, {"123456", "123 456"}, {"123", "123"}, {"-123456789", "-123 456 789"}};
  for (const auto& c : cases) EXPECT_EQ(c.formatted, str(Invoice::formatNumber(c.given))) << c.given;
  EXPECT_EQ("1234.5", str(Invoice::unformatNumber("1 234,5")));
  EXPECT_EQ("1234", str(Invoice::unformatNumber(" 1 234")));
}

// For HUF the payment mode decides, and an empty or unknown one gives type 1. The other currencies
// give type 4, even one that is not stored. The last case has quotes in both names, which must
// reach the query as plain text.
TEST(InvoiceRoundTypeTest, TheRuleOfTheCurrencyAndPaymentModeIsChosen) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneTest::openPreparedDatabase();
  const struct {
    const char* currency;
    const char* payment;
    int type;
  } cases[] = {
    {"HUF", "Készpénz", 2},
    {"HUF", "Átutalás", 1},
    {"HUF", "", 1},
    {"HUF", "nincs ilyen", 1},
    {"EUR", "Készpénz", 4},
    {"USD", "", 4},
    {"O'Brien", "x'y", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + "/" + c.payment);
    Invoice document(0);
    document.currency = c.currency;
    document.payment = c.payment;
    document.setRoundType(db.get());
    EXPECT_EQ(c.type, document.roundType);
    EXPECT_EQ(Invoice::getRounderForRoundType(c.type), document.rounder);
  }
}

}
