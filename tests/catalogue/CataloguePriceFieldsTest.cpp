/*
 * Tests the price calculation without any window. CataloguePriceFields reads amounts, VAT name and
 * currencies through the PriceInputs interface and writes its results back through it; Prices
 * records these writes in order, so a test can check the values and also their sequence. The first
 * tests set VAT and currency rates by hand, while the last one loads them from the test database.
 */
#include "CatalogueDatabase.h"
#include "CataloguePriceFields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Korvane::CataloguePriceFields;
using Korvane::PriceInputs;
using KorvaneTest::text;

namespace {

// The choosers hold positions in this list, with -1 for no currency chosen.
const std::vector<std::string> CURRENCIES = {"HUF", "EUR", "USD", "XXX"};

// The price group of an editor without widgets: amounts as texts, choosers
// as indexes into CURRENCIES. Like the suite editor's inputs, a `committed`
// group runs the net and gross handlers again for every changed write.
class Prices : public PriceInputs {
public:
  CataloguePriceFields& fields;
  bool cost;
  bool committed;
  std::map<Amount, std::string> amounts;
  // All three keys are present from the start because the getters use at(), which throws for a
  // missing key.
  std::map<Chooser, int> choosers{{NET_CURRENCY, -1}, {GROSS_CURRENCY, -1}, {COST_CURRENCY, -1}};
  std::string vat;
  std::vector<std::string> writes;

  Prices(CataloguePriceFields& fields, bool cost, bool committed = false)
      : fields(fields), cost(cost), committed(committed) {}

  bool hasCost() const override { return cost; }
  FX::FXString getAmount(Amount which) const override {
    auto found = amounts.find(which);
    return found == amounts.end() ? FX::FXString() : FX::FXString(found->second.c_str());
  }
  // Every write is recorded, even one that changes nothing. The comparison with the old text comes
  // before the handlers are called, and in a committed group this is what ends the mutual calls
  // between net and gross. A cost write calls no handler.
  void setAmount(Amount which, const FX::FXString& value) override {
    const std::string now = text(value);
    // The position in this array is the value of the Amount, so the order has to match that enum.
    const char* names[] = {"net", "gross", "cost"};
    writes.push_back(std::string(names[which]) + " " + now);
    if (amounts[which] == now) return;
    amounts[which] = now;
    if (!committed) return;
    if (which == NET) fields.onNetChanged(*this);
    if (which == GROSS) fields.onGrossChanged(*this);
  }
  FX::FXString getVATName() const override { return vat.c_str(); }
  bool hasCurrency(Chooser which) const override { return choosers.at(which) >= 0; }
  FX::FXString getCurrency(Chooser which) const override {
    const int at = choosers.at(which);
    return at < 0 ? FX::FXString() : FX::FXString(CURRENCIES[size_t(at)].c_str());
  }
  void followCurrency(Chooser which, Chooser from) override { choosers[which] = choosers[from]; }
  void selectCurrency(Chooser which, const FX::FXString& name) override {
    // A name outside the list leaves the chooser without a currency.
    choosers[which] = -1;
    for (size_t i = 0; i < CURRENCIES.size(); i++)
      if (CURRENCIES[i] == text(name)) choosers[which] = int(i);
  }

  void choose(Chooser which, const char* code) { selectCurrency(which, code); }
  std::string currencies() const {
    return text(getCurrency(NET_CURRENCY)) + "/" + text(getCurrency(GROSS_CURRENCY)) + "/" +
           text(getCurrency(COST_CURRENCY));
  }
};

class CataloguePriceFieldsTest : public ::testing::Test {
protected:
  CataloguePriceFields fields;

