/*
 * Drives the invoice tables with plain SQL and checks what the database makes of it: reference
 * numbers, settlement totals, item lines and the counting views. No numbering code of the program
 * is called, so the numbers have to come out of the insert and update statements themselves. Each
 * test starts with a database of its own, fills it through small helpers and reads the result back
 * with queries. The whole set runs twice, once on a new database and once after the upgrade
 * scripts.
 */
#include "DatabaseTestSupport.h"

using namespace KorvaneTest;

namespace {

// The numbering must hold on a new database and on one brought up to date by
// the upgrade scripts alike.
class NumberingTest : public ::testing::TestWithParam<bool> {
protected:
  // Opened while the fixture is constructed, so the pointer is ready when SetUp calls init on it.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();

  void SetUp() override {
    db->init();
    if (GetParam()) {
      // The scripts run on top of an initialised database. A failure here is fatal, so googletest
      // leaves out the test body.
      ASSERT_EQ(0, runUpgradeScripts(db.get()));
    }
  }

  // A script may hold several statements separated by semicolons. The assertion returns from this
  // helper only, so the test goes on after a failed script and the printed text tells which one it
  // was.
  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }

  // The insert names no reference, so any number found later was given by the database. The
  // default status 151 is one that gets a number, as do 152 and 153 below, while 101 does not.
  void issue(int id, int year, int status = 151) {
    sql("insert into t_invoice (t_invoice_id, year, t_invoicestatus_1) values (" + std::to_string(id) + ", " + std::to_string(year) + ", " +
        std::to_string(status) + ");");
  }

  std::string reference(int id) {
    return text(db->query(("select coalesce(reference, '<none>') from t_invoice where t_invoice_id=" + std::to_string(id)).c_str(), true));
  }

  // This changes an existing row only, so ReferenceFormat must already be in t_settings. The
  // format goes between quotes as it is and must not contain a single quote.
  void setFormat(const std::string& format) { sql("update t_settings set value='" + format + "' where name='ReferenceFormat';"); }
};

// Documents 1, 2 and 5 share the 2015 series and get 1, 2 and 3. Document 3 has status 101 and
// takes no number, and document 4 starts again at 1 because its year is 2016.
TEST_P(NumberingTest, IssuedDocumentsAreNumberedPerYearAndFormat) {
  issue(1, 2015);
  issue(2, 2015, 152);
  issue(3, 2015, 101);
  issue(4, 2016);
  issue(5, 2015, 153);
  // The number replaces .:N:. with six digits. References ending in /B form a series of their own,
  // so document 6 gets 1 although 2015 has already reached 3.
  setFormat("2015/.:N:./B");
  issue(6, 2015);
  issue(7, 2015);
  EXPECT_EQ("2015/000001", reference(1));
  EXPECT_EQ("2015/000002", reference(2));
  EXPECT_EQ("<none>", reference(3));
  EXPECT_EQ("2015/000001", reference(4));
  EXPECT_EQ("2015/000003", reference(5));
  EXPECT_EQ("2015/000001/B", reference(6));
  EXPECT_EQ("2015/000002/B", reference(7));
  // The number is also kept as a plain integer: 2 for the reference 2015/000002/B.
  EXPECT_EQ(2, db->queryInt("select serialnumber from t_invoice where t_invoice_id=7", true, -1));
}

// In SQLite's LIKE an underscore stands for any one character and ASCII letters match in either
// case. So 'szx000041' belongs to the series of SZ_.:N:. and its 41 is followed by 42, while the
// new reference carries the underscore literally.
TEST_P(NumberingTest, TheFormatMatchesLikeLikeDoes) {
  setFormat("SZ_.:N:.");
  sql("insert into t_invoice (t_invoice_id, year, serialnumber, reference, t_invoicestatus_1) values (1, 2015, 41, 'szx000041', 101);");
  issue(2, 2015);
  EXPECT_EQ("SZ_000042", reference(2));
}

TEST_P(NumberingTest, ADocumentIsNumberedWhenItBecomesIssued) {
  issue(1, 2015);
  // No status is given here and the next document has 101, so both ways of not being issued yet
  // are covered.
  sql("insert into t_invoice (t_invoice_id, year) values (2, 2015);");
  issue(3, 2015, 101);
  sql("update t_invoice set t_invoicestatus_1=151 where t_invoice_id=2;");
  sql("update t_invoice set t_invoicestatus_1=151 where t_invoice_id=3;");
  EXPECT_EQ("2015/000002", reference(2));
  EXPECT_EQ("2015/000003", reference(3));
}

