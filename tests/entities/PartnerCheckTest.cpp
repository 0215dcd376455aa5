/*
 * Drives a partner's validation from one baseline that yields no finding: a test fills it in,
 * applies a small change and compares the messages that come back. Messages are reduced to
 * "code:level" strings, so their order is checked along with their content. One test pins how the
 * prefix and the role argument shape the codes and texts, and the remaining ones put the smaller
 * questions behind the findings to the partner directly. The messages belong to the caller, so the
 * tests that run the check also delete them.
 */
#include "Partner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Korvane::Partner;

namespace {

// A Hungarian customer that passes every check.
void sound(Partner& partner) {
  // The values agree with one another: a four-character zip for HU, a company name without a sole
  // trader word, a single account. A finding after a change can therefore be traced to the rule
  // that the change broke.
  partner.name = "Alfa Kft.";
  partner.zip = "1011";
  partner.city = "Budapest";
  partner.placename = "Fő";
  partner.placetype = "utca";
  partner.countrycode = "HU";
  partner.countryname = "Magyarország";
  partner.taxnr = "12345676-1-41";
  partner.bankaccount = "11773016-11111018";
  // A new partner carries -1 here; 0 states outright that the company is no sole trader.
  partner.entrepreneur = 0;
}

// Keeps the order of the list, so a finding that moves fails a comparison just like one that is
// lost. A level 1 zip finding becomes "P_PARTNER_ZIPCODE:1".
std::vector<std::string> codes(const Korvane::ListOfMessage& messages) {
  std::vector<std::string> found;
  for (FX::FXint i = 0; i < messages.no(); i++) {
    found.push_back(std::string(messages[i]->code.text()) + ":" + std::to_string(messages[i]->level));
  }
  return found;
}

// Deletes the messages but leaves their pointers in the list, so the entries must not be read
// after this call.
void release(Korvane::ListOfMessage& messages) {
  for (FX::FXint i = 0; i < messages.no(); i++) delete messages[i];
}

struct Case {
  const char* what;
  std::function<void(Partner&)> change;
  // Expected "code:level" strings in the order of the check; an empty vector means that the change
  // must raise nothing.
  std::vector<std::string> codes;
};

// The same code can come with two levels: a wrong tax number is level 1 once vendor is 1, but
// level 0 for the baseline, which is no seller.
TEST(PartnerCheck, EachFindingWithItsCodeAndLevel) {
  const Case cases[] = {
    {"a sound partner", [](Partner&) {}, {}},
    {"a Hungarian three-digit zip", [](Partner& p) { p.zip = "101"; }, {"P_PARTNER_ZIPCODE:1"}},
    {"a foreign three-character zip", [](Partner& p) { p.countrycode = "AT"; p.zip = "A-1"; }, {}},
    {"a foreign empty zip", [](Partner& p) { p.countrycode = "AT"; p.zip = ""; }, {"P_PARTNER_ZIPCODE:1"}},
    {"a lot number without place name", [](Partner& p) { p.placetype = "Hrsz"; p.placename = ""; }, {}},
    {"a sole trader's name not recorded", [](Partner& p) { p.name = "Kiss János e.v."; p.entrepreneur = -1; },
     {"P_PARTNER_ENTREPRENEUR:0"}},
    {"capital initials of the words", [](Partner& p) { p.name = "Kiss János Egyéni Vállalkozó"; },
     {"P_PARTNER_ENTREPRENEUR:0"}},
    {"a recorded sole trader", [](Partner& p) { p.name = "Kiss János ev"; p.entrepreneur = 1; }, {}},
    {"a company recorded as sole trader", [](Partner& p) { p.entrepreneur = 1; }, {"P_PARTNER_EPNAME:1"}},
    {"a selling company recorded as sole trader without number",
     [](Partner& p) { p.entrepreneur = 1; p.vendor = 1; }, {"P_PARTNER_EPNAME:1", "P_PARTNER_EPREGNO:1"}},
    {"two accounts, one invalid", [](Partner& p) { p.bankaccount = "11773016-11111018,11773016-11111019"; },
     {"P_PARTNER_BANKACCOUNT:0", "P_PARTNER_MULTIPLEBANKACCOUNT:1"}},
    {"two valid accounts", [](Partner& p) { p.bankaccount = "11773016-11111018,11773016-11111018"; },
     {"P_PARTNER_MULTIPLEBANKACCOUNT:1"}},
    {"an invalid listed account",
     [](Partner& p) { p.bankAccounts->append(new Korvane::BankAccount(0, 0, "123", "", 0, "")); },
     {"P_PARTNER_LISTBANK:0"}},
    {"an invalid account marked for deletion",
     [](Partner& p) {
       // The negative id marks the account for deletion. Its number "123" is the one that raises
       // P_PARTNER_LISTBANK with id 0, so the empty expectation shows that marked accounts are
       // passed over.
       p.bankAccounts->append(new Korvane::BankAccount(-4, 0, "123", "", 0, ""));
       p.bankAccounts->append(new Korvane::BankAccount(5, 0, "11773016-11111018", "", 0, ""));
     },
     {}},
    {"a seller's wrong tax number", [](Partner& p) { p.vendor = 1; p.taxnr = "12345678-1-41"; },
     {"P_PARTNER_TAXNUMBER:1"}},
    {"a customer's wrong tax number", [](Partner& p) { p.taxnr = "12345678-1-41"; }, {"P_PARTNER_TAXNUMBER:0"}},
    {"a foreigner with an EU number only", [](Partner& p) { p.countrycode = "AT"; p.taxnr = ""; p.eutaxnr = "ATU12345678"; },
     {}},
    {"a Greek EL number", [](Partner& p) { p.countrycode = "GR"; p.eutaxnr = "EL123456789"; }, {}},
    {"a Greek number in Cyprus", [](Partner& p) { p.countrycode = "cy"; p.eutaxnr = "EL123456789"; },
     {"P_PARTNER_COUNTRYEUTAXNR:0"}},
    {"a seller's wrong EU number", [](Partner& p) { p.vendor = 1; p.eutaxnr = "HU12345678"; },
     {"P_PARTNER_EUTAXNUMBER:1"}},
    {"a customer's wrong EU number", [](Partner& p) { p.eutaxnr = "DE1"; }, {"P_PARTNER_EUTAXNUMBER:0"}},
  };
  for (const Case& c : cases) {
    // A fresh partner per row keeps one row's change from leaking into the next.
    Partner partner;
    sound(partner);
    c.change(partner);
    // Role -1 gives the neutral PARTNER codes, with the given prefix in front.
    Korvane::ListOfMessage messages = partner.checkPartner("P_", -1);
    EXPECT_EQ(c.codes, codes(messages)) << c.what;
    release(messages);
  }
  // A partner with nothing filled in shows the order of the findings. Name, zip, city and place
  // name are level 1, bank account and tax number level 0; without a country code the tax finding
  // is the foreign one.
  Partner empty;
  Korvane::ListOfMessage messages = empty.checkPartner("P_", -1);
  std::vector<std::string> expected = {"P_PARTNER_NAME:1", "P_PARTNER_ZIPCODE:1", "P_PARTNER_CITY:1",
                                       "P_PARTNER_PLACENAME:1", "P_PARTNER_BANKACCOUNT:0", "P_PARTNER_FOREIGNTAXNUMBER:0"};
  EXPECT_EQ(expected, codes(messages));
  release(messages);
}

TEST(PartnerCheck, TheRoleNamesTheCodeAndTheMessagesCarryTheirTexts) {
  Partner partner;
  sound(partner);
  partner.name = "Béta Bt.";
  partner.city = "";
  // Greek EU tax numbers start with EL although the country code is GR, so EL with a seat in CY
  // raises the country finding. Together with the empty city this gives two messages.
  partner.countrycode = "CY";
  partner.countryname = "Ciprus";
  partner.eutaxnr = "EL123456789";
  // Role 0 puts TO into the code and 1 puts FROM; 7 stands for a value outside these two and falls
  // back to PARTNER.
  struct { int role; const char* code; } roles[] = {{0, "K_TO_CITY"}, {1, "K_FROM_CITY"}, {7, "K_PARTNER_CITY"}};
  for (const auto& r : roles) {
    Korvane::ListOfMessage messages = partner.checkPartner("K_", r.role);
    // Has to stop the test on failure, because entries 0 and 1 are read below.
    ASSERT_EQ(2, messages.no());
    EXPECT_STREQ(r.code, messages[0]->code.text());
    EXPECT_STREQ("A Partner Címe hiányos! (város)", messages[0]->text.text());
    EXPECT_STREQ("Partner: Város\nBéta Bt.", messages[0]->location.text());
    EXPECT_STREQ("Partner:  Közösségi adószám (EL123456789 - Ciprus)\nBéta Bt.", messages[1]->location.text());
    EXPECT_EQ(2, messages.count);
    release(messages);
  }
  // Clears both earlier findings and brings in a new one: the name now ends in "e.v." while
  // entrepreneur is still 0.
  partner.city = "Pécs";
  partner.eutaxnr = "";
  partner.name = "Nagy Péter e.v.";
  Korvane::ListOfMessage messages = partner.checkPartner("", -1);
  ASSERT_EQ(1, messages.no());
  EXPECT_STREQ("\"Nagy Péter e.v.\" a neve alapján egyéni vállalkozó,\nde a rendszerben ez még nem került rögzítésre!",
               messages[0]->text.text());
  release(messages);
}

TEST(PartnerCheck, SoleTraderNamesAndPlaceNames) {
  // Case is ignored, accented letters included. The short form counts as a word of its own, so
  // "Kevés" does not match although it contains "ev", and "e.v" without its closing dot does not
  // match either.
  struct { const char* name; bool soleTrader; } names[] = {
    {"Kiss Kisadózó", true}, {"KISVÁLLALKOZÓ Kft", true}, {"x egyéni vállalkozó y", true}, {"Kiss ev", true},
    {"Kiss EV.", true}, {"Kiss e.v.", true}, {"Kiss e.v", false}, {"Kevés", false}, {"", false},
  };
  // Asks a new partner each time, so an answer that survives between two calls cannot come from
  // the object itself.
  auto ask = [](const char* name, bool soleTrader) {
    Partner partner;
    partner.name = name;
    EXPECT_EQ(soleTrader, partner.checkentrepreneurname()) << name;
  };
  // Runs through the names forwards and then backwards; a remembered answer must still belong to
  // its own name the second time.
  for (const auto& n : names) ask(n.name, n.soleTrader);
  // Asked again, the recent ones last asked first.
  for (auto n = std::rbegin(names); n != std::rend(names); ++n) ask(n->name, n->soleTrader);
  // The whole text has to equal "hrsz" apart from case. A trailing dot, a lost letter or an extra
  // one makes it an ordinary place type that needs a name.
  for (const char* lot : {"hrsz", "HRSZ", "hRsZ"}) EXPECT_FALSE(Partner::needplacename(lot)) << lot;
  for (const char* street : {"utca", "", "hrsz.", "hrs", "hrszé", "ÁRSZ"}) EXPECT_TRUE(Partner::needplacename(street)) << street;
}

// The findings that the partner's own check and the document's check of a
// copy share.
TEST(PartnerCheck, TheSharedFindingsOfBothChecks) {
  const struct {
    const char* what;
    std::function<void(Partner&)> change;
    // Tells the two directions apart: the name speaks of a sole trader and the flag does not, or
    // the other way round.
    Partner::SoleTraderMismatch soleTrader;
    // For HU in either case three characters are too few; for other codes, "HUN" among them, just
    // an empty zip is incomplete.
    bool zipIncomplete;
    bool placenameMissing;
    // Stays false for an invalid number such as "DE12", whose prefix is not compared with the
    // seat.
    bool otherCountry;
  } cases[] = {
    {"sound", [](Partner&) {}, Partner::SOLE_TRADER_AGREES, false, false, false},
    {"sole trader by name", [](Partner& p) { p.name = "Kiss Béla ev."; }, Partner::NAME_OF_SOLE_TRADER, false, false, false},
    {"sole trader by flag", [](Partner& p) { p.entrepreneur = 1; }, Partner::FLAG_OF_SOLE_TRADER, false, false, false},
    {"short domestic postcode", [](Partner& p) { p.zip = "101"; }, Partner::SOLE_TRADER_AGREES, true, false, false},
    {"short foreign postcode", [](Partner& p) { p.zip = "101"; p.countrycode = "at"; }, Partner::SOLE_TRADER_AGREES, false, false, false},
    {"short postcode of a seat coded in mixed case", [](Partner& p) { p.zip = "101"; p.countrycode = "hU"; }, Partner::SOLE_TRADER_AGREES, true, false, false},
    {"short postcode of a seat coded HUN", [](Partner& p) { p.zip = "101"; p.countrycode = "HUN"; }, Partner::SOLE_TRADER_AGREES, false, false, false},
    {"no foreign postcode", [](Partner& p) { p.zip = ""; p.countrycode = "AT"; }, Partner::SOLE_TRADER_AGREES, true, false, false},
    {"no place name", [](Partner& p) { p.placename = ""; }, Partner::SOLE_TRADER_AGREES, false, true, false},
    {"lot number needs none", [](Partner& p) { p.placename = ""; p.placetype = "HRSZ"; }, Partner::SOLE_TRADER_AGREES, false, false, false},
    {"German number of a Hungarian seat", [](Partner& p) { p.eutaxnr = "DE123456789"; }, Partner::SOLE_TRADER_AGREES, false, false, true},
    {"Greek number of a Greek seat", [](Partner& p) { p.eutaxnr = "EL123456789"; p.countrycode = "gr"; }, Partner::SOLE_TRADER_AGREES, false, false, false},
    {"invalid number", [](Partner& p) { p.eutaxnr = "DE12"; }, Partner::SOLE_TRADER_AGREES, false, false, false},
  };
  for (const auto& c : cases) {
    Partner partner;
    sound(partner);
    c.change(partner);
    // The four questions are asked for every row, so a change that spills over into a neighbouring
    // finding fails too.
    EXPECT_EQ(c.soleTrader, partner.soleTraderMismatch()) << c.what;
    EXPECT_EQ(c.zipIncomplete, partner.zipIncomplete()) << c.what;
    EXPECT_EQ(c.placenameMissing, partner.placenameMissing()) << c.what;
    EXPECT_EQ(c.otherCountry, partner.euTaxNumberOfOtherCountry()) << c.what;
  }
}

}
