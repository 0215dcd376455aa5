/*
 * Runs the shared patterns for dates, bank account numbers, IBANs, tax numbers and decimals
 * against texts that must and must not fit. The first test is a table whose rows point at the
 * pattern objects, so a new case is one more row. The second test searches inside a longer
 * sentence and uses the offsets that come back to cut out the number.
 */
#include "Expressions.h"

#include <gtest/gtest.h>

namespace {

// FXRex::match is content with a hit anywhere in the text, so this is a whole-text check only
// through the anchors in the patterns themselves. The date with a trailing blank is refused for
// that reason.
bool whole(const FX::FXRex& rex, const char* text) { return rex.match(text); }

TEST(Expressions, AnchoredPatternsAcceptWholeTextsOfTheirForm) {
  // The rows pin the form, not the meaning: 2024.02.30 and 2024.12.39 pass as dates, while month
  // 13 and day 41 fail. Account numbers need 16 or 24 digits, so the one with 20 fails.
  struct Case { const FX::FXRex* rex; const char* name; const char* text; bool accepted; } cases[] = {
    {&Korvane::Expressions::date, "date", "2024.01.31", true},
    {&Korvane::Expressions::date, "date", "2024.02.30", true},
    {&Korvane::Expressions::date, "date", "2024.12.39", true},
    {&Korvane::Expressions::date, "date", "2024.13.01", false},
    {&Korvane::Expressions::date, "date", "2024-01-01", false},
    {&Korvane::Expressions::date, "date", "2024.01.01 ", false},
    {&Korvane::Expressions::date, "date", "2024.01.41", false},
    {&Korvane::Expressions::bankreg, "bankreg", "1234567812345678", true},
    {&Korvane::Expressions::bankreg, "bankreg", "12345678-12345678-12345678", true},
    {&Korvane::Expressions::bankreg, "bankreg", "12345678 12345678", true},
    {&Korvane::Expressions::bankreg, "bankreg", "123456781234567812345678", true},
    {&Korvane::Expressions::bankreg, "bankreg", "12345678123456781234", false},
    {&Korvane::Expressions::bankreg, "bankreg", "12345678--12345678", false},
    {&Korvane::Expressions::ibanreg, "ibanreg", "HU42117730161111101800000000", true},
    {&Korvane::Expressions::ibanreg, "ibanreg", "IBAN: HU42 1177 3016 1111 1018 0000 0000", true},
    {&Korvane::Expressions::ibanreg, "ibanreg", "DE89 3704 0044 0532 0130 00", true},
    {&Korvane::Expressions::ibanreg, "ibanreg", "hu42117730161111101800000000", false},
    {&Korvane::Expressions::ibanreg, "ibanreg", "HU4X1177", false},
    {&Korvane::Expressions::vatreg, "vatreg", "12345678-1-12", true},
    {&Korvane::Expressions::vatreg, "vatreg", "12345678 1 12", true},
    {&Korvane::Expressions::vatreg, "vatreg", "12345678112", false},
    {&Korvane::Expressions::vatreg, "vatreg", "12345678-112", false},
    {&Korvane::Expressions::doublereg, "doublereg", "12", true},
    {&Korvane::Expressions::doublereg, "doublereg", "-1,5", true},
    {&Korvane::Expressions::doublereg, "doublereg", "3.", true},
    {&Korvane::Expressions::doublereg, "doublereg", "", false},
    {&Korvane::Expressions::doublereg, "doublereg", "+5", false},
    {&Korvane::Expressions::doublereg, "doublereg", "1.2.3", false},
  };
  // The name and the quoted text are printed on failure, which also makes a trailing blank or an
  // empty text visible.
  for (const Case& c : cases) EXPECT_EQ(c.accepted, whole(*c.rex, c.text)) << c.name << ": \"" << c.text << "\"";
}

TEST(Expressions, FindsAnAccountNumberInsideAText) {
  FX::FXString text = "OTP Bank 11773016-11111018-00000000 (HUF)";
  FX::FXint begin = 0, end = 0;
  ASSERT_TRUE(Korvane::ex.match(text, &begin, &end, FX::REX_FORWARD, 1));
  // The hit begins at 9, after "OTP Bank ", and ends at 35. FXString::mid takes a length as its
  // second argument, hence the difference, 26.
  EXPECT_STREQ("11773016-11111018-00000000", text.mid(begin, end - begin).text());
  EXPECT_FALSE(Korvane::ex.match("no number here 1234-5678"));
}

}