TEST_P(NumberingTest, AnAdvanceInvoiceIssuedWithoutANumberOfItsOwnTakesTheNextOne) {
  issue(1, 2015);
  sql("insert into t_invoice (t_invoice_id, year, t_invoicestatus_1, reference) values (2, 2015, 104, 'x'), "
      "(3, 2015, 104, 'E-2015/1');");
  // Status and reference change in one statement: document 2 arrives at 154 with NULL and takes
  // the next number, whereas document 3 keeps the reference it brought.
  sql("update t_invoice set t_invoicestatus_1=154, reference=NULL where t_invoice_id=2;");
  sql("update t_invoice set t_invoicestatus_1=154 where t_invoice_id=3;");
  EXPECT_EQ("2015/000002", reference(2));
  EXPECT_EQ("E-2015/1", reference(3));
  // Saved again with its number it keeps it.
  sql("update t_invoice set t_invoicestatus_1=154, reference='2015/000002' where t_invoice_id=2;");
  // Getting 3 shows that neither the repeated save of document 2 nor the foreign reference
  // E-2015/1 used up a number.
  issue(4, 2015);
  EXPECT_EQ("2015/000002", reference(2));
  EXPECT_EQ("2015/000003", reference(4));
}

TEST_P(NumberingTest, SavingAnIssuedDocumentAgainKeepsItsNumberAndLeavesNoGap) {
  issue(1, 2015);
  issue(2, 2015);
  issue(3, 2015);
  // Writing 151 over 151, or 152 over 151 as in the next statement, must not count as issuing
  // again.
  sql("update t_invoice set t_invoicestatus_1=151, invoicecomment='saved again', sum=100 where t_invoice_id=2;");
  sql("update t_invoice set t_invoicestatus_1=152 where t_invoice_id=1;");
  EXPECT_EQ("2015/000001", reference(1));
  EXPECT_EQ("2015/000002", reference(2));
  EXPECT_EQ("2015/000003", reference(3));
  issue(4, 2015);
  EXPECT_EQ("2015/000004", reference(4));
  EXPECT_EQ("4", text(db->query("select count(distinct reference) from t_invoice", true)));
}

// The next number follows from the rows present, not from a separate counter. With 41 stored the
// next is 42, and once documents 2 and 3 are deleted only 1 is left, so the next is 2.
TEST_P(NumberingTest, ANumberChangedBehindTheProgramsBackIsContinued) {
  issue(1, 2015);
  issue(2, 2015);
  sql("update t_invoice set serialnumber=41, reference='2015/000041' where t_invoice_id=2;");
  issue(3, 2015);
  EXPECT_EQ("2015/000042", reference(3));
  sql("delete from t_invoice where t_invoice_id in (2, 3);");
  issue(4, 2015);
  EXPECT_EQ("2015/000002", reference(4));
}

TEST_P(NumberingTest, DeletingRecordsKeepsTheLinesConsistent) {
  issue(1, 2015, 101);
  issue(2, 2015, 101);
  sql("insert into t_product (t_product_id, name) values (5, 'csavar');"
      "insert into t_service (t_service_id, name) values (6, 'szerelés');"
      "insert into t_invoiceitem (t_invoice_1, t_product_1, productname) values (1, 5, 'csavar'), (2, 5, 'csavar');"
      "insert into t_invoiceitem (t_invoice_1, t_service_1, productname) values (2, 6, 'szerelés');");
  // Lines go with their invoice, but outlive their product or service: they keep the name and lose
  // the link. Of the three lines, the two of invoice 2 remain.
  sql("delete from t_invoice where t_invoice_id=1; delete from t_product where t_product_id=5; delete from t_service where t_service_id=6;");
  EXPECT_EQ(0, db->queryInt("select count(*) from t_invoiceitem where t_invoice_1=1", true, -1));
  EXPECT_EQ("csavar:<null>,szerelés:<null>",
            text(db->query("select group_concat(productname || ':' || coalesce(t_product_1, t_service_1, '<null>')) from t_invoiceitem", true)));
}

