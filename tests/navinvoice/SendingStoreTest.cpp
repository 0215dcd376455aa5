/*
 * Runs the store's start-up routine on a test database and reads back the tables, codes and
 * repaired sendings it leaves. A sending is a row of t_navsync, and its t_navsync_1 names the
 * sending that superseded it, or is NULL for the latest one. The first initDb call creates the
 * tables, so it has to come before any sending is inserted. A second call plays a later start of
 * the program, and that is where failed sendings are repaired. The last test asks whether an
 * invoice counts as sent.
 */
#include "InvoiceXMLTestSupport.h"
#include "NavStandIn.h"

#include "NAVInvoiceModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
namespace Store = Korvane::Plugin::NAVInvoice::Model;

namespace {

class NavSendingStore : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    // A mode beyond the base data's 2, 3 and 4. It is the one that ends up with the code OTHER.
    sql("insert into t_payment (t_payment_id, name) values (5, 'Bankkártya');");
  }

  // Every row of the query, its cells joined by "|".
  std::vector<std::string> rows(const std::string& select) {
    std::vector<std::string> joined;
    for (const auto& row : queryRows(db, select)) {
      std::string line;
      // The bar goes before every cell but the first, so a row of one cell is returned as it is.
      for (size_t i = 0; i < row.size(); i++) line += (i ? "|" : "") + row[i];
      joined.push_back(line);
    }
    return joined;
  }

  std::vector<std::string> schemaOf(const std::string& table) {
    return rows("select type, name, coalesce(sql, '') from sqlite_master where tbl_name='" + table + "' order by name");
  }

  // A stored issued invoice to partner 2 with one line.
  void invoice(int id, bool withLine = true) {
    // The reference has six digits for ids 1 to 9: invoice 4 becomes SZ-2024/000004.
    document(id, 151, "reference='SZ-2024/00000" + std::to_string(id) + "', t_partner_1=1, t_partner_2=2, fromname='Saját Kft.', "
                      "toname='Vevő Bt.', created='2024.03.15', compilance='2024.03.15', deadline='2024.03.23', t_payment_1=2");
    // The line's id is derived from the invoice's, 104 for invoice 4, so lines of different
    // invoices do not collide.
    if (withLine) line(100 + id, id, "productname='Tükörfúrógép', quantity=1, itemprice=1000, vatrate='27%', measurement='db'");
  }

  void sending(int id, int invoiceId, int status, const std::string& response, const std::string& supersededBy = "NULL") {
    // response and supersededBy go into the statement as they are, so callers pass NULL or a
    // complete SQL literal with its inner quotes doubled. The stored "old xml" is a marker: as
    // long as it is there, the sending has not been rebuilt.
    sql("insert into t_navsync (t_navsync_id, t_invoice_1, t_navsyncstatus_1, invoicexml, responsexml, operation, pos, "
        "t_navsync_1) values (" + std::to_string(id) + ", " + std::to_string(invoiceId) + ", " + std::to_string(status) +
        ", 'old xml', " + response + ", 'CREATE', 1, " + supersededBy + ");");
  }
};

TEST_F(NavSendingStore, AFirstStartMakesTheTablesStatusesAndPaymentCodes) {
  Store::initDb(db);
  EXPECT_EQ((std::vector<std::string>{"0|t_navsyncstatus_id|INTEGER", "1|value|TEXT", "2|navvalue|TEXT"}),
            rows("select cid, name, type from pragma_table_info('t_navsyncstatus')"));
  // The last figure is the NOT NULL flag: a sending cannot be stored without its invoice and its
  // status.
  EXPECT_EQ((std::vector<std::string>{"t_navsync_id|INTEGER|0", "transactionid|TEXT|0", "reference|TEXT|0", "invoicexml|TEXT|0",
                                      "responsexml|TEXT|0", "date|TEXT|0", "pos|INTEGER|0", "operation|TEXT|0",
                                      "t_navsync_1|INTEGER|0", "t_invoice_1|INTEGER|1", "t_navsyncstatus_1|INTEGER|1",
                                      "attempted|INTEGER|0"}),
            rows("select name, type, \"notnull\" from pragma_table_info('t_navsync')"));
  EXPECT_EQ((std::vector<std::string>{"idx_t_navsync_t_invoice_1|t_invoice_1", "idx_t_navsync_t_navsync_1|t_navsync_1",
                                      "idx_t_navsync_t_navsyncstatus_1|t_navsyncstatus_1"}),
            rows("select il.name, ii.name from pragma_index_list('t_navsync') il, pragma_index_info(il.name) ii "
                 "order by il.name"));
  EXPECT_EQ((std::vector<std::string>{"1|Elküldés megkezdve|<null>", "2|Elküldve|<null>", "3|Hiba|<null>", "4|Sikeres|DONE",
                                      "5|Elutasítva|ABORTED", "6|Fogadva|RECEIVED", "7|Feldolgozás alatt|PROCESSING"}),
            rows("select t_navsyncstatus_id, value, coalesce(navvalue, '<null>') from t_navsyncstatus order by 1"));
  EXPECT_EQ((std::vector<std::string>{"2|TRANSFER", "3|CASH", "4|TRANSFER", "5|OTHER"}),
            rows("select t_payment_id, nav from t_payment order by 1"));
}

