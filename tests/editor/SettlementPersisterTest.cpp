/*
 * Writes payments through SettlementPersister and reads them back by SQL, checking both the
 * t_settlement rows and the settlement column of the invoice, which has to equal the sum of its
 * payments after each insert, update and delete. Failures are provoked with SQLite triggers that
 * abort a chosen statement.
 */
#include "InvoiceTestSupport.h"
#include "SettlementPersister.h"

#include <gtest/gtest.h>

using Korvane::SettlementPersister;
using Korvane::ValueMap;

namespace {

class SettlementPersisterTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  // The quote, percent and double quote characters would break or alter a statement that pasted
  // the values into its text. The id -123 is a row label that must not be stored.
  ValueMap payment(const char* date, const char* amount, const char* invoice) {
    return {{"t_settlement_id", "-123"}, {"date", date},       {"amount", amount},     {"accountnr", "11111111-22222222"},
            {"accountname", "O'Brien Kft."}, {"notice", "50% \"előleg\""}, {"t_invoice_1", invoice}};
  }
  std::string settled(int id) { return query("select settlement from t_invoice where t_invoice_id=" + std::to_string(id)); }
};

TEST_F(SettlementPersisterTest, PaymentsAreStoredAndTheDocumentKeepsTheirSum) {
  document(5, 151, "sum=300");
  document(6, 151);
  SettlementPersister persister(db);
  ASSERT_TRUE(persister.insertItem(payment("2024.03.01", "100", "5")));
  ASSERT_TRUE(persister.insertItem(payment("2024.03.02", "50.5", "5")));
  // 100 + 50.5. The second document has no payment yet.
  EXPECT_EQ("150.5", settled(5));
  EXPECT_EQ("2024-03-01|100.0|11111111-22222222|O'Brien Kft.|50% \"előleg\"|5",
            query("select date||'|'||amount||'|'||accountnr||'|'||accountname||'|'||notice||'|'||t_invoice_1 from "
                  "t_settlement order by t_settlement_id limit 1"));
  const int first = db->queryInt("select min(t_settlement_id) from t_settlement", true, -1);
  EXPECT_GE(first, 1);  // the table's own numbering, not the row label

  ASSERT_TRUE(persister.updateItem(first, payment("2024.03.05", "120", "5")));
  // Changing the first payment from 100 to 120 gives 120 + 50.5.
  EXPECT_EQ("170.5", settled(5));
  // Moved to another document: both sums follow.
  ASSERT_TRUE(persister.updateItem(first, payment("2024.03.05", "120", "6")));
  EXPECT_EQ("50.5", settled(5));
  EXPECT_EQ("120.0", settled(6));
  ASSERT_TRUE(persister.deleteItem(first));
  // With its last payment gone the document's sum is empty, not 0.0.
  EXPECT_EQ("", settled(6));
  EXPECT_EQ(1, count("t_settlement"));

  // A missing column binds the empty text.
  ASSERT_TRUE(persister.insertItem({{"amount", "7"}, {"t_invoice_1", "5"}}));
  // The 50.5 left on document 5 plus 7.
  EXPECT_EQ("57.5", settled(5));
}

TEST_F(SettlementPersisterTest, AFailingStatementAnswersFalse) {
  document(5, 151);
  sql("create trigger t_refuse before insert on t_settlement when new.amount > 1000 begin select raise(abort, 'too much'); "
      "end;");
  // The two conditions don't overlap: an insert of 5000 is refused, while 1 can be inserted but
  // not deleted again.
  sql("create trigger t_keep before delete on t_settlement when old.amount = 1 begin select raise(abort, 'kept'); end;");
  SettlementPersister persister(db);
  EXPECT_FALSE(persister.insertItem(payment("2024.03.01", "5000", "5")));
  ASSERT_TRUE(persister.insertItem(payment("2024.03.01", "1", "5")));
  const int id = db->queryInt("select t_settlement_id from t_settlement", true, -1);
  EXPECT_FALSE(persister.deleteItem(id));
  sql("create trigger t_fixed before update on t_settlement begin select raise(abort, 'fixed'); end;");
  EXPECT_FALSE(persister.updateItem(id, payment("2024.03.01", "2", "5")));
  // Three refused statements later, the one payment that got in is still counted with its old
  // amount.
  EXPECT_EQ("1.0", settled(5));
}

TEST_F(SettlementPersisterTest, TheColumnsAreNamedFromTheLabelOn) {
  SettlementPersister persister(db);
  const char* names[] = {"t_settlement_id", "date", "amount", "accountnr", "accountname", "notice", "t_invoice_1", "", ""};
  // Column 0 is the row label; 7 and -1 lie just outside the range and give an empty name.
  const int numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
  for (int i = 0; i < 9; i++) EXPECT_EQ(names[i], KorvaneTest::str(persister.getColName(numbers[i]))) << numbers[i];
}

}