  // XXX has the rate 0, which the conversion treats as having no rate at all.
  void SetUp() override {
    fields.vatValues = {{"27%", "27.0"}, {"5%", "5.0"}, {"0%", "0.0"}};
    DecimalDict rates;
    rates.replace("HUF", FXExt::FXDecimal("1.0", 4));
    rates.replace("EUR", FXExt::FXDecimal("293.0", 4));
    rates.replace("USD", FXExt::FXDecimal("224.0", 4));
    rates.replace("XXX", FXExt::FXDecimal("0", 4));
    fields.setCurrencyRates(rates);
  }
};

TEST_F(CataloguePriceFieldsTest, TheGrossPriceFollowsTheNetPriceAndTheNetPriceTheGross) {
  // Results are rounded to two decimals and written without trailing zeros: 10.5 times 1.27 is
  // 13.335 and gives 13.34, and 1.01 divided by 1.27 is about 0.795 and gives 0.8. An unknown or
  // empty VAT name counts as 0%. A decimal comma is accepted, while empty or unreadable text
  // counts as 0.
  struct Case {
    const char* vat;
    bool netTyped;
    const char* typed;
    const char* computed;
  } cases[] = {
    {"27%", true, "100", "127"},     {"27%", true, "10.5", "13.34"}, {"27%", false, "127", "100"},
    {"27%", false, "1.01", "0.8"},   {"0%", true, "12.50", "12.5"},  {"", true, "12.5", "12.5"},
    {"Törölt", true, "8", "8"},      {"27%", true, "", "0"},         {"27%", true, "12,5", "15.88"},
    {"5%", true, "-10", "-10.5"},    {"27%", true, "abc", "0"},
  };
  for (const Case& c : cases) {
    Prices prices(fields, false);
    prices.vat = c.vat;
    prices.amounts[c.netTyped ? PriceInputs::NET : PriceInputs::GROSS] = c.typed;
    if (c.netTyped)
      fields.onNetChanged(prices);
    else
      fields.onGrossChanged(prices);
    EXPECT_EQ(c.computed, prices.amounts[c.netTyped ? PriceInputs::GROSS : PriceInputs::NET]) << c.vat << " " << c.typed;
    // One write means that the typed field itself is left as the user entered it.
    EXPECT_EQ(1u, prices.writes.size()) << c.typed;
  }
}

TEST_F(CataloguePriceFieldsTest, AVATChoiceRecomputesOnlyTheGrossPrice) {
  Prices prices(fields, false);
  prices.amounts = {{PriceInputs::NET, "10.555"}, {PriceInputs::GROSS, "1"}};
  // Each result starts from the unrounded 10.555: times 1.05 it is 11.08275, times 1.27 it is
  // 13.40485. Working from the previous gross price would let rounding errors add up.
  for (const char* vat : {"5%", "27%", ""}) {
    prices.vat = vat;
    fields.onVATChanged(prices);
  }
  EXPECT_EQ((std::vector<std::string>{"gross 11.08", "gross 13.4", "gross 10.56"}), prices.writes);
  EXPECT_EQ("10.555", prices.amounts[PriceInputs::NET]);
  // An unknown name enters the table and counts as 0.
  EXPECT_EQ(1u, fields.vatValues.count(""));
}

TEST_F(CataloguePriceFieldsTest, ACurrencyChoiceConvertsAtTheQuotientOfTheRatesAndBringsTheOtherChoosers) {
  // A choice beside the net or gross price writes that price last; a choice beside the cost writes
  // the cost first. From EUR to HUF the factor is 293, so 10 becomes 2930. From HUF to EUR the
  // factor 1/293 is cut to 0.0034 before it is used, so 10000 gives 34 and not 34.13. Without a
  // rate on either side no amount is written, yet the choosers still move to the new currency.
  struct Case {
    const char* what;
    bool cost;
    PriceInputs::Chooser chosen;
    const char* from;
    const char* to;
    std::vector<std::string> amounts;  // net, gross, cost before
    std::vector<std::string> writes;
    const char* choosers;
  } cases[] = {
    {"product, beside the net price", false, PriceInputs::NET_CURRENCY, "EUR", "HUF", {"10", "12.7", ""},
     {"gross 3721.1", "net 2930"}, "HUF/HUF/"},
    {"product, beside the gross price", false, PriceInputs::GROSS_CURRENCY, "EUR", "HUF", {"10", "12.7", ""},
     {"net 2930", "gross 3721.1"}, "HUF/HUF/"},
    {"the quotient is truncated first", false, PriceInputs::GROSS_CURRENCY, "HUF", "EUR", {"10000", "12700", ""},
     {"net 34", "gross 43.18"}, "EUR/EUR/"},
    {"service, beside the net price", true, PriceInputs::NET_CURRENCY, "EUR", "HUF", {"10", "12.7", "2.5"},
     {"gross 3721.1", "cost 732.5", "net 2930"}, "HUF/HUF/HUF"},
    {"service, beside the gross price", true, PriceInputs::GROSS_CURRENCY, "EUR", "HUF", {"10", "12.7", "2.5"},
     {"net 2930", "cost 732.5", "gross 3721.1"}, "HUF/HUF/HUF"},
    {"service, beside the cost", true, PriceInputs::COST_CURRENCY, "EUR", "HUF", {"10", "12.7", "2.5"},
     {"cost 732.5", "net 2930", "gross 3721.1"}, "HUF/HUF/HUF"},
    {"an empty cost stays empty", true, PriceInputs::NET_CURRENCY, "EUR", "USD", {"10", "12.7", ""},
     {"gross 16.61", "net 13.08"}, "USD/USD/USD"},
    {"into a currency without a rate", true, PriceInputs::NET_CURRENCY, "EUR", "XXX", {"10", "12.7", "1"}, {},
     "XXX/XXX/XXX"},
    {"from a currency without a rate", false, PriceInputs::GROSS_CURRENCY, "XXX", "EUR", {"10", "12.7", ""}, {},
     "EUR/EUR/"},
  };
  for (const Case& c : cases) {
    Prices prices(fields, c.cost);
    prices.vat = "27%";
    prices.amounts = {{PriceInputs::NET, c.amounts[0]}, {PriceInputs::GROSS, c.amounts[1]}, {PriceInputs::COST, c.amounts[2]}};
    // The chooser that still shows the old currency, and the chosen one.
    for (PriceInputs::Chooser chooser : {PriceInputs::NET_CURRENCY, PriceInputs::GROSS_CURRENCY, PriceInputs::COST_CURRENCY})
      if (c.cost || chooser != PriceInputs::COST_CURRENCY) prices.choose(chooser, c.from);
    // The new choice is made before the handler runs, as in a real chooser, so the handler can
    // find the old currency only in a chooser that was not touched.
    prices.choose(c.chosen, c.to);
    fields.onCurrencyChanged(prices, c.chosen);
    EXPECT_EQ(c.writes, prices.writes) << c.what;
    EXPECT_EQ(c.choosers, prices.currencies()) << c.what;
  }
}

TEST_F(CataloguePriceFieldsTest, WithoutACurrentCurrencyNothingIsConverted) {
  // A service stored without a currency: beside the net price every chooser
  // follows, beside the cost only the cost chooser shows the choice.
  Prices besideNet(fields, true);
  // The amounts are filled in so that the empty list of writes proves that nothing was converted,
  // not that there was nothing to convert.
  besideNet.amounts = {{PriceInputs::NET, "10"}, {PriceInputs::GROSS, "12.7"}, {PriceInputs::COST, "3"}};
  besideNet.choose(PriceInputs::NET_CURRENCY, "EUR");
  fields.onCurrencyChanged(besideNet, PriceInputs::NET_CURRENCY);
  EXPECT_TRUE(besideNet.writes.empty());
  EXPECT_EQ("EUR/EUR/EUR", besideNet.currencies());

  Prices besideCost(fields, true);
  besideCost.choose(PriceInputs::COST_CURRENCY, "EUR");
  fields.onCurrencyChanged(besideCost, PriceInputs::COST_CURRENCY);
  EXPECT_TRUE(besideCost.writes.empty());
  EXPECT_EQ("//EUR", besideCost.currencies());
}

// The suite's inputs answer every changed write: the chain stops at the
// first write that leaves a text as it was.
TEST_F(CataloguePriceFieldsTest, CommittedWritesChainUntilATextStaysTheSame) {
  // Typing a gross price of 1.01 gives net 0.8, which gives gross 1.02, which gives net 0.8 again
  // and stops; the typed price has thus become 1.02. In the second case "10.50" is rewritten as
  // "10.5", and as texts are compared this counts as a change and causes one more write. In the
  // third the computed gross price is already there, so the first write ends it.
  struct Case {
    bool netTyped;
    const char* typed;
    const char* other;
    std::vector<std::string> writes;
  } cases[] = {
    {false, "1.01", "5", {"net 0.8", "gross 1.02", "net 0.8"}},
    {true, "10.50", "1", {"gross 13.34", "net 10.5", "gross 13.34"}},
    {true, "100", "127", {"gross 127"}},
  };
  for (const Case& c : cases) {
    Prices prices(fields, true, true);
    prices.vat = "27%";
    prices.amounts[PriceInputs::NET] = c.netTyped ? c.typed : c.other;
    prices.amounts[PriceInputs::GROSS] = c.netTyped ? c.other : c.typed;
    if (c.netTyped)
      fields.onNetChanged(prices);
    else
      fields.onGrossChanged(prices);
    EXPECT_EQ(c.writes, prices.writes) << c.typed;
  }
}

class PriceLoadingTest : public KorvaneTest::CatalogueDatabase {};

TEST_F(PriceLoadingTest, TheStoredNetPriceIsShownRoundedAndTheGrossComputedFromItUnrounded) {
  // A rate of 0 and a null rate are both prepared here, to be treated alike further down.
  run("update t_currency set rate=0 where name='USD'; update t_currency set rate=null where name='GBP';");
  // The stored 10.555 times 1.27 rounds to 13.4, while the rounded 10.56 would give 13.41, so the
  // result shows which one was used. The grossFirst flag only swaps the two writes. A new record
  // starts with zeros and takes the given currency HUF in place of the EUR set beforehand.
  struct Case {
    bool isNew;
    bool grossFirst;
    const char* stored;
    std::vector<std::string> writes;
    const char* choosers;
  } cases[] = {
    {false, false, "10.555", {"net 10.56", "gross 13.4"}, "EUR/EUR/EUR"},
    {false, true, "10.555", {"gross 13.4", "net 10.56"}, "EUR/EUR/EUR"},
    {true, false, "", {"net 0", "gross 0"}, "HUF/HUF/HUF"},
  };
  for (const Case& c : cases) {
    CataloguePriceFields loaded;
    Prices prices(loaded, true);
    prices.vat = "27%";
    // The stored price is placed in the net field first, because load takes it from there and then
    // writes it back rounded.
    prices.amounts[PriceInputs::NET] = c.stored;
    for (PriceInputs::Chooser chooser : {PriceInputs::NET_CURRENCY, PriceInputs::GROSS_CURRENCY, PriceInputs::COST_CURRENCY})
      prices.choose(chooser, "EUR");
    loaded.load(prices, db.get(), c.isNew, "HUF", c.grossFirst);
    EXPECT_EQ(c.writes, prices.writes) << c.stored;
    EXPECT_EQ(c.choosers, prices.currencies());
    EXPECT_EQ("27.0", text(loaded.vatValues["27%"].text()));
    EXPECT_EQ("293", text(loaded.getCurrencyRate("EUR").toString()));
    EXPECT_EQ("1", text(loaded.getCurrencyRate("HUF").toString()));
  }
  CataloguePriceFields loaded;
  loaded.loadCurrencyRates(db.get());
  // A currency that is not in the table behaves like one without a rate: its rate reads as 0 and
  // the price comes back unchanged.
  for (const char* unrated : {"USD", "GBP", "ABC"}) {
    EXPECT_TRUE(loaded.getCurrencyRate(unrated) == 0) << unrated;
    EXPECT_EQ("7", text(loaded.getPriceInCurrency(FXExt::FXDecimal("7", 4), "EUR", unrated).toString())) << unrated;
  }
  // With four decimals 1/293 is cut to 0.0034, the quotient used by the conversion tests above.
  EXPECT_EQ("0.0034", text((FXExt::FXDecimal("1", 4) / loaded.getCurrencyRate("EUR")).toString()));
  EXPECT_EQ("2930", text(loaded.getPriceInCurrency(FXExt::FXDecimal("10", 4), "EUR", "HUF").toString()));
}

}