TEST_P(NumberingTest, SettlementsFollowTheirDocuments) {
  issue(1, 2015);
  issue(2, 2015);
  sql("insert into t_settlement (t_settlement_id, amount, t_invoice_1) values (1, 100, 1), (2, 50, 1);");
  EXPECT_DOUBLE_EQ(150, db->queryDouble("select settlement from t_invoice where t_invoice_id=1", true, -1));
  sql("update t_settlement set amount=70 where t_settlement_id=2;");
  EXPECT_DOUBLE_EQ(170, db->queryDouble("select settlement from t_invoice where t_invoice_id=1", true, -1));
  // Moving a settlement has to correct both documents: 170 falls to 100 on the first and 70
  // appears on the second.
  sql("update t_settlement set t_invoice_1=2 where t_settlement_id=2;");
  EXPECT_DOUBLE_EQ(100, db->queryDouble("select settlement from t_invoice where t_invoice_id=1", true, -1));
  EXPECT_DOUBLE_EQ(70, db->queryDouble("select settlement from t_invoice where t_invoice_id=2", true, -1));
  sql("delete from t_settlement;");
  // Without settlements the column must read as empty text, not as 0.
  EXPECT_EQ("", text(db->query("select settlement from t_invoice where t_invoice_id in (1, 2)", true)));
}

TEST_P(NumberingTest, RevokingADeliveryNoteTakesItsLinesFromDocumentsBeingEdited) {
  sql("insert into t_invoice (t_invoice_id, year, t_invoicestatus_1) values (10, 2015, 451), (11, 2015, 101), (12, 2015, 102), (13, 2015, 151);"
      "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, productname) values (100, 10, 'note line');"
      "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, productname, t_invoiceitem_1) values "
      "(110, 11, 'from note', 100), (111, 11, 'own', NULL), (120, 12, 'from note', 100), (130, 13, 'from note', 100);");
  std::string issuedReference = reference(13);
  sql("update t_invoice set t_invoicestatus_1=452 where t_invoice_id=10;");
  // The inner select sorts the ids first, so that the joined text can be compared.
  EXPECT_EQ("111,130", text(db->query("select group_concat(t_invoiceitem_id) from (select t_invoiceitem_id from t_invoiceitem "
                                      "where t_invoice_1 in (11, 12, 13) order by 1)", true)));
  EXPECT_EQ("101,102,151,452", text(db->query("select group_concat(t_invoicestatus_1) from (select t_invoicestatus_1 from t_invoice order by 1)", true)));
  EXPECT_EQ(issuedReference, reference(13));
}

TEST_P(NumberingTest, ViewsCountHowOftenALookupRowIsUsed) {
  sql("insert into t_product (t_product_id, name, t_measure_1, t_vatrate_1, price, minstock) values (1, 'alma', 26, 15, 100, 2);"
      "insert into t_service (t_service_id, name, t_measure_1, t_vatrate_1) values (1, 'munka', 3, 15);"
      "insert into t_partner (name, t_payment_1, t_placetype_1, t_placetype_2) values ('Kft', 3, 1, 1);"
      "insert into t_suiteitem (t_suiteitem_id, t_product_1, quantity) values (1, 1, 2);");
  // The product and the service both use rate 15, which makes 2. The partner below names place
  // type 1 in two columns, yet counts once.
  EXPECT_EQ(2, db->queryInt("select _cnt from v_vatrate where t_vatrate_id=15", true, -1));
  EXPECT_EQ(1, db->queryInt("select _cnt from v_measure where t_measure_id=26", true, -1));
  EXPECT_EQ(1, db->queryInt("select _cnt from v_payment where t_payment_id=3", true, -1));
  EXPECT_EQ(1, db->queryInt("select _cnt from v_placetype where t_placetype_id=1", true, -1));
  EXPECT_EQ(1, db->queryInt("select _cnt from v_currency where name='HUF'", true, -1));
  EXPECT_EQ("alma", text(db->query("select name from v_suiteitems", true)));
  // Until an inventory row exists, stock, last price and last collection read 'nincs adat'. The
  // row inserted next replaces them with 5.0, 80.0 HUF and its date, while [2] still shows
  // minstock.
  EXPECT_EQ("[2] nincs adat kg|100.0 HUF|nincs adat|27%|nincs adat",
            text(db->query("select inventory || '|' || price || '|' || lastprice || '|' || vatrate || '|' || lastcollect from v_inventory", true)));
  sql("insert into t_inventory (t_product_1, count, price, refresh) values (1, 5, 80, '2015-01-02');");
  EXPECT_EQ("[2] 5.0 kg|80.0 HUF|2015-01-02",
            text(db->query("select inventory || '|' || lastprice || '|' || lastcollect from v_inventory", true)));
  // The query gives no order, so this checks the one the view delivers.
  EXPECT_EQ("dűlő,hegy,HRSZ", text(db->query("select group_concat(name) from (select name from v_placetypepairs limit 3)", true)));
}

INSTANTIATE_TEST_SUITE_P(Databases, NumberingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Upgraded" : "New"; });

}
