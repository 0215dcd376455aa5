/*
 * Checks how the rounding rules treat decimal and double values, and how the rounding types are
 * listed from a prepared database. The value tests are tables whose rows hold a rule as a base
 * pointer, so each call goes through virtual dispatch to the rule's own rounding. The rules come
 * from get and are never deleted here, because get returns one shared instance.
 */
#include "DatabaseTestSupport.h"
#include "Round.h"

#include <gtest/gtest.h>

using FXExt::FXDecimal;

namespace {

FXDecimal dec(const char* text) { return FXDecimal(text, 4); }

TEST(Round, DecimalRulesByType) {
  // Halves go away from zero on both sides: 2.345 gives 2.35 and -2.5 gives -3. FiveRound turns at
  // the middle between two multiples of five, so 1237.4 falls to 1235 and 1237.5 rises to 1240.
  struct Case { const Korvane::Round* rule; const char* value; const char* expected; } cases[] = {
    {Korvane::Round::get(), "12.5", "13"},
    {Korvane::Round::get(), "-12.5", "-13"},
    {Korvane::IntRound::get(), "2.49", "2"},
    {Korvane::IntRound::get(), "-2.5", "-3"},
    {Korvane::OneDecimalRound::get(), "1.95", "2"},
    {Korvane::OneDecimalRound::get(), "1.94", "1.9"},
    {Korvane::TwoDecimalRound::get(), "2.345", "2.35"},
    {Korvane::TwoDecimalRound::get(), "-2.345", "-2.35"},
    {Korvane::FiveRound::get(), "2.4", "0"},
    {Korvane::FiveRound::get(), "2.5", "5"},
    {Korvane::FiveRound::get(), "7.5", "10"},
    {Korvane::FiveRound::get(), "0", "0"},
    {Korvane::FiveRound::get(), "1232", "1230"},
    {Korvane::FiveRound::get(), "1233", "1235"},
    {Korvane::FiveRound::get(), "1237.4", "1235"},
    {Korvane::FiveRound::get(), "1237.5", "1240"},
    {Korvane::FiveRound::get(), "1238", "1240"},
    {Korvane::FiveRound::get(), "-1233", "-1235"},
    {Korvane::FiveRound::get(), "-12.4", "-10"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.expected, c.rule->round(dec(c.value)).toString().text()) << c.value;
  }
}

TEST(Round, DoubleRulesByType) {
  // For doubles the base rule returns its input unchanged, although its decimal form rounds 12.5
  // to 13. The 1.005 row matters because the nearest double lies just below 1.005, so plain
  // scaling by 100 would end at 1.00.
  struct Case { const Korvane::Round* rule; double value; double expected; } cases[] = {
    {Korvane::Round::get(), 12.345, 12.345},
    {Korvane::IntRound::get(), 2.5, 3},
    {Korvane::IntRound::get(), -2.5, -3},
    {Korvane::OneDecimalRound::get(), 1.25, 1.3},
    {Korvane::TwoDecimalRound::get(), 1.005, 1.01},
    {Korvane::FiveRound::get(), 1233, 1235},
    {Korvane::FiveRound::get(), 1237.4, 1235},
    {Korvane::FiveRound::get(), 1238, 1240},
    {Korvane::FiveRound::get(), -1233, -1235},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.expected, c.rule->round(c.value)) << c.value;
}

TEST(Round, EachRuleIsOneSharedInstanceCalledThroughItsBase) {
  EXPECT_EQ(Korvane::FiveRound::get(), Korvane::FiveRound::get());
  const Korvane::Round* rule = Korvane::FiveRound::get();
  EXPECT_STREQ("1235", rule->round(dec("1233")).toString().text());
  EXPECT_NE(static_cast<const Korvane::Round*>(Korvane::IntRound::get()), Korvane::Round::get());
}

TEST(Round, ListsTheRoundTypesOfTheDatabase) {
  auto db = KorvaneTest::openPreparedDatabase();
  KorvaneTest::RowCollector rows;
  Korvane::Round::getMap(db.get(), &rows);
  // Stops the test before rows 0 and 1 are indexed if the list is too short.
  ASSERT_LE(4u, rows.rows.size());
  EXPECT_EQ((std::vector<std::string>{"1", "egész számra"}), rows.rows[0]);
  EXPECT_EQ((std::vector<std::string>{"2", "5-ös kerekítés"}), rows.rows[1]);
}

}
