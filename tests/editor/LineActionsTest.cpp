/*
 * Checks how invoice lines are repriced and when take-overs are offered, by calling the
 * LineActions functions directly on invoices held in memory. The functions that change a line
 * return whether they acted, and the tests compare that result with the price, base price and
 * price type left on the line. Table-driven tests that need an invoice build a fresh one for each
 * case, so no case sees another's changes. The reset test instead leads one line through several
 * steps, each starting from the state the last one left.
 */
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "LineActions.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using namespace Korvane::LineActions;
using KorvaneTest::dec;
using KorvaneTest::str;

namespace {

// A document in `currency` (HUF 1, EUR 293) with a catalogue line of 1000
// HUF and a freely typed line of 500.
std::unique_ptr<Invoice> document(const char* currency = "HUF") {
  std::unique_ptr<Invoice> made(new Invoice(7));
  made->currency = currency;
  DecimalDict rates;
  rates.replace("HUF", dec("1"));
  rates.replace("EUR", dec("293"));
  made->setCurrencyRates(rates);
  // The tests reach the lines by position, items[0] for this one and items[1] for the typed one,
  // so the two must be added in this order.
  InvoiceItem* product = new InvoiceItem(made.get());
  product->itemType = InvoiceItem::ITEM_PRODUCT;
  product->catalogueId = 1;
  product->origPrice = dec("1000");
  product->origCurrency = "HUF";
  product->setItemPrice(dec("1000"));
  made->addInvoiceItem(product);
  InvoiceItem* typed = new InvoiceItem(made.get());
  // No item type, catalogue id or original price is set here. The line keeps its constructor
  // defaults, and that is what makes applyAllowance refuse it.
  typed->setItemPrice(dec("500"));
  made->addInvoiceItem(typed);
  return made;
}

TEST(LineActions, APercentageAllowanceCountsFromTheCataloguePriceOfCatalogueLines) {
  struct Case {
    double percentage;
    const char* factor;
    const char* price;
  } cases[] = {
    {10, "0.9", "900"},
    {12.345, "0.8766", "876.6"},  // the fraction is truncated to 0.1234
    {0, "1", "1000"},
    {-20, "1.2", "1200"},
    {150, "-0.5", "-500"},
    {100, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentage);
    std::unique_ptr<Invoice> made = document();
    const FXExt::FXDecimal factor = allowanceFactor(c.percentage);
    EXPECT_DEC(c.factor, factor);
    EXPECT_TRUE(applyAllowance(*made, *made->items[0], factor));
    EXPECT_DEC(c.price, made->items[0]->itemPrice);
    EXPECT_DEC(c.price, made->items[0]->basePrice);
    EXPECT_EQ("HUF", str(made->items[0]->basePriceCurrency));
    EXPECT_EQ(InvoiceItem::PRICE_FIXED, made->items[0]->priceType);
    // A freely typed line in the same selection is not touched.
    EXPECT_FALSE(applyAllowance(*made, *made->items[1], factor));
    EXPECT_DEC("500", made->items[1]->itemPrice);
    EXPECT_EQ(InvoiceItem::PRICE_FOLLOWS_CATALOGUE, made->items[1]->priceType);
  }
  // The prompt's extremes give some factor, never a crash.
  for (double extreme : {DBL_MAX, -DBL_MAX, DBL_MIN}) EXPECT_FALSE(allowanceFactor(extreme).toString().empty());
}

TEST(LineActions, ResetAndAllowanceActOnlyOnLinesThatMayBeRepriced) {
  // A provider's discount on a euro invoice: reset goes back to 1000 HUF in euro.
  std::unique_ptr<Invoice> made = document("EUR");
  InvoiceItem& line = *made->items[0];
  line.setItemPrice(dec("2.5"));
  EXPECT_TRUE(resetPrice(*made, line));
  // The expected price is read from the line because 1000 / 293 has no short decimal form.
  // Comparing the texts demands the same digits, not just a close value.
  EXPECT_EQ(str(line.getOrigPriceInCurrency().toString()), str(line.itemPrice.toString()));
  EXPECT_EQ(str(line.itemPrice.toString()), str(line.basePrice.toString()));
  EXPECT_EQ("EUR", str(line.basePriceCurrency));
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, line.priceType);

  // Ticking opens the line to the providers; unticking a provider's price resets and fixes it.
  made = document();
  // The assignment above destroyed the euro invoice, so the reference `line` must not be used from
  // here on.
  InvoiceItem& discounted = *made->items[0];
  EXPECT_TRUE(enableAllowance(*made, discounted, true));
  EXPECT_EQ(InvoiceItem::PRICE_FOLLOWS_CATALOGUE, discounted.priceType);
  discounted.setItemPrice(dec("800"));
  EXPECT_TRUE(enableAllowance(*made, discounted, false));
  EXPECT_DEC("1000", discounted.itemPrice);
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, discounted.priceType);
  // A fixed price stays when the allowance is switched off again.
  discounted.setItemPrice(dec("950"));
  // The price type before the call decides. The line is already fixed, so 950 stays although the
  // catalogue says 1000; the 800 above was dropped because the line still followed the catalogue.
  EXPECT_TRUE(enableAllowance(*made, discounted, false));
  EXPECT_DEC("950", discounted.itemPrice);

  // Without the repricing flag nothing changes.
  discounted.repriceable = false;
  // Put back to following the catalogue so that a wrongly accepted untick would show, as it would
  // reset the price to 1000 and fix the line.
  discounted.priceType = InvoiceItem::PRICE_FOLLOWS_CATALOGUE;
  EXPECT_FALSE(resetPrice(*made, discounted));
  EXPECT_FALSE(enableAllowance(*made, discounted, false));
  EXPECT_DEC("950", discounted.itemPrice);
  EXPECT_EQ(InvoiceItem::PRICE_FOLLOWS_CATALOGUE, discounted.priceType);
}

