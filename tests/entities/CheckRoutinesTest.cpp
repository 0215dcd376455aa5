#include "CheckRoutines.h"

#include <gtest/gtest.h>

#include <functional>

using Korvane::CheckRoutines;

namespace {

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

TEST(CheckRoutines, EveryCheckAnswersItsExamples) {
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
  };
  for (const Case& c : cases) EXPECT_EQ(c.valid, c.answer(c.text)) << c.check << ": \"" << c.text << "\"";
}

TEST(CheckRoutines, TheIBANDigitsAndTheirRemainder) {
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
  for (const auto& c : cases) EXPECT_EQ(c.remainder, CheckRoutines::getMod97(c.digits, 0)) << c.digits;
}

TEST(CheckRoutines, FormatDateTurnsDashesIntoDots) {
  EXPECT_STREQ("2014.03.01", CheckRoutines::formatDate("2014-03-01").text());
  EXPECT_STREQ("2014.03.01", CheckRoutines::formatDate("2014.03.01").text());
}

}
