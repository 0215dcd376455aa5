/*
 * Runs the static Invoice lookups that turn a name or code into a row id against the test
 * database. Place types, currencies and payment modes get a new row when the text is unknown,
 * whereas a country lookup only searches and insertCountry adds the row. Row counts are checked
 * beside the returned ids, because an id alone would not reveal a duplicate or an unwanted row.
 */
#include "Invoice.h"
#include "InvoiceTestSupport.h"

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

class InvoiceLookupsTest : public InvoiceDatabaseTest {};

TEST_F(InvoiceLookupsTest, PlaceTypesAreFoundInAnyCaseAndPlaceholdersNeverBecomeRows) {
  const int before = count("t_placetype");
  EXPECT_EQ(-1, Invoice::detectPlaceType("", db));
  EXPECT_EQ(-1, Invoice::detectPlaceType("[nincs]", db));
  // An opening bracket is enough to mark a placeholder: this text has no closing one and still
  // answers -1. The unchanged count below shows that none of these three calls inserted anything.
  EXPECT_EQ(-1, Invoice::detectPlaceType("[bármi", db));
  EXPECT_EQ(1, Invoice::detectPlaceType("UTCA", db));
  EXPECT_EQ(before, count("t_placetype"));
  const int created = Invoice::detectPlaceType("fasor", db);
  EXPECT_EQ(before + 1, count("t_placetype"));
  EXPECT_EQ("fasor", query("select name from t_placetype where t_placetype_id=" + std::to_string(created)));
  // The second spelling must find the row stored as "fasor"; a case-sensitive match would add a
  // near duplicate.
  EXPECT_EQ(created, Invoice::detectPlaceType("Fasor", db));
}

TEST_F(InvoiceLookupsTest, CountriesAreFoundByNameOrCodeAndNeverCreatedByTheLookups) {
  // Emptying the table first makes the final count of 2 exact.
  sql("delete from t_country;");
  const int hungary = Invoice::insertCountry("Magyarország", "HU", db);
  const int austria = Invoice::insertCountry("Ausztria", "AT", db);
  EXPECT_NE(hungary, austria);
  // Empty text answers the fixed id 1, while unknown text answers -1, so a caller has to tell the
  // two apart.
  EXPECT_EQ(1, Invoice::detectCountry("", db));
  EXPECT_EQ(1, Invoice::detectCountryByCode("", db));
  EXPECT_EQ(austria, Invoice::detectCountry("ausztria", db));
  EXPECT_EQ(hungary, Invoice::detectCountryByCode("hu", db));
  EXPECT_EQ(-1, Invoice::detectCountry("Atlantisz", db));
  EXPECT_EQ(-1, Invoice::detectCountryByCode("XX", db));
  EXPECT_EQ(2, count("t_country"));
  EXPECT_EQ("Ausztria", str(Invoice::getCountry2Id(db, austria)));
  EXPECT_EQ("AT", str(Invoice::getCountryCode2Id(db, austria)));
  EXPECT_EQ("", str(Invoice::getCountry2Id(db, 99)));
  Invoice::updateCountry(austria, "Österreich", "A", db);
  EXPECT_EQ("Österreich", str(Invoice::getCountry2Id(db, austria)));
  EXPECT_EQ("A", str(Invoice::getCountryCode2Id(db, austria)));
  EXPECT_EQ("1", query("select active from t_country where t_country_id=" + std::to_string(austria)));
}

TEST_F(InvoiceLookupsTest, UnknownCurrenciesAndPaymentModesAreCreatedWithZeroRateAndDelay) {
  EXPECT_EQ(-1, Invoice::detectCurrency("", db));
  EXPECT_EQ(-1, Invoice::detectPayment("", db));
  EXPECT_EQ(2, Invoice::detectCurrency("eur", db));
  EXPECT_EQ(3, Invoice::detectPayment("készpénz", db));
  const int currencies = count("t_currency");
  const int franc = Invoice::detectCurrency("CHF", db);
  EXPECT_EQ(currencies + 1, count("t_currency"));
  // Values are compared as text, so the new rate must read "0.0" and the new delay "0".
  EXPECT_EQ("0.0", query("select rate from t_currency where t_currency_id=" + std::to_string(franc)));
  EXPECT_EQ(franc, Invoice::detectCurrency("chf", db));
  const int card = Invoice::detectPayment("Bankkártya", db);
  EXPECT_EQ("0", query("select delay from t_payment where t_payment_id=" + std::to_string(card)));
  EXPECT_EQ(card, Invoice::detectPayment("Bankkártya", db));
  // The apostrophe has to survive being written into SQL.
  const int cheque = Invoice::insertPayment("O'Neill csekk", db, 5);
  EXPECT_EQ("O'Neill csekk|5", query("select name || '|' || delay from t_payment where t_payment_id=" + std::to_string(cheque)));
  const int rated = Invoice::insertCurrency("XAU", db, dec("123.4567"));
  EXPECT_EQ("123.4567", query("select rate from t_currency where t_currency_id=" + std::to_string(rated)));
}

TEST_F(InvoiceLookupsTest, NewIdsComeFromTheTablesSequence) {
  // sqlite_sequence holds the last id used, so 40 makes the next insert 41, and the row created by
  // the lookup follows as 42.
  sql("insert or replace into sqlite_sequence (name, seq) values ('t_payment', 40);");
  EXPECT_EQ(41, Invoice::insertPayment("Utánvét", db, 0));
  EXPECT_EQ(42, Invoice::detectPayment("Barter", db));
}

TEST_F(InvoiceLookupsTest, AFailedInsertStillAnswersItsIdAndReportsTheFailure) {
  // The trigger aborts each insert into t_payment. The id is still positive, so only the flag
  // passed as the last argument tells the caller that no row exists.
  sql("create trigger refuse_payment before insert on t_payment begin select raise(abort, 'refused'); end;");
  bool failed = false;
  const int id = Invoice::detectPayment("Barter", db, &failed);
  EXPECT_TRUE(failed);
  EXPECT_GT(id, 0);
  EXPECT_EQ(0, count("t_payment where name='Barter'"));
}

}
