/*
 * Tests a dictionary from text keys to decimals, starting from the three rates that SetUp() puts
 * in anew for each test. Look-up goes by key with find(), walking goes by slot with first(),
 * next(), key() and data(). There can be more slots than entries: size() bounds the slots, no()
 * counts the entries.
 */
#include "DecimalDict.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using FXExt::FXDecimal;

namespace {

FXDecimal dec(const char* value) { return FXDecimal(FX::FXString(value), 4); }

std::string text(const FXDecimal& value) { return value.toString().text(); }

// Every entry of a dictionary, key to printed value, by walking its slots.
std::map<std::string, std::string> entries(const DecimalDict& dict) {
  std::map<std::string, std::string> found;
  // first() and next() skip empty slots and reach size() or beyond when no entry is left, so an
  // empty dictionary never enters the loop.
  for (FX::FXint slot = dict.first(); slot < dict.size(); slot = dict.next(slot))
    found[dict.key(slot)] = text(dict.data(slot));
  return found;
}

class DecimalDictTest : public testing::Test {
protected:
  void SetUp() override {
    rates.insert("HUF", dec("1"));
    rates.insert("EUR", dec("392.5"));
    rates.insert("USD", dec("361.25"));
  }

  DecimalDict rates;
};

TEST_F(DecimalDictTest, MissingKeyGivesZeroWithoutValue) {
  const FXDecimal missing = rates.find("GBP");
  EXPECT_EQ(missing.noValue, 1);
  // The result compares equal to zero as well, so only noValue tells a missing key from a stored
  // zero.
  EXPECT_TRUE(missing == 0LL);

  const FXDecimal found = rates.find("EUR");
  EXPECT_EQ(found.noValue, 0);
  EXPECT_EQ(text(found), "392.5");
}

TEST_F(DecimalDictTest, InsertKeepsAnEntryAndReplaceOverwritesIt) {
  rates.insert("HUF", dec("2"));
  EXPECT_EQ(text(rates.find("HUF")), "1");
  rates.replace("HUF", dec("2"));
  EXPECT_EQ(text(rates.find("HUF")), "2");
  rates.replace("CHF", dec("410"));
  EXPECT_EQ(text(rates.find("CHF")), "410");
  // Three entries from SetUp() plus CHF: replace() adds an absent key, but overwriting HUF added
  // nothing.
  EXPECT_EQ(rates.no(), 4);
}

TEST_F(DecimalDictTest, MarkedEntryIsReplacedOnlyByAMarkedReplace) {
  rates.replace("EUR", dec("400"), true);
  rates.replace("EUR", dec("401"));
  EXPECT_EQ(text(rates.find("EUR")), "400");
  rates.replace("EUR", dec("402"), true);
  EXPECT_EQ(text(rates.find("EUR")), "402");
}

TEST_F(DecimalDictTest, StoresItsOwnCopy) {
  FXDecimal value = dec("5");
  rates.insert("PLN", value);
  value += dec("1");
  EXPECT_EQ(text(rates.find("PLN")), "5");
}

TEST_F(DecimalDictTest, WalkVisitsEveryEntryOnce) {
  const std::map<std::string, std::string> expected = {{"EUR", "392.5"}, {"HUF", "1"}, {"USD", "361.25"}};
  EXPECT_EQ(entries(rates), expected);
  EXPECT_EQ(rates.no(), 3);
  EXPECT_GE(rates.size(), rates.no());
}

TEST_F(DecimalDictTest, EmptyAndOutOfRangeSlotsGiveNoValue) {
  for (FX::FXint slot = 0; slot < rates.size(); ++slot) {
    // A null key marks an empty slot.
    if (!rates.key(slot)) {
      EXPECT_EQ(rates.data(slot).noValue, 1);
    }
  }
  // Slots run from 0 to size() - 1, so this is the first index past the end.
  EXPECT_EQ(rates.data(rates.size()).noValue, 1);
  EXPECT_EQ(rates.key(rates.size() + 5), nullptr);
}

TEST_F(DecimalDictTest, CopiesAreIndependent) {
  DecimalDict copied(rates);
  DecimalDict assigned;
  // Present before the assignment, so that its absence later shows the old contents were
  // discarded, not merged.
  assigned.insert("OLD", dec("7"));
  assigned = rates;

  rates.replace("EUR", dec("1000"));
  // Emptying the source reveals any storage still shared with the two copies.
  rates.clear();

  for (const DecimalDict* dict : {&copied, &assigned}) {
    EXPECT_EQ(dict->no(), 3);
    EXPECT_EQ(text(dict->find("EUR")), "392.5");
    EXPECT_EQ(dict->find("OLD").noValue, 1);
  }
  copied.replace("USD", dec("1"));
  EXPECT_EQ(text(assigned.find("USD")), "361.25");
}

TEST_F(DecimalDictTest, SelfAssignmentKeepsTheEntries) {
  DecimalDict& same = rates;
  // Both sides are the same object; an assignment that cleared its target before copying would
  // lose the entries.
  rates = same;
  EXPECT_EQ(rates.no(), 3);
  EXPECT_EQ(text(rates.find("USD")), "361.25");
}

TEST_F(DecimalDictTest, ClearRemovesEveryEntry) {
  rates.clear();
  EXPECT_EQ(rates.no(), 0);
  EXPECT_EQ(rates.find("HUF").noValue, 1);
  EXPECT_GE(rates.first(), rates.size());
}

}
