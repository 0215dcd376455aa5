/*
 * Runs text checks for bank accounts, IBANs, tax numbers, numbers and dates against tables of
 * examples, and then tests the helpers that turn an IBAN into digits and take its remainder by 97.
 * The checks are called as plain functions without a window or database, so a new example is just
 * one more table line.
 */
#include "CheckRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Korvane::CheckRoutines;

namespace {

// `check` only labels a failure message; `answer` is the function that is called.
struct Case {
  const char* check;
  std::function<bool(const FX::FXString&)> answer;
  const char* text;
  bool valid;
};

const auto giro = CheckRoutines::getGIROcheck;
const auto account = CheckRoutines::checkBankAccount;
const auto iban = CheckRoutines::getIBANcheck;
const auto list = CheckRoutines::checkBA;
const auto tax = CheckRoutines::checkVATNumber;
const auto eu = CheckRoutines::checkEUVATNumber;
const auto number = CheckRoutines::checkDouble;
const auto date = CheckRoutines::checkDate;

// An account number is 16 or 24 digits in blocks of eight, with the separators used throughout or
// not at all. The check digits use the weights 9, 7, 3, 1: 11773016 adds up to 80 and passes as a
// multiple of ten, while 11773017 gives 81 and fails. 11111018 gives 40, and 11111019 fails with
// 41. The first eight digits of a Hungarian tax number follow the same rule: 12345676 gives 150,
// 12345678 gives 152.
TEST(CheckRoutines, EveryCheckAnswersItsExamples) {
  // The whole text has to match, so a valid line after a line break does not help. In a list each
  // entry must be valid, and an empty one between, before or after commas fails it. A date is
  // checked by its shape only: months run from 01 to 12 but days from 00 to 39, so 2014.02.31
  // passes and 2014.02.40 does not. A number may use a comma or a dot but needs a digit before it,
  // and takes a minus but no plus.
  const Case cases[] = {
    {"giro", giro, "11773016-11111018", true},
    {"giro", giro, "1177301611111018", true},
    {"giro", giro, "11773016 11111018", true},
    {"giro", giro, "11773016-11111019", false},
    {"giro", giro, "11773016-11111018-00000000", true},
    {"giro", giro, "117730161111101800000000", true},
    {"giro", giro, "11773016-1111101800000000", false},
    {"giro", giro, "11773017-11111018", false},
    {"giro", giro, "11773016-11111018-00000001", false},
    {"giro", giro, "", false},
    {"giro", giro, "junk\n11773016-11111018", false},
    {"account", account, "11773016-11111018", true},
    {"account", account, "HU42117730161111101800000000", true},
    {"account", account, "HU42 1177 3016 1111 1018 0000 0000", true},
    {"account", account, "IBAN: HU42 1177 3016 1111 1018 0000 0000", true},
    {"account", account, "hu42117730161111101800000000", false},
    {"account", account, "HU43117730161111101800000000", false},
    {"account", account, "", false},
    {"iban", iban, "HU42117730161111101800000000", true},
    {"iban", iban, "HU42 1177 3016 1111 1018 0000 0000", true},
    {"iban", iban, "IBAN: HU42 1177 3016 1111 1018 0000 0000", true},
    {"iban", iban, "DE89 3704 0044 0532 0130 00", true},
    {"iban", iban, "hu42117730161111101800000000", false},
    {"iban", iban, "HU41117730161111101800000000", false},
    {"iban", iban, "HU42\t1177\t3016\t1111\t1018\t0000\t0000", false},
    {"iban", iban, "11773016-11111018", false},
    {"list", list, "11773016-11111018,HU42117730161111101800000000", true},
    {"list", list, "11773016-11111018, 11773016 11111018 ", true},
    {"list", list, "11773016-11111018,11773016-11111019", false},
    {"list", list, "11773016-11111018,,11773016-11111018", false},
    {"list", list, "11773016-11111018,", false},
    {"list", list, ",11773016-11111018", false},
    {"list", list, " 11773016-11111018 ", false},
    {"list", list, "11773016-11111018", true},
    {"tax", tax, "12345676-1-41", true},
    {"tax", tax, "12345676 1 41", true},
    {"tax", tax, "12345678-1-41", false},
    {"tax", tax, "12345676141", false},
    {"tax", tax, "12345676-141", false},
    {"tax", tax, "", false},
    {"eu", eu, "HU12345676", true},
    {"eu", eu, "HU12345678", false},
    {"eu", eu, "ATU12345678", true},
    {"eu", eu, "DE12345678", false},
    {"eu", eu, "DE123456789", true},
    {"eu", eu, "de123456789", false},
    {"eu", eu, "GBGD123", true},
    {"eu", eu, "GB123456789012", true},
    {"eu", eu, "EL123456789", true},
    {"eu", eu, "NL123456789B01", true},
    {"eu", eu, "IE1+12345A", true},
    {"eu", eu, "RO12", true},
    {"eu", eu, "DE 123456789", false},
    {"eu", eu, "", false},
    {"number", number, "-12,5", true},
    {"number", number, "12.", true},
    {"number", number, "007", true},
    {"number", number, "12", true},
    {"number", number, ".5", false},
    {"number", number, "+1", false},
    {"number", number, "1.2.3", false},
    {"number", number, "1 000", false},
    {"number", number, "", false},
    {"date", date, "2014.02.31", true},
    {"date", date, "2014.02.00", true},
    {"date", date, "2014.13.01", false},
    {"date", date, "2014.1.01", false},
    {"date", date, "2014-02-01", false},
    {"date", date, "2014.02.40", false},
    {"date", date, "2014.02.01\n2014.02.01", false},
    {"date", date, "2014.12.39", true},
    {"date", date, "2014.10.01", true},
    {"date", date, "0000.09.01", true},
    {"date", date, "2014.00.01", false},
    {"date", date, "2014.19.01", false},
    {"date", date, "2014.02.01x", false},
    {"date", date, "20a4.02.01", false},
    {"date", date, "2014.02.1a", false},
    {"date", date, "2014/02/01", false},
  };
  // EXPECT lets the loop go on, so one run reports every wrong line with its check and text.
  for (const Case& c : cases) EXPECT_EQ(c.valid, c.answer(c.text)) << c.check << ": \"" << c.text << "\"";
}

// Every country pattern at its bounds: each valid count of its digit run, one
// fewer than the shortest and one more than the longest, and the counts in
// between that it does not allow.
TEST(CheckRoutines, EUVATNumbersHonourTheirLengthBounds) {
  // `valid` has to be in ascending order, because its first and last values are taken as the
  // bounds. Fixed characters such as the "A1" in "FRA1" belong to the prefix or suffix, so only
  // the digit run changes.
  struct Country {
    const char* prefix;
    std::vector<int> valid;
    const char* suffix;
  } countries[] = {
    {"ATU", {8}, ""}, {"BE", {10}, ""}, {"BG", {9}, ""}, {"CY", {8}, "A"}, {"CZ", {8, 9}, ""},
    {"DK", {8}, ""}, {"GB", {9, 12}, ""}, {"GBGD", {3}, ""}, {"GBHA", {3}, ""}, {"EE", {9}, ""},
    {"FI", {8}, ""}, {"FRA1", {9}, ""}, {"EL", {9}, ""}, {"NL", {9}, "B01"}, {"IE1+", {5}, "A"},
    {"PL", {10}, ""}, {"LV", {11}, ""}, {"LT", {9, 12}, ""}, {"LU", {8}, ""}, {"MT", {8}, ""},
    {"DE", {9}, ""}, {"IT", {11}, ""}, {"PT", {9}, ""}, {"RO", {2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
    {"ESA", {7}, "B"}, {"SE", {12}, ""}, {"SK", {9, 10}, ""}, {"SI", {8}, ""},
  };
  for (const Country& country : countries) {
    const int shortest = country.valid.front(), longest = country.valid.back();
    // For CZ with {8, 9} this tries 7, 8, 9 and 10 digits and expects only 8 and 9 to pass; for GB
    // with {9, 12} it also tries 10 and 11 and expects both to fail.
    for (int digits = shortest - 1; digits <= longest + 1; digits++) {
      // The source has 14 digits and the longest run tried is 13, so substr never comes up short.
      const std::string number = country.prefix + std::string("98765432109876").substr(0, size_t(digits)) + country.suffix;
      const bool valid = std::find(country.valid.begin(), country.valid.end(), digits) != country.valid.end();
      EXPECT_EQ(valid, CheckRoutines::checkEUVATNumber(number.c_str())) << number;
    }
  }
  // Hungary is kept out of the table because its last digit is a check digit, so digits cut from a
  // fixed run would fail at the right length too.
  EXPECT_TRUE(CheckRoutines::checkEUVATNumber("HU12345676"));
  EXPECT_FALSE(CheckRoutines::checkEUVATNumber("HU1234567"));
  EXPECT_FALSE(CheckRoutines::checkEUVATNumber("HU123456760"));
}

TEST(CheckRoutines, TheIBANDigitsAndTheirRemainder) {
  // The "IBAN:" label and the blanks are dropped, the first four characters move to the end, and
  // letters become numbers with A as 10: "HU42 1177" becomes 1177, then 17 for H, 30 for U, then
  // 42.
  EXPECT_STREQ("1177173042", CheckRoutines::getNumeric("IBAN: HU42 1177").text());
  EXPECT_STREQ("117730161111101800000000173042", CheckRoutines::getNumeric("HU42117730161111101800000000").text());
  // Long strings are taken in pieces, after a remainder below ten with eight
  // more digits, after a larger one with seven.
  struct { const char* digits; int remainder; } cases[] = {
    {"", 0}, {"96", 96}, {"97", 0}, {"123456789", 39},
    {"117730161111101800000000173042", 1},
    {"98765432109876543210", 62},
    {"00000000112345678", 84},
    {"0000000011234567899999", 83},
    {"12345678901234567890123456789", 44},
  };
  // 123456789 leaves 39, since 97 times 1272750 is 123456750. The rearranged digits of a valid
  // IBAN leave 1. The cases with eight leading zeros have a remainder of 0 after those digits,
  // which leads into the branch for remainders below ten.
  for (const auto& c : cases) EXPECT_EQ(c.remainder, CheckRoutines::getMod97(c.digits, 0)) << c.digits;
}

TEST(CheckRoutines, FormatDateTurnsDashesIntoDots) {
  EXPECT_STREQ("2014.03.01", CheckRoutines::formatDate("2014-03-01").text());
  EXPECT_STREQ("2014.03.01", CheckRoutines::formatDate("2014.03.01").text());
}

}
