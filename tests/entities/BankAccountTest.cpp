/*
 * Checks how a partner's bank accounts pass between the list in memory, the t_bankaccount table
 * and the older single text in t_partner. The id of an account steers saving: 0 inserts, a
 * positive id updates the columns flagged as changed, and a negative one deletes. Loading a
 * partner that has only the text splits it into accounts, which the next save moves to the table.
 * The remaining tests need no stored rows and cover parsing, lookup, comparison and number
 * formatting.
 */
#include "CatalogueDatabase.h"

#include "Partner.h"

#include <gtest/gtest.h>

using Korvane::BankAccount;
using Korvane::Partner;
using KorvaneTest::text;

namespace {

class BankAccountTest : public KorvaneTest::CatalogueDatabase {
protected:
  // Dumps the table in id order, each cell followed by "|" and each row by a line break. A missing
  // currency is written as NULL to tell it apart from a stored 0.
  std::string accounts() {
    std::string all;
    for (const auto& row : rows("select t_bankaccount_id, t_partner_1, bankaccount, info, ifnull(t_currency_1, 'NULL'), "
                                "memo from t_bankaccount order by t_bankaccount_id")) {
      for (const std::string& cell : row) all += cell + "|";
      all += "\n";
    }
    return all;
  }

  // The partner id is left at 0, so saving has to fill in the real one. Currency 0 means none and
  // is inserted as NULL.
  static BankAccount* account(int id, const char* number, const char* info = "", int currency = 0,
                              const char* memo = "") {
    return new BankAccount(id, 0, number, info, currency, memo);
  }
};

// The first save writes the new ids 1 and 2 back into the accounts. That is what keeps the second
// save from inserting them again.
TEST_F(BankAccountTest, ASecondSaveOfTheSamePartnerDoesNotInsertItsAccountsAgain) {
  Partner partner;
  partner.name = "P";
  partner.bankAccounts->append(account(0, "11773016-11111018", "OTP", 2, "main"));
  partner.bankAccounts->append(account(0, "HU42117730161111101800000000"));
  partner.save(db.get());
  partner.save(db.get());
  std::string id = std::to_string(partner.getId());
  EXPECT_EQ("1|" + id + "|11773016-11111018|OTP|2|main|\n2|" + id + "|HU42117730161111101800000000||NULL||\n",
            accounts());
  EXPECT_EQ(1, partner.bankAccounts->at(0)->t_bankaccount_id);
  EXPECT_EQ(2, partner.bankAccounts->at(1)->t_bankaccount_id);

  partner.bankAccounts->at(1)->info = "second";
  // Without this flag the new text would stay in memory only, as the next test shows with an
  // unflagged number.
  partner.bankAccounts->at(1)->infoChanged = true;
  partner.save(db.get());
  EXPECT_EQ("second", value("select info from t_bankaccount where t_bankaccount_id=2"));
  EXPECT_EQ("2", value("select count(*) from t_bankaccount"));
}

TEST_F(BankAccountTest, SavingInsertsUpdatesOnlyChangedColumnsAndThenDeletes) {
  run("insert into t_bankaccount (t_bankaccount_id, t_partner_1, bankaccount, info, t_currency_1, memo) values"
      " (10, 5, '11111111-22222222', 'old info', NULL, 'old memo'),"
      " (11, 5, '33333333-44444444', 'keep', 1, 'keep'),"
      " (12, 5, '55555555-66666666', '', NULL, '');");
  Partner partner(5);
  partner.load(db.get());
  ASSERT_EQ(3, partner.bankAccounts->no());
  EXPECT_EQ(0, partner.bankAccounts->at(0)->t_currency_1);
  BankAccount* changed = partner.bankAccounts->at(0);
  changed->bankaccount = "changed but not flagged";
  changed->memo = "new memo";
  changed->memoChanged = true;
  // The currency is 0 and flagged, so the update writes 0 and the dump shows 0 where an insert
  // would give NULL.
  changed->currencyChanged = true;
  // The old object is deleted by hand before its slot is overwritten, since the pointer would be
  // lost afterwards. The id -12 then asks for row 12 to be removed.
  delete partner.bankAccounts->at(2);
  partner.bankAccounts->replace(2, new BankAccount(-12));
  partner.bankAccounts->append(account(0, "77777777-88888888"));
  partner.saveBankAccount(db.get());
  // Row 12 is gone, yet the new account has 13 and not 12, which fits inserting before deleting.
  EXPECT_EQ("10|5|11111111-22222222|old info|0|new memo|\n"
            "11|5|33333333-44444444|keep|1|keep|\n"
            "13|5|77777777-88888888||NULL||\n",
            accounts());
}

// The text before a number becomes its memo and the text after it its info. Saving cuts the
// partner's own text down to the first number, and loading again must still give 2 accounts, not
// split that text into a third.
TEST_F(BankAccountTest, AnAccountTextMovesToTheTableOnTheFirstLoadAndSave) {
  run("insert into t_partner (t_partner_id, name, bankaccount) values"
      " (7, 'Old', 'OTP: 11773016-11111018, 11773016 11111018 00000000 forint számla');");
  Partner partner(7);
  partner.load(db.get());
  ASSERT_EQ(2, partner.bankAccounts->no());
  EXPECT_EQ("11773016-11111018", text(partner.bankaccount));
  partner.save(db.get());
  EXPECT_EQ("1|7|11773016-11111018||NULL|OTP|\n2|7|11773016 11111018 00000000|forint számla|NULL||\n", accounts());
  EXPECT_EQ("11773016-11111018", value("select bankaccount from t_partner where t_partner_id=7"));

  Partner again(7);
  again.load(db.get());
  EXPECT_EQ(2, again.bankAccounts->no());
  EXPECT_EQ(1, again.bankAccounts->at(0)->t_bankaccount_id);
}

// Commas separate the accounts, and parts with nothing in them give none. The colon or dash next
// to a number is dropped, but spaces around a dash stay, so "K&H - " leaves the memo "K&H ".
TEST_F(BankAccountTest, TheAccountTextForm) {
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> accounts;  // memo, number, info
  } cases[] = {
    {"Fő számla: 11773016-11111018, 11773016 11111018 00000000 devizás",
     {{"Fő számla", "11773016-11111018", ""}, {"", "11773016 11111018 00000000", "devizás"}}},
    {"K&H - 10400000-00000000 -  EUR", {{"K&H ", "10400000-00000000", "  EUR"}}},
    {"HU42 1177 3016 1111 1018 0000 0000", {{"", "HU42 1177 3016 1111 1018 0000 0000", ""}}},
    {"1177301611111018", {{"", "1177301611111018", ""}}},
    {"", {}},
    {" , ,", {}},
  };
  for (const Case& c : cases) {
    FX::FXObjectListOf<BankAccount> list;
    Partner::convertBankAccount(c.text, 3, &list);
    std::vector<std::vector<std::string>> found;
    for (FX::FXint i = 0; i < list.no(); i++) {
      found.push_back({text(list[i]->memo), text(list[i]->bankaccount), text(list[i]->info)});
      // Id 0 marks the parsed accounts as new, so a later save would insert them; the partner id
      // is the 3 passed in.
      EXPECT_EQ(0, list[i]->t_bankaccount_id);
      EXPECT_EQ(3, list[i]->t_partner_1);
      EXPECT_EQ(0, list[i]->t_currency_1);
      // The list holds bare pointers and doesn't free them, so each account is deleted once it has
      // been read.
      delete list[i];
    }
    EXPECT_EQ(c.accounts, found) << c.text;
  }
}