TEST(LineActions, ThePriceEntriesHideOnIncomingStornoAndAdvanceDocumentsAndOnTypedLines) {
  struct Case {
    int status;
    bool shown;
  } cases[] = {{101, true}, {103, true}, {151, true}, {301, true}, {302, true}, {401, true}, {501, true},
               {801, true}, {201, false}, {202, false}, {251, false}, {102, false}, {104, false}, {154, false},
               {303, false}, {353, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, priceEntriesShown(c.status, InvoiceItem::ITEM_PRODUCT)) << c.status;
    // An item type of -1 means the row holds no line; the status alone then decides.
    EXPECT_EQ(c.shown, priceEntriesShown(c.status, -1)) << c.status << " past the last line";
    EXPECT_FALSE(priceEntriesShown(c.status, InvoiceItem::ITEM_NONE)) << c.status;
  }
}

// Each refused case spoils one condition of an otherwise accepted document. The partner that must
// be stored (an id other than -1) is the seller on incoming documents and the buyer on the others.
// The stored-seller case is the one where the two take-overs differ: deliveries may be taken over
// there, advances not.
TEST(LineActions, TakeOversNeedTheStoredPartnerTheCurrencyAndNoReverseCharge) {
  struct Case {
    const char* what;
    int status;
    int novat;
    int currencyId;
    int buyerId;
    int sellerId;
    bool delivery;
    bool advance;
  } cases[] = {
    {"invoice", 101, 0, 1, 2, 1, true, true},
    {"correction", 103, 0, 1, 2, 1, true, true},
    {"reverse charge", 101, 4, 1, 2, 1, false, false},
    {"no currency", 101, 0, 0, 2, 1, false, false},
    {"new buyer", 101, 0, 1, -1, 1, false, false},
    {"incoming with a stored seller", 201, 0, 1, 1, 2, true, false},
    {"incoming with a new seller", 201, 0, 1, 1, -1, false, false},
    {"storno", 102, 0, 1, 2, 1, false, false},
    {"offer", 301, 0, 1, 2, 1, false, false},
    {"intra-Community", 101, 2, 1, 2, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice made(7);
    made.status = Invoice::STATUS_TYPE(c.status);
    made.novat = c.novat;
    made.currencyId = c.currencyId;
    made.buyer->setId(c.buyerId);
    made.seller->setId(c.sellerId);
    EXPECT_EQ(c.delivery, deliveryTakeOverEnabled(made));
    EXPECT_EQ(c.advance, advanceTakeOverEnabled(made));
  }
  Invoice made(7);
  made.seller->name = "Saját Kft.";
  made.buyer->name = "Vevő Bt.";
  made.currency = "EUR";
  // The delivery text names seller, buyer and currency, the advance text below only buyer and
  // currency.
  EXPECT_EQ("Nem találtam \"úton levő\" szállítólevelet\n   - Saját Kft. szállítóhoz,\n   - Vevő Bt. vevőhöz,\n   - "
            "EUR pénznemben!\n",
            str(noDeliveryText(made)));
  EXPECT_EQ("Nem találtam \"fel nem használt\" előlegszámlát\n   - Vevő Bt. vevőhöz,\n   - EUR pénznemben!\n",
            str(noAdvanceText(made)));
}

TEST(LineActions, ReverseChargeAsksOnInvoicesAndStornosWithTakenOverLines) {
  struct Case {
    int status;
    InvoiceItem::ITEM_SOURCE_TYPE source;
    bool asks;
  } cases[] = {
    {101, InvoiceItem::SOURCE_DELIVERY, true}, {101, InvoiceItem::SOURCE_ADVANCE, true},
    {102, InvoiceItem::SOURCE_DELIVERY, true}, {101, InvoiceItem::SOURCE_ENTERED, false},
    {103, InvoiceItem::SOURCE_DELIVERY, false}, {201, InvoiceItem::SOURCE_DELIVERY, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Invoice> made = document();
    made->status = Invoice::STATUS_TYPE(c.status);
    // Only the second line changes, so the check has to look past the first, whose default source
    // must not trigger the question by itself.
    made->items[1]->sourceType = c.source;
    EXPECT_EQ(c.asks, reverseChargeAsks(*made)) << c.status << "/" << c.source;
  }
}

}
