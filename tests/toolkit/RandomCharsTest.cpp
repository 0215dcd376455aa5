/*
 * Checks the length and the alphabet of random texts, where zero and negative lengths give an
 * empty one.
 */
#include "RandomChars.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomChars, LettersFromAToXAndEveryOneOfThem) {
  EXPECT_STREQ(FX::getRandomChars(0).text(), "");
  EXPECT_STREQ(FX::getRandomChars(-3).text(), "");
  EXPECT_EQ(FX::getRandomChars(8).length(), 8);
  FX::FXString many = FX::getRandomChars(2400);
  ASSERT_EQ(many.length(), 2400);
  std::set<char> seen;
  for (FX::FXint i = 0; i < many.length(); ++i) {
    ASSERT_TRUE(many[i] >= 'a' && many[i] <= 'x') << many[i];
    seen.insert(many[i]);
  }
  // With 2400 characters each letter is expected about a hundred times, so a missing one points to
  // the range.
  EXPECT_EQ(seen.size(), 24u);
  EXPECT_NE(FX::getRandomChars(16), FX::getRandomChars(16));
}

}
