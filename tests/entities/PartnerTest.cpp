/*
 * Takes partners through the database and back: storing, loading, updating, deleting, finding a
 * twin and reading single values. A partner holds both ids and names for its place types, payment
 * mode and countries; loading joins the names in, and saving turns names back into ids. The later
 * tests stay mostly in memory and fix which fields the copying operations take over, how clones
 * share their accounts and how the address line is put together. The last one reads the search
 * list built from the same table.
 */
#include "CatalogueDatabase.h"
#include "DBTransaction.h"
#include "Statement.h"

#include "FilteredPartnerListLoader.h"
#include "Partner.h"

#include <gtest/gtest.h>

using Korvane::Partner;
using KorvaneTest::text;

namespace {

class PartnerTest : public KorvaneTest::CatalogueDatabase {
protected:
  // A stored Hungarian customer with every text column set.
  int storeCustomer() {
    // The country table is emptied first, so that id 5 is the one Hungarian entry. Place types 1
    // and 2 and payment mode 2 refer to rows the catalogue already has, and the fixed partner id
    // 12 lets tests add rows that point to it.
    run("delete from t_country; insert into t_country (t_country_id, name, countrycode) values (5, 'Magyarország', 'HU');"
        "insert into t_partner (t_partner_id, active, vendor, contractor, buyer, companyregno, name, zip, city, placename,"
        " housenumber, t_placetype_1, building, stairway, floor, door, lname, lzip, lcity, lplacename, lhousenumber,"
        " t_placetype_2, lbuilding, lstairway, lfloor, ldoor, phone, email, contact, taxnr, bankaccount, comment,"
        " t_payment_1, novat, entrepreneur, t_country_1, eutaxnr, t_country_2, language, user) values (12, 1, 0, 1, 1,"
        " 'Cg.01', 'Alfa Kft.', '1011', 'Budapest', 'Fő', '12', 1, 'A', 'B', '3', '4', 'Alfa posta', '1012', 'Buda',"
        " 'Kis', '7', 2, 'C', 'D', '5', '6', '+36 1', 'a@b.hu', 'Kiss Éva', '12345676-1-41', '11773016-11111018',"
        " 'line one\nline two', 2, 0, 0, 5, 'HU12345676', 5, 'en', 'someone');");
    return 12;
  }
};

// Minus one means that a flag or reference has not been given, which differs from a stored 0;
// active alone starts at 1.
TEST_F(PartnerTest, ANewPartnerIsActiveWithItsFlagsUnset) {
  Partner partner;
  EXPECT_EQ(0, partner.getId());
  EXPECT_EQ(1, partner.active);
  for (int flag : {partner.vendor, partner.contractor, partner.buyer, partner.novat, partner.entrepreneur,
                   partner.t_country_1, partner.t_country_2, partner.t_placetype_1, partner.t_placetype_2,
                   partner.t_payment_1})
    EXPECT_EQ(-1, flag);
  EXPECT_EQ(0, partner.bankAccounts->no());
  EXPECT_STREQ("Partner", partner.getClassName());
}

TEST_F(PartnerTest, LoadReadsEveryColumnWithItsJoinedNames) {
  // The constructor takes just the id; the columns arrive with load.
  Partner partner(storeCustomer());
  partner.load(db.get());
  // The names come from joined rows: place type 1 gives "utca", 2 gives "tér" and payment mode 2
  // gives "Átutalás". The table copies the values, so it has to be built after load.
  struct { const char* field; FX::FXString value; const char* expected; } texts[] = {
    {"companyregno", partner.companyregno, "Cg.01"}, {"name", partner.name, "Alfa Kft."},
    {"zip", partner.zip, "1011"}, {"city", partner.city, "Budapest"}, {"placename", partner.placename, "Fő"},
    {"housenumber", partner.housenumber, "12"}, {"placetype", partner.placetype, "utca"},
    {"building", partner.building, "A"}, {"stairway", partner.stairway, "B"}, {"floor", partner.floor, "3"},
    {"door", partner.door, "4"}, {"lname", partner.lname, "Alfa posta"}, {"lzip", partner.lzip, "1012"},
    {"lcity", partner.lcity, "Buda"}, {"lplacename", partner.lplacename, "Kis"},
    {"lhousenumber", partner.lhousenumber, "7"}, {"lplacetype", partner.lplacetype, "tér"},
    {"lbuilding", partner.lbuilding, "C"}, {"lstairway", partner.lstairway, "D"}, {"lfloor", partner.lfloor, "5"},
    {"ldoor", partner.ldoor, "6"}, {"phone", partner.phone, "+36 1"}, {"email", partner.email, "a@b.hu"},
    {"contact", partner.contact, "Kiss Éva"}, {"taxnr", partner.taxnr, "12345676-1-41"},
    {"bankaccount", partner.bankaccount, "11773016-11111018"}, {"comment", partner.comment, "line one\nline two"},
    {"payment", partner.payment, "Átutalás"}, {"countryname", partner.countryname, "Magyarország"},
    {"countrycode", partner.countrycode, "HU"}, {"eutaxnr", partner.eutaxnr, "HU12345676"},
    {"lcountryname", partner.lcountryname, "Magyarország"}, {"lcountrycode", partner.lcountrycode, "HU"},
    {"language", partner.language, "en"}, {"user", partner.user, "someone"},
  };
  for (const auto& t : texts) EXPECT_EQ(t.expected, text(t.value)) << t.field;
  struct { const char* field; int value; int expected; } numbers[] = {
    {"active", partner.active, 1}, {"vendor", partner.vendor, 0}, {"contractor", partner.contractor, 1},
    {"buyer", partner.buyer, 1}, {"t_placetype_1", partner.t_placetype_1, 1},
    {"t_placetype_2", partner.t_placetype_2, 2}, {"t_payment_1", partner.t_payment_1, 2},
    {"novat", partner.novat, 0}, {"entrepreneur", partner.entrepreneur, 0}, {"t_country_1", partner.t_country_1, 5},
    {"t_country_2", partner.t_country_2, 5},
  };
  for (const auto& n : numbers) EXPECT_EQ(n.expected, n.value) << n.field;
}

TEST_F(PartnerTest, LoadedCellsTakeTheirKindsDefaults) {
  // A flag counts as set when its cell holds 1, even as the text '1'. The values 2, -1 and NULL
  // are loaded as 0.
  run("insert into t_partner (t_partner_id, active, vendor, contractor, buyer, novat, entrepreneur, name) values"
      " (3, 2, -1, NULL, '1', 2, NULL, NULL);");
  Partner partner(3);
  partner.load(db.get());
  EXPECT_EQ(0, partner.active);
  EXPECT_EQ(0, partner.vendor);
  EXPECT_EQ(0, partner.contractor);
  EXPECT_EQ(1, partner.buyer);
  EXPECT_EQ(0, partner.novat);
  EXPECT_EQ(0, partner.entrepreneur);
  // The two place types differ when absent: the first shows "[nincs]", the second an empty text,
  // and both ids become 0. An absent payment mode or country keeps -1 instead.
  EXPECT_EQ("[nincs]", text(partner.placetype));
  EXPECT_EQ("", text(partner.lplacetype));
  EXPECT_EQ(0, partner.t_placetype_1);
  EXPECT_EQ(0, partner.t_placetype_2);
  EXPECT_EQ(-1, partner.t_payment_1);
  EXPECT_EQ(-1, partner.t_country_1);
  EXPECT_EQ("", text(partner.name));
}

TEST_F(PartnerTest, AMissingRowChangesNothingButTheNextSaveStillUpdates) {
  Partner partner(77);
  partner.name = "Kept";
  partner.load(db.get());
  EXPECT_EQ("Kept", text(partner.name));
  EXPECT_EQ(1, partner.active);
  EXPECT_EQ(-1, partner.vendor);
  // With id 77 the save is an update that meets no row, so the table stays empty and the id is
  // unchanged.
  partner.save(db.get());
  EXPECT_EQ(77, partner.getId());
  EXPECT_EQ("0", value("select count(*) from t_partner"));
}

TEST_F(PartnerTest, SaveInsertsThenALoadedPartnerIsUpdated) {
  Partner partner;
  partner.name = "O'Brien Bt.";
  partner.zip = "6720";
  partner.city = "Szeged";
  partner.placetype = "utca";
  // This marker means no place type and is stored as NULL, not as a new place type.
  partner.lplacetype = "[nincs]";
  // Resolves to payment mode 2, stored as "Átutalás", so the accented capital must not matter.
  partner.payment = "átutalás";
  // The quote and the percent sign have to reach the column unchanged, although statements use %
  // for their parameters.
  partner.comment = "it's 100%";
  partner.save(db.get());
  ASSERT_GT(partner.getId(), 0);
  EXPECT_EQ(partner.getId(), db->getSeqValue("t_partner"));
  std::string where = " from t_partner where t_partner_id=" + std::to_string(partner.getId());
  // NULL joined with || would make the whole result NULL, hence the ifnull around the missing
  // second place type. The five zeros are flags that were still -1 in the object.
  EXPECT_EQ("O'Brien Bt.|6720|1|<null>|2|0|0|0|0|0|it's 100%",
            value("select name||'|'||zip||'|'||t_placetype_1||'|'||ifnull(t_placetype_2,'<null>')||'|'||t_payment_1||'|'"
                  "||vendor||'|'||contractor||'|'||buyer||'|'||novat||'|'||entrepreneur||'|'||comment" + where));
  EXPECT_EQ(text(FX::FXSystem::currentUserName()), value("select user" + where));
  // The insert also changes the object: flags that were not given are 0 afterwards.
  EXPECT_EQ(0, partner.vendor);
  EXPECT_EQ(0, partner.novat);

  Partner loaded(partner.getId());
  loaded.load(db.get());
  loaded.city = "Szeged-Alsóváros";
  // An update writes -1 as it stands and leaves it in the object, while the insert above turned it
  // into 0.
  loaded.vendor = -1;
  loaded.save(db.get());
  EXPECT_EQ("Szeged-Alsóváros|-1", value("select city||'|'||vendor" + where));
  EXPECT_EQ(-1, loaded.vendor);
  EXPECT_EQ("1", value("select count(*) from t_partner"));
}

TEST_F(PartnerTest, SavingResolvesPaymentModesPlaceTypesAndCountries) {
  // The row counts are running totals, so the cases depend on their order. "Utánvét" raises the
  // payment modes from 3 to 4 and "fasor" the place types from 21 to 22, while known names in
  // another case and blank ones add nothing. The new payment mode gets id 5 as the fourth row, so
  // an id says nothing about the count.
  struct Case {
    const char* payment;
    const char* placetype;
    const char* expectedPayment;
    const char* expectedPlaceType;
    const char* paymentRows;
    const char* placeTypeRows;
  } cases[] = {
    {"ÁTUTALÁS", "TÉR", "2", "2", "3", "21"},
    {"Utánvét", "fasor", "5", "22", "4", "22"},
    {" ", "[nincs]", "<null>", "<null>", "4", "22"},
    {"", "", "<null>", "<null>", "4", "22"},
  };
  for (const Case& c : cases) {
    Partner partner;
    partner.name = "P";
    partner.payment = c.payment;
    partner.placetype = c.placetype;
    partner.save(db.get());
    std::string where = " from t_partner where t_partner_id=" + std::to_string(partner.getId());
    EXPECT_EQ(c.expectedPayment, value("select ifnull(t_payment_1,'<null>')" + where)) << c.payment;
    EXPECT_EQ(c.expectedPlaceType, value("select ifnull(t_placetype_1,'<null>')" + where)) << c.placetype;
    EXPECT_EQ(c.paymentRows, value("select count(*) from t_payment")) << c.payment;
    EXPECT_EQ(c.placeTypeRows, value("select count(*) from t_placetype")) << c.placetype;
  }
  // A payment mode created during a save starts without a delay.
  EXPECT_EQ("0", value("select delay from t_payment where name='Utánvét'"));
}

TEST_F(PartnerTest, CountryLookupCreatesACountryOnlyWhenBothNameAndCodeAreKnown) {
  // Clearing the sequence makes new ids predictable: after the explicit 4, the next created
  // country gets 5.
  run("delete from t_country; delete from sqlite_sequence where name='t_country';"
      "insert into t_country (t_country_id, name, countrycode) values (4, 'Ausztria', 'AT');");
  // Either the name or the code alone finds Austria. "Ausztria" with "DE" fits no row and creates
  // one, whereas "Dánia" without a code creates nothing and falls back to 1.
  struct { const char* name; const char* code; int expected; int rows; } cases[] = {
    {"", "", 1, 1},
    {"ausztria", "", 4, 1},
    {"", "at", 4, 1},
    {"Ausztria", "DE", 5, 2},
    {"Dánia", "", 1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, Partner::detectCountryId(c.name, c.code, db.get())) << c.name << "/" << c.code;
    EXPECT_EQ(std::to_string(c.rows), value("select count(*) from t_country")) << c.name << "/" << c.code;
  }
  // With a Hungarian row present, the fallback for an unknown country is that row's id instead of
  // 1.
  run("insert into t_country (t_country_id, name, countrycode) values (9, 'Magyarország', 'HU');");
  EXPECT_EQ(9, Partner::detectCountryId("", "", db.get()));
}

TEST_F(PartnerTest, DetectIdFindsTheStoredTwinOfANewPartnerOnly) {
  storeCustomer();
  // Ids 0 and -1 both stand for a new partner and are looked up. Id 7 is kept although the same
  // data would lead to 12.
  struct { int id; const char* name; const char* zip; int expected; } cases[] = {
    {0, "ALFA kft.", "1011", 12},
    {0, "Alfa Kft.", "1012", -1},
    {-1, "Alfa Kft.", "1011", 12},
    {7, "Alfa Kft.", "1011", 7},
  };
  for (const auto& c : cases) {
    Partner partner(c.id);
    // Name, city and place name match regardless of case; a different zip is enough to give -1.
    partner.name = c.name;
    partner.city = "BUDAPEST";
    partner.placename = "fő";
    partner.zip = c.zip;
    partner.detectId(db.get());
    EXPECT_EQ(c.expected, partner.getId()) << c.name << " " << c.zip;
  }
  // A part of the name is enough, so "lfa" finds "Alfa Kft.". The percent sign is searched for
  // literally and finds nothing, where a wildcard would match.
  EXPECT_EQ(12, Partner::identifyPartner(db.get(), "lfa", "Budapest", "Fő", "1011"));
  EXPECT_EQ(-1, Partner::identifyPartner(db.get(), "%", "Budapest", "Fő", "1011"));
}

TEST_F(PartnerTest, SingleValueLookups) {
  int id = storeCustomer();
  // Minus one rather than 1 shows that the lookup returns the stored value, which load would turn
  // into 0.
  run("update t_partner set vendor=-1 where t_partner_id=12;");
  EXPECT_EQ(0, Partner::getPartnerNovat(db.get(), id));
  EXPECT_EQ(0, Partner::getPartnerEntrepreneur(db.get(), id));
  EXPECT_EQ(-1, Partner::getPartnerVendor(db.get(), id));
  EXPECT_EQ(1, Partner::getPartnerBuyer(db.get(), id));
  EXPECT_EQ(1, Partner::getPartnerContractor(db.get(), id));
  // An unknown id gives 0 as well, so the result does not tell a missing partner from a cleared
  // flag.
  EXPECT_EQ(0, Partner::getPartnerBuyer(db.get(), 99));
  EXPECT_EQ("Alfa Kft.", text(Partner::getPartnerName(db.get(), id)));
  EXPECT_EQ("", text(Partner::getPartnerName(db.get(), 99)));
  Partner partner;
  EXPECT_EQ(1, partner.countPartnerWithId(id, db.get()));
  EXPECT_EQ(0, partner.countPartnerWithId(99, db.get()));
}

// Inside a transaction the answers are kept for the next documents: each
// write to the partners, made as the import makes its writes, is still seen.
TEST_F(PartnerTest, SingleValueLookupsFollowTheWritesOfOneTransaction) {
  int id = storeCustomer();
  std::unique_ptr<DBTransaction> transaction(db->tx(""));
  auto write = [&](const char* sql) {
    // Goes through Statement, because the kept answers have to notice writes made this way. A
    // failed ASSERT leaves just this lambda, not the test.
    Statement statement(db.get(), sql);
    statement.setInt("id", id);
    ASSERT_EQ(0, statement.execute(nullptr, true)) << sql;
  };
  // Asked before any write, so that there is an answer that could go stale.
  EXPECT_EQ(0, Partner::getPartnerNovat(db.get(), id));
  EXPECT_EQ(0, Partner::getPartnerEntrepreneur(db.get(), id));
  write("update t_partner set novat=1 where t_partner_id=%id");
  EXPECT_EQ(1, Partner::getPartnerNovat(db.get(), id));
  // The other flag was not written and must keep its value.
  EXPECT_EQ(0, Partner::getPartnerEntrepreneur(db.get(), id));
  write("update t_partner set entrepreneur=1, buyer=0 where t_partner_id=%id");
  EXPECT_EQ(1, Partner::getPartnerEntrepreneur(db.get(), id));
  EXPECT_EQ(0, Partner::getPartnerBuyer(db.get(), id));
  EXPECT_EQ(1, Partner::getPartnerNovat(db.get(), id));
  // Adds partner 13, the id 12 plus one computed in SQL, for which no answer has been asked yet.
  write("insert into t_partner (t_partner_id, name, novat) values (%id + 1, 'Béta Bt.', 1)");
  EXPECT_EQ(1, Partner::getPartnerNovat(db.get(), id + 1));
  write("delete from t_partner where t_partner_id=%id");
  // Novat was 1 before the delete, so a kept answer would show here.
  EXPECT_EQ(0, Partner::getPartnerNovat(db.get(), id));
  ASSERT_TRUE(transaction->rollback());
  EXPECT_EQ(0, Partner::getPartnerNovat(db.get(), id));
  // The telling value after the rollback: buyer was written as 0 inside the transaction and must
  // be back at 1. Novat is 0 both for the deleted row and for the restored one.
  EXPECT_EQ(1, Partner::getPartnerBuyer(db.get(), id));
}

TEST_F(PartnerTest, DeleteRemovesTheRowAndKeepsTheAccounts) {
  int id = storeCustomer();
  run("insert into t_bankaccount (t_partner_1, bankaccount) values (12, '11773016-11111018');");
  // The id is enough to delete a partner; nothing has to be loaded.
  Partner(id).del(db.get());
  EXPECT_EQ("0", value("select count(*) from t_partner"));
  // The account still refers to partner 12, so whoever deletes a partner has to deal with its
  // accounts separately.
  EXPECT_EQ("1", value("select count(*) from t_bankaccount"));
}

TEST_F(PartnerTest, AfterEndSetDataALoadFillsOnlyTheFieldsNotGivenBefore) {
  storeCustomer();
  Partner partner(12);
  partner.name = "Imported";
  // Fields are marked by their address. The mark and endSetData both come before load, which then
  // leaves the name alone and fills in the city.
  partner.lock(&partner.name);
  partner.endSetData();
  partner.load(db.get());
  EXPECT_EQ("Imported", text(partner.name));
  EXPECT_EQ("Budapest", text(partner.city));
}

TEST_F(PartnerTest, CopyOperationsMoveTheirFieldGroups) {
  Partner source;
  source.active = 0;
  source.vendor = 1;
  source.contractor = 0;
  source.buyer = 0;
  source.name = "Source";
  source.zip = "1111";
  source.phone = "+36 30";
  source.payment = "Készpénz";
  source.lcountryname = "Ausztria";
  source.t_placetype_1 = 3;
  source.t_country_2 = 8;
  source.language = "de";

  // Merge keeps the name it has and fills the empty texts. Among the ids, a place type of -1 stays
  // although the source has 3, while a country of 0 is replaced by 8. The flags come from the
  // source, so active drops from 1 to 0.
  Partner merged;
  merged.name = "Mine";
  merged.t_placetype_1 = -1;
  merged.t_country_2 = 0;
  merged.merge(&source);
  EXPECT_EQ("Mine", text(merged.name));
  EXPECT_EQ("1111", text(merged.zip));
  EXPECT_EQ("+36 30", text(merged.phone));
  EXPECT_EQ("Készpénz", text(merged.payment));
  EXPECT_EQ("Ausztria", text(merged.lcountryname));
  EXPECT_EQ(-1, merged.t_placetype_1);
  EXPECT_EQ(8, merged.t_country_2);
  EXPECT_EQ(0, merged.active);
  EXPECT_EQ(1, merged.vendor);

  // Forcemerge overwrites what is already there: zip 2222 becomes 1111 and place type 1 becomes 3.
  // An empty source name is skipped, and the phone, the payment mode, the second country and
  // active stay as they were.
  Partner forced;
  forced.name = "Mine";
  forced.zip = "2222";
  forced.phone = "kept";
  forced.t_placetype_1 = 1;
  forced.t_country_2 = 4;
  Partner emptyName(source);
  emptyName.name = "";
  forced.forcemerge(&emptyName);
  EXPECT_EQ("Mine", text(forced.name));
  EXPECT_EQ("1111", text(forced.zip));
  EXPECT_EQ("kept", text(forced.phone));
  EXPECT_EQ("", text(forced.payment));
  EXPECT_EQ(3, forced.t_placetype_1);
  EXPECT_EQ(4, forced.t_country_2);
  EXPECT_EQ("", text(forced.lcountryname));
  EXPECT_EQ(1, forced.active);

  Partner copied;
  copied.name = "Mine";
  // Unlike the two merges, copy takes empty values too, so the name is lost.
  copied.copy(&emptyName);
  EXPECT_EQ("", text(copied.name));
  EXPECT_EQ("de", text(copied.language));

  // Cleaning empties the postal name, phone, payment mode and language but keeps the main name.
  // The second place type id and entrepreneur survive, while active goes back to 1 and vendor to 0
  // whatever the source had.
  Partner cleaned(source);
  cleaned.lname = "post";
  cleaned.t_placetype_2 = 5;
  cleaned.entrepreneur = 1;
  cleaned.cleanData();
  EXPECT_EQ("", text(cleaned.lname));
  EXPECT_EQ("", text(cleaned.phone));
  EXPECT_EQ("", text(cleaned.payment));
  EXPECT_EQ("", text(cleaned.language));
  EXPECT_EQ("Source", text(cleaned.name));
  EXPECT_EQ(5, cleaned.t_placetype_2);
  EXPECT_EQ(1, cleaned.entrepreneur);
  EXPECT_EQ(1, cleaned.active);
  EXPECT_EQ(0, cleaned.vendor);
}

TEST_F(PartnerTest, MergingAModifiedPartnerMakesThisOneModified) {
  storeCustomer();
  Partner stored(12);
  stored.load(db.get());
  Partner fresh(12);
  // The target was never loaded itself; merging the loaded partner is what lets the save below
  // reach the row.
  fresh.merge(&stored);
  fresh.city = "Debrecen";
  fresh.save(db.get());
  EXPECT_EQ("Debrecen", value("select city from t_partner where t_partner_id=12"));
}

TEST_F(PartnerTest, AClonesSharesTheAccountList) {
  Partner source;
  source.name = "S";
  // The caller owns the clone, but both objects point to one account list.
  std::unique_ptr<Partner> copy(source.clone());
  EXPECT_EQ("S", text(copy->name));
  copy->bankAccounts->append(new Korvane::BankAccount(0, 0, "11773016-11111018", "", 0, ""));
  EXPECT_EQ(1, source.bankAccounts->no());
  // Gives the source a new empty list instead of emptying the shared one, so the clone keeps its
  // account.
  source.init();
  EXPECT_EQ(0, source.bankAccounts->no());
  EXPECT_EQ(1, copy->bankAccounts->no());
}

TEST_F(PartnerTest, TheStreetAddressLine) {
  // The house number gets a dot unless it has one. A numeric floor becomes "3. em.", while "fszt"
  // is just given its dot and "Fsz." stays. The "[nincs]" marker is left out, and the space after
  // the last part remains.
  struct Case {
    const char* placename;
    const char* placetype;
    const char* housenumber;
    const char* building;
    const char* stairway;
    const char* floor;
    const char* door;
    const char* expected;
  } cases[] = {
    {"Fő", "utca", "12", "", "", "3", "4", "Fő utca 12. 3. em. 4."},
    {"Fő", "utca", "12.", "", "", "fszt", "", "Fő utca 12. fszt. "},
    {"Fő", "utca", "12", "", "", "2.", "", "Fő utca 12. 2. em. "},
    {"Fő", "utca", "12", "", "", "Fsz.", "1.", "Fő utca 12. Fsz. 1."},
    {"Fő", "[nincs]", "12", "B", "II", "", "", "Fő 12. B ép. II lh. "},
    {"", "", "", "", "", "", "", ""},
    {"Kert", "", "", "", "", "", "", "Kert "},
  };
  for (const Case& c : cases) {
    Partner partner;
    partner.placename = c.placename;
    partner.placetype = c.placetype;
    partner.housenumber = c.housenumber;
    partner.building = c.building;
    partner.stairway = c.stairway;
    partner.floor = c.floor;
    partner.door = c.door;
    EXPECT_EQ(c.expected, text(partner.getAddress()));
  }
}

TEST_F(PartnerTest, TheSearchListHasEveryPartnerWhoseNameContainsTheText) {
  storeCustomer();
  // One inactive partner with a percent sign in its name and one without an address; the list has
  // to include both.
  run("insert into t_partner (t_partner_id, active, name, zip, city, placename, housenumber, t_placetype_1) values"
      " (13, 0, 'Béta 100% Zrt.', '9000', 'Győr', 'Liget', '1', 14);"
      "insert into t_partner (t_partner_id, active, name) values (14, 1, 'Alma Bt.');");
  Korvane::FilteredPartnerListLoader loader(db.get());
  FX::FXObjectListOf<FXExt::FXSmartListItem> all = loader.loadData("");
  ASSERT_EQ(3, all.no());
  // Sorted by name and not by id: the order is 12, 14, 13.
  EXPECT_EQ("Alfa Kft.", text(all[0]->getText()));
  EXPECT_EQ("Alma Bt.", text(all[1]->getText()));
  EXPECT_EQ("13", text(all[2]->getId()));
  // The record is one line of fields separated by tabs, which is why the line break in the comment
  // arrives as \r.
  FX::FXString record = all[0]->getRecord();
  EXPECT_EQ("12", text(record.section('\t', 0)));
  EXPECT_EQ("1011 Budapest, Fő utca 12.", text(record.section('\t', 2)));
  EXPECT_EQ("line one\rline two", text(record.section('\t', 3)));
  EXPECT_EQ("Fő utca 12.", text(record.section('\t', 6)));
  EXPECT_EQ("Átutalás", text(record.section('\t', 16)));
  // Without zip, city and street the address is empty, with no stray comma or space.
  EXPECT_EQ("", text(all[1]->getRecord().section('\t', 2)));
  // The loader hands the items over, so they are deleted here.
  for (FX::FXint i = 0; i < all.no(); i++) delete all[i];

  // As a wildcard the sign would bring back the three partners; literally it fits one name.
  FX::FXObjectListOf<FXExt::FXSmartListItem> percent = loader.loadData("%");
  ASSERT_EQ(1, percent.no());
  EXPECT_EQ("Béta 100% Zrt.", text(percent[0]->getText()));
  delete percent[0];
}

}
