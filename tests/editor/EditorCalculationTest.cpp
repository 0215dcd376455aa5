/*
 * Checks the rules behind the editor's figures without opening a window: the exemption class of a
 * document and its lines, when prices may be recalculated, the totals strip, the entered rate and
 * the asking of price providers. Tables of cases run through the functions of EditorCalculation,
 * while one fixture uses a database because the seller's class comes from the stored partner. The
 * last test drives PricingEnumerator by hand: enumerate collects the providers, then reprice asks
 * them and writes the lines.
 */
#include "EditorCalculation.h"
#include "Invoice.h"
#include "InvoiceItemPriceProviderPlugin.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"
#include "PluginContainer.h"
#include "PricingEnumerator.h"

#include <gtest/gtest.h>

#include <map>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using KorvaneTest::dec;
using KorvaneTest::str;
namespace Calc = Korvane::EditorCalculation;

namespace {

const int everyStatus[] = {101, 102, 103, 104, 151, 152, 153, 154, 201, 202, 251, 252, 301, 302,
                           303, 351, 352, 353, 401, 451, 452, 501, 502, 551, 552, 601, 651, 801};

TEST(EditorCalculationTest, EveryStatusDerivesItsExemptionClass) {
  // The new class from (current, base, seller, intra-Community):
  // (0,0,0,no) (4,0,1,no) (4,0,0,no) (0,0,0,yes) (0,2,1,no) (0,4,0,no) (2,1,0,no).
  struct Case { int status; int expected[7]; };
  // Each row lists the results for the seven inputs below, in their order. For 101 the seller's
  // class wins, so (4,0,1,no) gives 1, and class 2 needs an intra-Community supply: (2,1,0,no)
  // falls back to 0. For 102 the base alone decides, so (0,2,1,no) gives 2.
  const Case cases[] = {
    {101, {0, 1, 4, 2, 1, 0, 0}}, {102, {0, 0, 0, 0, 2, 4, 1}}, {103, {0, 1, 0, 0, 0, 4, 0}},
    {104, {0, 1, 4, 0, 1, 0, 0}}, {201, {0, 1, 4, 2, 1, 0, 0}}, {202, {0, 1, 4, 2, 1, 0, 0}},
    {301, {0, 1, 4, 0, 1, 0, 0}}, {302, {0, 1, 4, 0, 1, 0, 0}}, {303, {0, 1, 4, 0, 1, 0, 0}},
    {401, {0, 1, 4, 0, 1, 0, 0}},
  };
  struct Input { int current, base, seller; bool intra; };
  const Input inputs[] = {{0, 0, 0, false}, {4, 0, 1, false}, {4, 0, 0, false}, {0, 0, 0, true},
                          {0, 2, 1, false}, {0, 4, 0, false}, {2, 1, 0, false}};
  for (int status : everyStatus) {
    SCOPED_TRACE(status);
    const Case* row = nullptr;
    for (const Case& c : cases) {
      if (c.status == status) row = &c;
    }
    for (int i = 0; i < 7; i++) {
      const Input& in = inputs[i];
      // Every other status keeps its class.
      const int expected = row ? row->expected[i] : in.current;
      EXPECT_EQ(expected, Calc::novatFor(status, in.current, in.base, in.seller, in.intra)) << i;
    }
  }
}

TEST(EditorCalculationTest, IntraCommunitySupplyNeedsTwoValidNumbersOfTwoCountries) {
  struct Case { const char* seller; const char* sellerCountry; const char* buyer; const char* buyerCountry; bool expected; };
  // Each later row spoils one condition of the first. In the second, the buyer's number carries
  // the seller's prefix in lower case, so the differing country names do not help; in the third
  // the prefixes differ but the country names match.
  const Case cases[] = {
    {"HU11111111", "Magyarország", "DE123456789", "Németország", true},
    {"HU11111111", "Magyarország", "hu11111111", "Németország", false},
    {"HU11111111", "Magyarország", "DE123456789", "Magyarország", false},
    {"HU11111112", "Magyarország", "DE123456789", "Németország", false},
    {"", "Magyarország", "DE123456789", "Németország", false},
    {"HU11111111", "Magyarország", "", "Németország", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seller + std::string(" ") + c.buyer);
    Korvane::Partner seller, buyer;
    seller.eutaxnr = c.seller;
    seller.countryname = c.sellerCountry;
    buyer.eutaxnr = c.buyer;
    buyer.countryname = c.buyerCountry;
    EXPECT_EQ(c.expected, Calc::intraCommunity(seller, buyer));
  }
}

TEST(EditorCalculationTest, EveryStatusRepricesOnlyWhileOpenAndPriced) {
  for (int status : everyStatus) {
    SCOPED_TRACE(status);
    Invoice document(3);
    document.status = Invoice::STATUS_TYPE(status);
    const bool priced = status == 101 || status == 103 || status == 301 || status == 302 || status == 401;
    EXPECT_EQ(priced, Calc::repricing(document));
    // A base of status 352 stops repricing for 101 alone; 103, 301, 302 and 401 are still repriced
    // with it.
    document.baseStatus = 352;
    EXPECT_EQ(priced && status != 101, Calc::repricing(document));
  }
  // The loop leaves isNew at its default, so a document with the flag set is checked separately.
  Invoice issue(3);
  issue.status = Invoice::PRODUCT_ISSUE;
  issue.isNew = true;
  EXPECT_TRUE(Calc::repricing(issue));
}

class ExemptionClassTest : public KorvaneTest::InvoiceDatabaseTest {};

TEST_F(ExemptionClassTest, TheSellersClassWinsAndAChangedPartnerReachesTheLines) {
  companies();
  sql("update t_partner set novat=1 where t_partner_id=1;");
  Invoice document(0);
  document.status = Invoice::OPEN_INVOICE;
  document.init(db);
  document.novat = Invoice::NOVAT_REVERSE_CHARGE;
  InvoiceItem* line = new InvoiceItem(&document);
  line->novat = InvoiceItem::NOVAT_FA;
  document.addInvoiceItem(line);

  // The flag is both input and output: when true it tells setnovat to carry the document's class
  // to the lines, and setnovat clears it afterwards. The first call changes the document only.
  bool changed = false;
  Calc::setnovat(document, db, 0, changed);
  EXPECT_EQ(Invoice::NOVAT_SUBJECTIVE, document.novat);
  EXPECT_EQ(InvoiceItem::NOVAT_FA, line->novat);  // the lines wait for a partner change
  changed = true;
  Calc::setnovat(document, db, 0, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(InvoiceItem::NOVAT_AM, line->novat);

  // A seller not stored yet takes the owner's class on the owner's own documents only.
  document.seller->setId(0);
  // The last argument is the owner's class. With no stored seller it is returned for an outgoing
  // invoice, while an incoming one gets 0.
  EXPECT_EQ(1, Calc::sellerNovat(db, document, 1));
  document.status = Invoice::OPEN_INCOMING;
  EXPECT_EQ(0, Calc::sellerNovat(db, document, 1));

  // A storno already in its base document's class leaves its lines alone.
  document.status = Invoice::OPEN_STORNO;
  document.novat = 0;
  document.baseNovat = 0;
  // The flag is cleared here too, although no line is touched, so the partner change is not left
  // pending for a later call.
  changed = true;
  Calc::setnovat(document, db, 1, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(InvoiceItem::NOVAT_AM, line->novat);
}

TEST(EditorCalculationTest, TheStripShowsTotalsAndWhatIsOutstandingOrOverpaid) {
  struct Case { const char* payable; const char* paid; bool settlements; const char* last; const char* value; bool warning; };
  // The exact difference is rounded, not the two amounts first. Paying 100.005 against 100.004
  // leaves 0.001, which rounds to nothing, so it counts as paid although it is shown as 100.01.
  // Paying 100.01 leaves 0.006, which rounds to an overpayment of 0.01.
  const Case cases[] = {
    {"100.004", "100", true, "Fizetve:", "100", false},
    {"100.004", "99", true, "Hátralék:", "1", true},
    {"100.004", "100.005", true, "Fizetve:", "100.01", false},
    {"100.004", "100.01", true, "Túlfizetés:", "0.01", true},
    {"100.004", "101", true, "Túlfizetés:", "1", true},
    {"1234567.891", "0", true, "Hátralék:", "1 234 567.89", true},
    {"100.004", "0", false, "Fizetendő:", "100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.payable) + " " + c.paid);
    Invoice document(1);
    document.value = dec("1000.5");
    // The third decimal is a 5 on purpose: the strip rounds halves away from zero, giving -1
    // 270.64. The net value beside it shows that trailing zeros are dropped.
    document.grossValue = dec("-1270.635");
    document.payable = dec(c.payable);
    const auto groups = Calc::summaryGroups(document, c.settlements, dec(c.paid));
    // An assertion that stops the test is needed here, because the checks below index the groups
    // and read the last one.
    ASSERT_LE(3u, groups.size());
    EXPECT_EQ("Számlaérték ÁFA nélkül:", str(groups[0].label));
    EXPECT_EQ("1 000.5", str(groups[0].value));
    EXPECT_EQ("Végösszeg:", str(groups[1].label));
    EXPECT_EQ("-1 270.64", str(groups[1].value));
    EXPECT_EQ(c.last, str(groups.back().label));
    EXPECT_EQ(c.value, str(groups.back().value));
    EXPECT_EQ(c.warning, groups.back().warning);
    // Without settlements the strip ends at the amount payable, the third group. With them the
    // paid amount follows as the fourth, and an outstanding or overpaid amount adds a fifth that
    // carries the warning.
    const size_t expected = c.settlements ? (c.warning ? 5 : 4) : 3;
    EXPECT_EQ(expected, groups.size());
  }
}

TEST(EditorCalculationTest, AnEnteredRateKeepsSixSignificantDigits) {
  struct Case { double entered; const char* expected; };
  const Case cases[] = {
    {312.123456, "312.123"}, {0.0, "0"}, {-5.5, "-5.5"}, {1.0 / 3.0, "0.333333"}, {400.0, "400"},
  };
  for (const Case& c : cases) EXPECT_DEC(c.expected, Calc::rateFromEntered(c.entered)) << c.entered;
  // Exponent forms read as whatever digits the decimal keeps, never a crash.
  for (double extreme : {1e300, -1e-300, 1.5e-7, 6.02e23}) Calc::rateFromEntered(extreme);
}

// A price provider of the test: a fixed answer per line, counting its calls.
class FixedPrices : public Korvane::Plugin::InvoiceItemPriceProviderPlugin {
public:
  FixedPrices(std::map<int, const char*> prices) : InvoiceItemPriceProviderPlugin(nullptr), prices(prices) {}
  // Each asked row is recorded before the answer, so a test can also prove that a line was not
  // offered. A row without a price answers 0, which would show up as a changed price.
  FXExt::FXDecimal getItemPriceForRow(const Invoice*, int row) override {
    asked.push_back(row);
    return prices.count(row) ? dec(prices[row]) : dec("0");
  }
  std::map<int, const char*> prices;
  std::vector<int> asked;
};

TEST(EditorCalculationTest, TheLastProviderAskedSetsThePriceOfLinesOpenToRepricing) {
  Invoice document(1);
  document.currency = "EUR";
  for (int i = 0; i < 3; i++) {
    InvoiceItem* line = new InvoiceItem(&document);
    line->setItemPrice(dec("100"));
    line->basePrice = dec("100");
    line->basePriceCurrency = "HUF";
    document.addInvoiceItem(line);
  }
  document.items[1]->priceType = InvoiceItem::PRICE_FIXED;
  document.items[2]->repriceable = false;

  // With no provider collected, reprice reports false and leaves the prices as they were.
  Korvane::PricingEnumerator none(&document);
  EXPECT_FALSE(none.reprice());
  EXPECT_DEC("100", document.items[0]->itemPrice);

  // Both providers know a price for row 0 only. They are built without a container, so they take
  // part only through the enumerate calls below.
  FixedPrices first({{0, "90"}}), second({{0, "80"}});
  Korvane::PricingEnumerator pricing(&document);
  EXPECT_EQ(1, pricing.enumerate(&first));
  EXPECT_EQ(1, pricing.enumerate(&second));
  EXPECT_TRUE(pricing.reprice());
  EXPECT_EQ(std::vector<int>{0}, first.asked);
  EXPECT_EQ(std::vector<int>{0}, second.asked);
  // The second provider was collected last, so its 80 replaces the 90. The base price follows, and
  // its currency changes from HUF to the document's EUR.
  EXPECT_DEC("80", document.items[0]->itemPrice);
  EXPECT_DEC("80", document.items[0]->basePrice);
  EXPECT_EQ("EUR", str(document.items[0]->basePriceCurrency));
  for (int fixed : {1, 2}) {
    EXPECT_DEC("100", document.items[fixed]->itemPrice) << fixed;
    EXPECT_EQ("HUF", str(document.items[fixed]->basePriceCurrency)) << fixed;
  }
}

}
