/*
 * Runs the lookup-table classes and the item loader against a prepared catalogue database. The
 * first group of tests creates lookup rows while a trigger refuses them, and reads the choice
 * lists and VAT rates back in their order. The second group adds products, services and suites of
 * its own on top of the prepared data and compares the tab-separated records found for a filter.
 * Expected ids, list sizes and texts therefore depend on the prepared database as well as on the
 * rows inserted here.
 */
#include "CatalogueDatabase.h"

#include "Currency.h"
#include "LookupTables.h"
#include "PSSItemLoader.h"
#include "Round.h"
#include "VatLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using KorvaneTest::text;

namespace {

class LookupTablesTest : public KorvaneTest::CatalogueDatabase {
protected:
  // The shown texts of a choice list, in the order given.
  std::vector<std::string> texts(const std::function<void(TobrelDatabase*, DataBaseValueLoader*)>& load) {
    // The loader passes its rows to the collector, and the shown text is taken from the second
    // column. at() throws if a row has fewer than two columns.
    KorvaneTest::RowCollector collector;
    load(db.get(), &collector);
    std::vector<std::string> found;
    for (const auto& row : collector.rows) found.push_back(row.at(1));
    return found;
  }
};

// Every lookup row is created under the next id of its table's sequence; a
// refused insert is reported and leaves no row, a sequence that cannot
// advance hands out no id.
TEST_F(LookupTablesTest, NewLookupRowsReportARefusedInsert) {
  // The table name is also used to build the trigger, the sequence entry and the id column, as in
  // t_payment and t_payment_id, so a new entry must follow that naming.
  const struct {
    const char* table;
    std::function<int(bool*)> create;
  } cases[] = {
    {"t_placetype", [this](bool* failed) { return Korvane::PlaceType::detect(db.get(), "Fasor", failed); }},
    {"t_payment", [this](bool* failed) { return Korvane::PaymentMode::detect(db.get(), "Barter", failed); }},
    {"t_country", [this](bool* failed) { return Korvane::Country::insert(db.get(), "Atlantisz", "XA", failed); }},
    {"t_currency", [this](bool* failed) { return Korvane::Currency::insertWithRate(db.get(), "XAU", "310.5", failed); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string rows = "select count(*) from " + std::string(c.table);
    const std::string before = value(rows);
    // The sequence is set to 500 so that the next id is known to be 501 whatever the table holds.
    // The old entry is deleted first because sqlite_sequence does not enforce unique names, and a
    // plain update would do nothing where no entry exists yet.
    run("delete from sqlite_sequence where name='" + std::string(c.table) + "';"
        "insert into sqlite_sequence (name, seq) values ('" + std::string(c.table) + "', 500);"
        "create trigger refuse before insert on " + c.table + " begin select raise(abort, 'refused'); end;");
    bool failed = false;
    ::testing::internal::CaptureStderr();
    // The id is handed out although the insert is refused: the caller gets 501 together with the
    // failed flag, so the flag and not the id tells whether a row exists.
    EXPECT_EQ(501, c.create(&failed));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed);
    EXPECT_EQ(before, value(rows));
    // The trigger has to go both for the insert that follows and because the next table creates
    // one under the same name.
    run("drop trigger refuse;");
    failed = false;
    // The refused attempt has used up 501, so the successful one gets 502 and leaves a gap in the
    // ids.
    EXPECT_EQ(502, c.create(&failed));
    EXPECT_FALSE(failed);
    EXPECT_EQ("1", value(rows + " where " + c.table + "_id=502"));
  }
}

TEST_F(LookupTablesTest, ChoiceListsComeInTheirOrder) {
  // The ids are deliberately out of alphabetical order and the last country is inactive, so the
  // lists below show both the sorting and the filtering: "Régi" and its code "XX" must be missing.
  run("delete from t_country; insert into t_country (t_country_id, name, countrycode, active) values (1, 'Magyarország', 'HU', 1),"
      " (2, 'Ausztria', 'AT', 1), (3, 'Örményország', 'AM', 1), (4, 'Oroszország', 'RU', 1), (5, 'Régi', 'XX', 0);");
  EXPECT_EQ((std::vector<std::string>{"Ausztria", "Magyarország", "Oroszország", "Örményország"}),
            texts(Korvane::Country::loadCountryList));
  EXPECT_EQ((std::vector<std::string>{"AM", "AT", "HU", "RU"}), texts(Korvane::Country::loadCodeList));
  // Payment modes do not come alphabetically, as "Csekk" stands last. The VAT rates below sort as
  // text and not as numbers, which puts "5%" after "27%".
  EXPECT_EQ((std::vector<std::string>{"Átutalás", "Készpénz", "Csekk"}), texts(Korvane::PaymentMode::getMap));
  EXPECT_EQ((std::vector<std::string>{"0%", "18%", "20%", "25%", "27%", "5%", "Mentes"}),
            texts(Korvane::VATRate::getMap));
  std::vector<std::string> placeTypes = texts(Korvane::PlaceType::getMap);
  // The size is asserted before the first element is read, so a short list ends the test instead
  // of indexing past its end.
  ASSERT_EQ(21u, placeTypes.size());
  EXPECT_EQ("dűlő", placeTypes[0]);
  std::vector<std::string> units = texts(Korvane::Measure::getMap);
  ASSERT_EQ(9u, units.size());
  EXPECT_EQ("nap", units[0]);
  EXPECT_EQ((std::vector<std::string>{"egész számra", "5-ös kerekítés", "egy tizedesjegy", "két tizedesjegy"}),
            texts(Korvane::Round::getMap));
}

TEST_F(LookupTablesTest, VatRatesByName) {
  Korvane::VatLoader initial;
  initial.execute(db.get());
  EXPECT_EQ((std::map<FX::FXString, FX::FXString>{
                {"0%", "0.0"}, {"18%", "18.0"}, {"20%", "20.0"}, {"25%", "25.0"}, {"27%", "27.0"}, {"5%", "5.0"},
                {"Mentes", "0.0"}}),
            initial.values);
  // A second row under the name "27%" must not produce a second entry: the map holds one value per
  // name, and the row added here replaces 27.0 with 5.0.
  run("insert into t_vatrate (t_vatrate_id, name, value) values (30, '27%', 5.0);");
  Korvane::VatLoader twice;
  twice.execute(db.get());
  EXPECT_EQ("5.0", text(twice.values["27%"]));
}

// Adds a small stock of items with deliberate gaps: product 2 has no currency, product 3 is
// inactive although its name and barcode could match, the service names no currency, and two
// suites share the word "csomag". The base SetUp must run first, since it provides the database
// these inserts go into.
class PSSItemLoaderTest : public KorvaneTest::CatalogueDatabase {
protected:
  void SetUp() override {
    CatalogueDatabase::SetUp();
    run("insert into t_product (t_product_id, active, name, description, vtsz, productnr, barcode, t_measure_1,"
        " t_vatrate_1, price, t_currency_1) values"
        " (1, 1, 'Alma', 'piros', '0808', 'A-1', '111', 9, 15, 250, 1),"
        " (2, 1, 'Körte', 'sárga', '0808', 'K-1', '222', 26, 15, 300, NULL),"
        " (3, 0, 'Almaecet', '', '', '', '333', 9, 15, 500, 1);"
        "insert into t_inventory (t_product_1, count) values (1, 12.0), (2, 10.05);"
        "insert into t_service (t_service_id, active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price)"
        " values (4, 1, 'Almaszedés', 'kézzel', '01.1', '444', 3, 15, 1000);"
        "insert into t_suite (t_suite_id, active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price,"
        " t_currency_1) values (5, 1, 'Almás csomag', 'ajándék', '', '555', 13, 15, 2000, 2),"
        " (6, 1, 'Körtés csomag', '', '', '666', 13, 15, 2500, 2);");
  }

  // Returns the records in the order the loader gives them. The loaded items belong to the caller,
  // so each is deleted once its text has been copied.
  std::vector<std::string> records(Korvane::PSSItemLoader& loader, const char* filter) {
    FX::FXObjectListOf<FXExt::FXSmartListItem> items = loader.loadData(filter);
    std::vector<std::string> found;
    for (FX::FXint i = 0; i < items.no(); i++) {
      found.push_back(text(items[i]->getRecord()));
      delete items[i];
    }
    return found;
  }
};

TEST_F(PSSItemLoaderTest, ActiveItemsByNameOrWholeBarcode) {
  // The id -1 matches no suite, so nothing is held back from the results.
  Korvane::PSSItemLoader loader(db.get(), -1);
  // The first column is a kind digit followed by the row id: 1 for a product, 2 for a service and
  // 3 for a suite, so "35" is suite 5. Products show their stock, with 12.0 written as "12 db",
  // while services and suites show only the unit and carry a stock of 0. The inactive "Almaecet"
  // matches "alm" but is left out.
  EXPECT_EQ((std::vector<std::string>{
                "11\tAlma\tpiros\t250.0 HUF (12 db)\t1\t111\tdb\t9\t250.0\t15\t12.0\t0808\tHUF\tA-1",
                "35\tAlmás csomag\tajándék\t2000.0 EUR ( doboz )\t1\t555\tdoboz\t13\t2000.0\t15\t0\t\tEUR\t",
                "24\tAlmaszedés\tkézzel\t1000.0  ( óra )\t1\t444\tóra\t3\t1000.0\t15\t0\t01.1\t\t",
            }),
            records(loader, "alm"));
  EXPECT_EQ((std::vector<std::string>{"12\tKörte\tsárga\t300.0  (10.05 kg)\t1\t222\tkg\t26\t300.0\t15\t10.05\t0808\t\tK-1"}),
            records(loader, "222"));
  EXPECT_TRUE(records(loader, "333").empty());
  // A barcode has to match as a whole: "222" finds the pear, "22" finds nothing. The empty filter
  // below gives every active item, two products, one service and two suites.
  EXPECT_TRUE(records(loader, "22").empty());
  EXPECT_EQ(5u, records(loader, "").size());
}

TEST_F(PSSItemLoaderTest, TheSuiteBeingEditedIsNeverOffered) {
  // Both suites match "csomag", but suite 5 is the one being edited, so only suite 6 is left and
  // its record starts with "36". With -1 both are found.
  Korvane::PSSItemLoader editing(db.get(), 5);
  std::vector<std::string> found = records(editing, "csomag");
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("36", found[0].substr(0, 2));
  Korvane::PSSItemLoader invoice(db.get(), -1);
  EXPECT_EQ(2u, records(invoice, "csomag").size());
}

// The same empty filter finds five items under the normal settings, so the empty result here comes
// from the changed base currency alone.
TEST_F(PSSItemLoaderTest, NothingIsFoundWhileTheBaseCurrencyNamesNoCurrency) {
  run("update t_settings set value='XXX' where name='InvoiceCurrency';");
  Korvane::PSSItemLoader loader(db.get(), -1);
  EXPECT_TRUE(records(loader, "").empty());
}

}