// Split accounts go after those already in the list, and the partner's text then takes the number
// of the first one, here the loaded account.
TEST_F(BankAccountTest, SplittingKeepsALoadedAccountFirst) {
  Partner partner(4);
  partner.bankAccounts->append(account(9, "33333333-44444444"));
  partner.bankaccount = "11773016-11111018";
  partner.bankaccountsplit();
  ASSERT_EQ(2, partner.bankAccounts->no());
  EXPECT_EQ("33333333-44444444", text(partner.bankaccount));
  EXPECT_EQ(4, partner.bankAccounts->at(1)->t_partner_1);
}

// getBankAccount looks up by currency id and gives an empty text if none matches. getBankInfo adds
// the info on a second line and hands back an unknown number unchanged. getMultipleBank puts one
// account on each line, with its memo in front if it has one, and leaves the info out.
TEST_F(BankAccountTest, TheServicesOverTheList) {
  Partner partner;
  partner.bankAccounts->append(account(1, "11773016-11111018", "", 1, "Forint"));
  partner.bankAccounts->append(account(2, "HU42117730161111101800000000", "SWIFT: OTPVHUHB", 2));
  EXPECT_EQ("HU42117730161111101800000000", text(partner.getBankAccount(2)));
  EXPECT_EQ("", text(partner.getBankAccount(3)));
  EXPECT_EQ("11773016-11111018", text(partner.getBankInfo("11773016-11111018")));
  EXPECT_EQ("HU42117730161111101800000000\nSWIFT: OTPVHUHB", text(partner.getBankInfo("HU42117730161111101800000000")));
  EXPECT_EQ("99999999-99999999", text(partner.getBankInfo("99999999-99999999")));
  EXPECT_EQ("Forint: 11773016-11111018\nHU42117730161111101800000000", text(partner.getMultipleBank()));
  EXPECT_EQ("", text(Partner().getMultipleBank()));
}

// Order and ids don't count, but the info does: changing "a" to "b" in one twin is enough to make
// the lists differ.
TEST_F(BankAccountTest, TwoListsAreTheSameWhenEveryAccountHasATwin) {
  Partner mine, theirs;
  EXPECT_TRUE(mine.sameBankAccountList(&theirs));
  mine.bankAccounts->append(account(1, "11773016-11111018", "a"));
  mine.bankAccounts->append(account(2, "33333333-44444444"));
  EXPECT_FALSE(mine.sameBankAccountList(&theirs));
  theirs.bankAccounts->append(account(8, "33333333-44444444"));
  theirs.bankAccounts->append(account(9, "11773016-11111018", "a"));
  EXPECT_TRUE(mine.sameBankAccountList(&theirs));
  theirs.bankAccounts->at(1)->info = "b";
  EXPECT_FALSE(mine.sameBankAccountList(&theirs));
}

// Spaces and dashes are removed first, then the digits are split into groups of 8, so 9 digits
// give "12345678-9" and exactly 8 get no dash. A number beginning with a country code is only
// stripped, not split.
TEST_F(BankAccountTest, TheOutputFormOfANumber) {
  struct { const char* number; const char* expected; } cases[] = {
    {"1177301611111018", "11773016-11111018"},
    {"117730161111101800000000", "11773016-11111018-00000000"},
    {"12345678", "12345678"},
    {"123456789", "12345678-9"},
    {"HU42 1177 3016 1111-1018 0000 0000", "HU42117730161111101800000000"},
    {" 11773016-11111018 ", "11773016-11111018"},
    {"11773016 11111018", "11773016-11111018"},
    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, text(Korvane::padBankAccount(c.number))) << c.number;
}

}
