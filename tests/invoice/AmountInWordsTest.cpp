/*
 * Checks how amounts are written out in Hungarian, from the helpers for single digits and tens,
 * through whole numbers, to the text an invoice document prints. The helpers return an empty text
 * for what they cannot spell, and the document turns a payable of zero into a word of its own.
 */
#include "Invoice.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using FXExt::FXDecimal;
using Korvane::Invoice;
using KorvaneTest::str;

namespace {

TEST(AmountInWordsTest, AmountsAreSpelledInHungarian) {
  const struct {
    const char* amount;
    const char* words;
  } cases[] = {
    {"0", ""},
    {"1", "egy"},
    {"2", "kettő"},
    {"10", "tíz"},
    {"11", "tizenegy"},
    {"20", "húsz"},
    {"22", "huszonkettő"},
    {"35", "harmincöt"},
    {"100", "egyszáz"},
    {"111", "egyszáztizenegy"},
    {"250", "kettőszázötven"},
    {"1000", "egyezer"},
    {"1001", "egyezeregy"},
    {"1999", "egyezerkilencszázkilencvenkilenc"},
    {"2000", "kettőezer"},
    {"2001", "kettőezer-egy"},
    {"12345", "tizenkettőezer-háromszáznegyvenöt"},
    {"123456", "egyszázhuszonháromezer-négyszázötvenhat"},
    {"1000000", "egymillió"},
    {"1001500", "egymillió-egyezerötszáz"},
    {"2500000", "kettőmillió-ötszázezer"},
    {"999999999",
     "kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc"},
    {"1000000000", ""},
    {"-5", "mínusz öt"},
    {"1234.50", "egyezerkettőszázharmincöt"},
    {"0.40", ""},
    {"-1000000000", "mínusz "},
  };
  // Amounts are rounded to whole numbers before spelling, so 1234.50 reads as 1235 and 0.40 as
  // zero, which gives no text. A thousand million is past the range and is empty too, with just
  // the minus word left when it is negative.
  for (const auto& c : cases) {
    EXPECT_EQ(c.words, str(Invoice::number2text(FXDecimal(c.amount, 2)))) << c.amount;
  }
}

TEST(AmountInWordsTest, TheHyphenAfterThousandsLooksAtTheValueBelowTheMillion) {
  // Inside a million, 1500 is spelled without a hyphen, 2500 with one.
  EXPECT_EQ("kettőmillió-egyezerötszáz", str(Invoice::number2text(FXDecimal(2001500, 0, 0))));
  // The part below the million decides, not the whole amount: 1500 is under two thousand and stays
  // joined, 2500 gets the hyphen.
  EXPECT_EQ("egymillió-kettőezer-ötszáz", str(Invoice::number2text(FXDecimal(1002500, 0, 0))));
  EXPECT_EQ("egymillió-egy", str(Invoice::number2text(FXDecimal(1000001, 0, 0))));
}

TEST(AmountInWordsTest, DigitAndTensWordsOutsideTheirRangeAreEmpty) {
  EXPECT_EQ("kilenc", str(Invoice::num2text(FXDecimal(9, 0, 0))));
  EXPECT_EQ("", str(Invoice::num2text(FXDecimal(0, 0, 0))));
  EXPECT_EQ("", str(Invoice::num2text(FXDecimal(10, 0, 0))));
  EXPECT_EQ("", str(Invoice::num2text(FXDecimal(15, -1, 1))));
  // The second argument is the units digit. Ten and twenty take a linking form when units follow,
  // so (1, 0) gives "tíz" but (1, 3) "tizen"; from thirty on the form stays the same.
  EXPECT_EQ("tíz", str(Invoice::decimaltext(1, 0)));
  EXPECT_EQ("tizen", str(Invoice::decimaltext(1, 3)));
  EXPECT_EQ("huszon", str(Invoice::decimaltext(2, 9)));
  EXPECT_EQ("harminc", str(Invoice::decimaltext(3, 1)));
  EXPECT_EQ("", str(Invoice::decimaltext(0, 5)));
  EXPECT_EQ("", str(Invoice::decimaltext(10, 0)));
}

TEST(AmountInWordsTest, TheDocumentWritesThePayableInWords) {
  Invoice document(0);
  document.vatRates.replace("27%", FXDecimal("0.27", 4));
  document.setRoundType(Invoice::ROUND_FIVE);
  Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&document);
  // 1000 times 1.5 is 1500, and 27% tax adds 405.
  line->setItemPrice(FXDecimal("1000", 4));
  line->setQuantity(FXDecimal("1.5", 4));
  line->setVATName("27%");
  document.addInvoiceItem(line);
  document.calculate();
  // 1905 after rounding to fives.
  EXPECT_EQ("egyezerkilencszázöt", str(document.amountInWords));
  // Now the line comes to 1, or 1.27 with tax, which rounds to zero in fives.
  line->setQuantity(FXDecimal("0.001", 4));
  document.calculate();
  EXPECT_EQ("nulla", str(document.amountInWords));
}

}
