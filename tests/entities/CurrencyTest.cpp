/*
 * Tests the currency table and the map that holds its rates by code. The map is filled by hand or
 * loaded from the catalogue database, converts amounts, writes its rates back by code and fills a
 * combo box; the static functions work on the table directly. Several expected numbers rest on the
 * rows the catalogue brings, such as EUR with id 2 and rate 293.
 */
#include "CatalogueDatabase.h"

#include "Currency.h"
#include "PairLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Korvane::Currency;
using Korvane::CurrencyMap;
using KorvaneTest::text;

namespace {

class CurrencyTest : public KorvaneTest::CatalogueDatabase {};

std::map<std::string, double> ratesOf(const CurrencyMap& map) {
  std::map<std::string, double> found;
  // Filled slots need not be adjacent, so next() gives the following one and size() marks the end.
  // The std::map puts the codes in a fixed order for comparing.
  for (FX::FXint pos = map.first(); pos < map.size(); pos = map.next(pos)) found[map.key(pos)] = map.data(pos)->rate;
  return found;
}

TEST_F(CurrencyTest, AMapLoadsEveryCurrencyAndKeepsCodesItHolds) {
  CurrencyMap map;
  // Set before the load, so EUR keeps its rate of 400 and its id 0 instead of taking the stored
  // 293 and 2.
  map.set(0, "EUR", 400.0);
  map.load(db.get());
  EXPECT_EQ((std::map<std::string, double>{{"HUF", 1.0}, {"EUR", 400.0}, {"USD", 224.0}, {"CZK", 10.0},
                                           {"GBP", 333.0}, {"JPY", 2.26}}),
            ratesOf(map));
  EXPECT_EQ(3, map.getCurrency("USD")->id);
  EXPECT_EQ(0, map.getCurrency("EUR")->id);
  // The map tells upper from lower case, unlike getCurrencyId, which finds "eur".
  EXPECT_EQ(nullptr, map.getCurrency("eur"));
  EXPECT_DOUBLE_EQ(7.5, map.get("XXX", 7.5));
  // Setting a code the map already holds changes the rate but not the id: USD stays 3, not 9.
  map.set(9, "USD", 230.0);
  EXPECT_EQ(3, map.getCurrency("USD")->id);
  EXPECT_DOUBLE_EQ(230.0, map.get("USD", 0));
}

TEST_F(CurrencyTest, ConversionsCountAZeroRateAsOne) {
  CurrencyMap map;
  map.set(1, "HUF", 1.0);
  map.set(2, "EUR", 293.0);
  map.set(3, "ZZZ", 0.0);
  // The amount is multiplied by the second rate and divided by the first: 10 with HUF at 1 and EUR
  // at 293 gives 2930. An unknown code gives 0, and the zero rate of ZZZ divides as 1.
  struct { double amount; const char* a; const char* b; double expected; } cases[] = {
    {10, "HUF", "EUR", 2930}, {2930, "EUR", "HUF", 10}, {10, "HUF", "XXX", 0}, {10, "XXX", "HUF", 0},
    {10, "ZZZ", "EUR", 2930},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.expected, map.convert(c.amount, c.a, c.b)) << c.a << "/" << c.b;
  EXPECT_DOUBLE_EQ(50.0, Currency::convert(10, 2.0, 10.0));
  EXPECT_DOUBLE_EQ(100.0, Currency::convert(10, 0.0, 10.0));
  EXPECT_DOUBLE_EQ(2930.0, Currency::convert(db.get(), 10, "HUF", "EUR"));
  EXPECT_DOUBLE_EQ(10.0, Currency::convert(db.get(), 2930, "EUR", "HUF"));
}

TEST_F(CurrencyTest, SavingWritesRatesWithSixSignificantDigitsByCode) {
  CurrencyMap map;
  map.set(0, "EUR", 389.1234);
  // The table has no ABC, and saving only updates codes it finds, so no row is added.
  map.set(0, "ABC", 5.0);
  map.save(db.get(), "2014-03-01");
  EXPECT_EQ("389.123", value("select rate from t_currency where name='EUR'"));
  EXPECT_EQ("0", value("select count(*) from t_currency where name='ABC'"));
}

TEST_F(CurrencyTest, TheTableOperations) {
  EXPECT_EQ(2, Currency::getCurrencyId(db.get(), "eur"));
  EXPECT_EQ(-1, Currency::getCurrencyId(db.get(), "XXX"));
  Currency::insertCurrency(db.get(), 20, "CHF", 312.34567);
  // A decimal comma is accepted. Inserting rounds 70,123456 to 70.1235, while the update below
  // keeps all the digits of 71.123456.
  Currency::insertCurrency(db.get(), std::map<FX::FXString, FX::FXString>{{"name", "PLN"}, {"rate", "70,123456"}});
  EXPECT_EQ("20|312.346", value("select t_currency_id||'|'||rate from t_currency where name='CHF'"));
  EXPECT_EQ("70.1235", value("select rate from t_currency where name='PLN'"));
  int pln = Currency::getCurrencyId(db.get(), "PLN");
  // The id follows the highest one in the table, which is the 20 just given to CHF.
  EXPECT_EQ(21, pln);
  Currency::updateCurrency(db.get(), pln, {{"name", "PLN"}, {"rate", "71,123456"}});
  EXPECT_EQ("71.123456", value("select rate from t_currency where name='PLN'"));
  Currency::deleteCurrency(db.get(), pln);
  EXPECT_EQ(-1, Currency::getCurrencyId(db.get(), "PLN"));
  // Column 3 is past the last one and gives an empty name.
  EXPECT_EQ("t_currency_id|name|rate|", text(Currency::getColName(0) + "|" + Currency::getColName(1) + "|" +
                                              Currency::getColName(2) + "|" + Currency::getColName(3)));

  KorvaneTest::RowCollector one;
  Currency::loadCurrency(db.get(), &one, 2);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"2", "EUR", "293.0"}}), one.rows);
  Korvane::PairLoader pairs;
  Currency::viewCurrencypairs(db.get(), &pairs);
  // The six catalogue currencies and CHF; PLN has been deleted again.
  ASSERT_EQ(7u, pairs.pairs->size());
  EXPECT_EQ(20, *pairs.pairs->at(6).first);
  EXPECT_EQ("CHF", pairs.pairs->at(6).second);
}

TEST_F(CurrencyTest, FillingAComboKeepsTheChosenIndexOrChoosesHUF) {
  FX::FXMainWindow* window = new FX::FXMainWindow(&app, "currencies");
  FX::FXComboBox* combo = new FX::FXComboBox(window, 5);
  CurrencyMap map;
  map.load(db.get());
  map.fillComboBox(combo);
  ASSERT_EQ(6, combo->getNumItems());
  EXPECT_EQ("HUF", text(combo->getItemText(combo->getCurrentItem())));
  combo->setCurrentItem(2);
  map.fillComboBox(combo);
  EXPECT_EQ(2, combo->getCurrentItem());

  CurrencyMap small;
  // The chosen index 2 does not exist in a map of one and there is no HUF to fall back on, so the
  // first entry is taken.
  small.set(0, "EUR", 300);
  small.fillComboBox(combo);
  EXPECT_EQ(0, combo->getCurrentItem());
  CurrencyMap none;
  none.fillComboBox(combo);
  EXPECT_EQ(0, combo->getNumItems());
  delete window;
}

}