TEST_F(NavSendingStore, ALaterStartChangesNothingTheUserSet) {
  Store::initDb(db);
  // Both changes overwrite something the first start filled in: mode 5 had OTHER, and status 4 had
  // its default label.
  sql("update t_payment set nav='CARD' where t_payment_id=5; update t_navsyncstatus set value='Kész' where t_navsyncstatus_id=4;");
  // This mode is added after the first start and has no code. It must still have none after the
  // second, because other modes already have theirs.
  sql("insert into t_payment (t_payment_id, name) values (6, 'Utalvány');");
  // The stored schema text is compared as well, so a table or index that was made anew in another
  // form would show.
  const std::vector<std::string> before = rows("select * from sqlite_master order by name");
  const std::vector<std::string> payments = rows("select * from t_payment order by 1");
  const std::vector<std::string> statuses = rows("select * from t_navsyncstatus order by 1");
  Store::initDb(db);
  EXPECT_EQ(before, rows("select * from sqlite_master order by name"));
  EXPECT_EQ(payments, rows("select * from t_payment order by 1"));
  EXPECT_EQ(statuses, rows("select * from t_navsyncstatus order by 1"));
}

TEST_F(NavSendingStore, PaymentCodesAreFilledOnlyWhereNoModeHasOne) {
  // One code set before the first start is enough to stop the filling for the whole table: modes
  // 2, 4 and 5 stay without one.
  sql("update t_payment set nav='CASH' where t_payment_id=3;");
  Store::initDb(db);
  EXPECT_EQ((std::vector<std::string>{"2|<null>", "3|CASH", "4|<null>", "5|<null>"}),
            rows("select t_payment_id, coalesce(nav, '<null>') from t_payment order by 1"));
}

// Uses a database of its own and not the fixture's, because the payment table must still lack the
// nav column when initDb runs.
TEST(NavSendingStoreSchema, AnOlderPaymentTableGainsItsCodeColumn) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  db->init();
  // The -1 is the fallback for a query that fails, which shows that the column does not exist yet.
  // A count could not be negative.
  ASSERT_EQ(-1, db->queryInt("select count(nav) from t_payment", false, -1));
  Store::initDb(db.get());
  // Three and not four: the fixture's additional mode 5 is not in this database.
  EXPECT_EQ(3, db->queryInt("select count(1) from t_payment where nav is not null", true, -1));
  EXPECT_EQ(7, db->queryInt("select count(1) from t_navsyncstatus", true, -1));
}

