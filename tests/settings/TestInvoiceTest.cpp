/*
 * Constructs a sample invoice and reads back its header, partners, items and totals. Nothing is
 * called between the constructor and the checks, so construction alone has to fill in the document
 * and calculate it. Amounts pass through decimal() and strings through text(), so both are
 * compared as printed text.
 */
#include "DatabaseTestSupport.h"
#include "Partner.h"
#include "TestInvoice.h"
#include "VATItem.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace KorvaneTest;

namespace {

// Two decimals, however many the sum keeps.
std::string decimal(const FXExt::FXDecimal& value) {
  char shown[64];
  snprintf(shown, sizeof shown, "%.2f", value.toDouble());
  return shown;
}

TEST(TestInvoiceContent, TheSampleDocumentIsCalculatedWithOneVATRow) {
  Korvane::TestInvoice invoice;
  EXPECT_EQ("TESZTSZÁMLA", text(invoice.getPrintName()));
  EXPECT_EQ(0, invoice.getId());
  EXPECT_EQ(Korvane::Invoice::OPEN_INVOICE, invoice.status);
  EXPECT_EQ("Tesztszámla-09876543210", text(invoice.reference));
  EXPECT_EQ("HUF", text(invoice.currency));
  EXPECT_EQ("Átutalás", text(invoice.payment));
  EXPECT_EQ("2010.02.02", text(invoice.created));
  EXPECT_EQ("2010.01.01", text(invoice.compilance));
  EXPECT_EQ("2010.04.04", text(invoice.deadline));
  EXPECT_EQ("Nyomtatás Teszt Eladó", text(invoice.seller->name));
  EXPECT_EQ("Felsőszölnök", text(invoice.buyer->city));
  EXPECT_EQ("C", text(invoice.buyer->building));
  EXPECT_EQ("20", text(invoice.seller->floor));

  // Expected items by position in invoice.items. The VAT of each row is a quarter of its net:
  // 22220.00 gives 5555.00, and 12345670.00 gives 3086417.50.
  struct Line {
    const char* name;
    const char* net;
    const char* vat;
    const char* group;
    const char* unit;
    int sourceLine;
  } lines[] = {
    {"Első teszttermék", "22220.00", "5555.00", "Tételcsoport teszt", "db", 0},
    {"Második teszttermék", "24680.00", "6170.00", "", "db", 3},
    {"Harmadik teszttermék", "27100.00", "6775.00", "Tételcsoport teszt", "db", 1},
    {"Negyedik teszttermék", "12345670.00", "3086417.50", "", "db", 2},
    {"Tesztfordítás", "6000.00", "1500.00", "", "leütés", 1},
  };
  // A wrong count has to end the test here, because the loop below uses the item's position as an
  // index into the five rows of lines.
  ASSERT_EQ(5, invoice.items.no());
  for (FX::FXint i = 0; i < invoice.items.no(); i++) {
    const Korvane::InvoiceItem* item = invoice.items[i];
    EXPECT_EQ(lines[i].name, text(item->name));
    EXPECT_EQ(lines[i].net, decimal(item->value)) << i;
    EXPECT_EQ(lines[i].vat, decimal(item->vatValue)) << i;
    EXPECT_EQ(lines[i].group, text(item->groupName)) << i;
    EXPECT_EQ(lines[i].unit, text(item->measurement)) << i;
    EXPECT_EQ(lines[i].sourceLine, item->invoiceItem) << i;
    EXPECT_EQ(Korvane::InvoiceItem::ITEM_PRODUCT, item->itemType) << i;
    EXPECT_EQ(Korvane::InvoiceItem::SOURCE_ENTERED, item->sourceType) << i;
  }
  EXPECT_EQ("743001", text(invoice.items[4]->vtsz));
  EXPECT_EQ("5240.00", decimal(invoice.items[2]->origPrice));
  // The two lines of the group sum together.
  EXPECT_EQ("49320", text(invoice.items[0]->groupValueText));

  // All five items carry the same rate, so they collapse into a single row whose value equals the
  // net of the whole invoice.
  ASSERT_EQ(1, invoice.vatItems.no());
  EXPECT_EQ("25%", text(invoice.vatItems[0]->name));
  // The nets add up as 22220 + 24680 + 27100 + 12345670 + 6000 = 12425670. A quarter of that is
  // 3106417.50, and the two together make the gross 15532087.50.
  EXPECT_EQ("12425670.00", decimal(invoice.vatItems[0]->value));
  EXPECT_EQ("12425670.00", decimal(invoice.value));
  EXPECT_EQ("3106417.50", decimal(invoice.vatValue));
  EXPECT_EQ("15532087.50", decimal(invoice.grossValue));
  EXPECT_FALSE(invoice.amountInWords.empty());
}

}