TEST_F(NavSendingStore, RepairsRebuildTheRecognisedFailuresOfLatestSendingsOnly) {
  Store::initDb(db);
  companies();
  for (int id = 1; id <= 3; id++) invoice(id);
  invoice(4, false);
  // A row's position is its sending's id, so the first case is sending 1 and the one without lines
  // is sending 9. The superseded cases name sending 1 as their successor. A recognised fault is
  // repaired only in a latest sending of status 5, and an overload only in one of status 3. Both
  // end at status 3 with new XML. The taxpayer case writes "OF ELEMENT" in capitals, so the match
  // must not depend on letter case.
  const struct {
    const char* name;
    int invoice;
    int status;
    std::string response;
    std::string supersededBy;
    bool rebuilt;
    int statusAfter;
  } cases[] = {
      {"supplier info", 1, 5, "'Invalid content was found starting with element ''x''. One of ''{\"data\":supplierInfo}'' is expected.'", "NULL", true, 3},
      {"bank account", 2, 5, "'[supplierBankAccountNumber] contains error: bad'", "NULL", true, 3},
      {"postal code", 3, 5, "'The value ''H1'' of element ''postalCode'' is not valid.'", "NULL", true, 3},
      {"line description", 1, 5, "'The value of element ''lineDescription'' is not valid'", "NULL", true, 3},
      {"exchange rate", 2, 5, "'One of ''{\"data\":exchangeRate}'' is expected.'", "NULL", true, 3},
      {"taxpayer id", 3, 5, "'The value ''1'' OF ELEMENT ''taxpayerId'' is not valid.'", "NULL", true, 3},
      {"public place", 1, 5, "'The value ''x'' of element ''publicPlaceCategory'' is not valid.'", "NULL", true, 3},
      {"VAT exemption", 2, 5, "'The value of ''vatExemption'' is not valid'", "NULL", true, 3},
      {"an invoice without lines", 4, 5, "'of element ''postalCode'' is not valid.'", "NULL", true, 3},
      {"overloaded service", 3, 3, "'<html>503 Service Unavailable</html>'", "NULL", true, 3},
      {"an unnamed fault", 1, 5, "'<message>INVOICE_NUMBER_NOT_UNIQUE</message>'", "NULL", false, 5},
      {"no answer", 1, 5, "NULL", "NULL", false, 5},
      {"a superseded sending", 2, 5, "'of element ''postalCode'' is not valid.'", "1", false, 5},
      {"a superseded overload", 2, 3, "'503 Service Unavailable'", "1", false, 3},
      {"a fault of a sending still open", 3, 2, "'of element ''postalCode'' is not valid.'", "NULL", false, 2},
      {"a fault of a done sending", 3, 4, "'''vatExemption'' is not valid'", "NULL", false, 4},
  };
  int id = 0;
  for (const auto& c : cases) sending(++id, c.invoice, c.status, c.response, c.supersededBy);

  // This second start does the repairs, and nothing else touches the rows between the inserts and
  // the checks.
  Store::initDb(db);
  id = 0;
  for (const auto& c : cases) {
    const std::string where = " from t_navsync where t_navsync_id=" + std::to_string(++id);
    const std::string xml = query("select invoicexml" + where);
    // A rebuilt sending must hold exactly what the invoice yields now, and any other must still
    // hold the marker.
    EXPECT_EQ(c.rebuilt ? str(Store::getXMLStringForInvoice(db, c.invoice)) : "old xml", xml) << c.name;
    EXPECT_EQ(c.statusAfter, db->queryInt(("select t_navsyncstatus_1" + where).c_str(), true, -1)) << c.name;
  }
  // The loop would also pass if both sides were empty. Finding the number in sending 9 shows that
  // an invoice without lines still gives a real document.
  EXPECT_EQ("SZ-2024/000004", textOf(query("select invoicexml from t_navsync where t_navsync_id=9"), "invoiceNumber"));
}

TEST_F(NavSendingStore, ARepairWhoseInvoiceIsGoneLeavesTheSendingAndSaysSo) {
  Store::initDb(db);
  companies();
  invoice(1);
  sending(7, 1, 5, "'of element ''postalCode'' is not valid.'");
  // With the invoice deleted there is nothing to rebuild from, though the sending's fault is one
  // that is otherwise repaired.
  sql("delete from t_invoiceitem; delete from t_invoice;");
  testing::internal::CaptureStderr();
  Store::initDb(db);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, warnings.find("sending 7")) << warnings;
  // The old XML and status 5 both stay: a failed rebuild must not overwrite the sending with an
  // empty text or queue it again.
  EXPECT_EQ((std::vector<std::string>{"old xml|5"}), rows("select invoicexml, t_navsyncstatus_1 from t_navsync"));
  EXPECT_EQ("", str(Store::getXMLStringForInvoice(db, 1)));
}

TEST_F(NavSendingStore, AnInvoiceIsSentSuccessfullyWhenAnyOfItsSendingsIsDone) {
  Store::initDb(db);
  // Invoice 1 was done once, and its later sending failed: the superseded success still counts.
  // Invoice 3 has two sendings and neither is done, and invoice 4 has none at all, so both give
  // false.
  sending(1, 1, 4, "NULL", "2");
  sending(2, 1, 3, "NULL");
  sending(3, 2, 4, "NULL");
  sending(4, 3, 2, "NULL", "5");
  sending(5, 3, 5, "NULL");
  const struct {
    int invoice;
    bool sent;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cases) EXPECT_EQ(c.sent, Store::invoiceSentSuccessfully(db, c.invoice)) << c.invoice;

  // Without the table the query itself fails. The answer is then false, the same as for an unsent
  // invoice, and only the message on stderr tells the two apart.
  sql("drop table t_navsync;");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Store::invoiceSentSuccessfully(db, 1));
  EXPECT_NE("", testing::internal::GetCapturedStderr());
}

}
