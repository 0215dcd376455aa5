/*
 * Checks how a quickly typed intake becomes a stored incoming invoice, together with the new
 * products, group memberships and stock that belong to it. The fixture builds a four-line document
 * and a parallel list of rows, and store() hands both to the code under test. Success is read back
 * from the tables and the document. Failures, forced by triggers, by a fault sweep or by a deleted
 * group, have to leave the database and the document in memory as they were.
 */
#include "FaultSweep.h"
#include "QuickIntake.h"
#include "QuickUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Plugin::QuickUI::IntakeChoice;
using Korvane::Plugin::QuickUI::IntakeRow;
using Korvane::Plugin::QuickUI::QuickIntake;

namespace {

// The id and the name are both written to the invoice lines: 12 goes to t_measurement_1 and
// "liter" to measurement, while 15 goes to t_vatrate_1.
const IntakeChoice LITRE = {12, "liter"};
const IntakeChoice VAT27 = {15, "27%"};

// The intake of the tests: the catalogue's "Csavar" picked (its group cell
// showing another group), two names typed, one with a group, and a row left
// empty.
class IntakeOfFourRows : public QuickIntakeTest {
protected:
  // Empty until fill() runs, so fill() has to come before store() and state().
  std::unique_ptr<Invoice> document;
  std::vector<IntakeRow> rows;

  // Line and row belong together by position, so both lists need the same length and order. A row
  // holds the selling price and the group's id, 0 for none: the second, 250 and 2, goes with
  // "Tipli". The typed lines start with -1 and 0 as their item, and both are treated as not yet
  // being products.
  void fill() {
    document = intake();
    add(*document, "Csavar", InvoiceItem::ITEM_PRODUCT, 1, "3", "80");
    add(*document, "Tipli 'hat' 100%_os", InvoiceItem::ITEM_NONE, -1, "5", "40");
    add(*document, "Szög", InvoiceItem::ITEM_NONE, 0, "2", "10");
    add(*document, "", InvoiceItem::ITEM_NONE, -1, "0", "0");
    rows = {{dec("120"), 1}, {dec("250"), 2}, {dec("15.5"), 0}, {dec("0"), 0}};
  }
  bool store(FX::FXString& failure) { return QuickIntake::store(db, *document, rows, LITRE, VAT27, "HUF", failure); }
  // The document and its lines as a failed unit must leave them.
  std::string state() { return savedState(*document) + " items " + lineItems(*document); }
};

TEST_F(IntakeOfFourRows, StoresOneIssuedIncomingInvoiceWithTheNewProductsAndTheirStock) {
  fill();
  // Read before storing, because the row offers 120 as the price for "Csavar" and the catalogue's
  // own price must stay.
  const std::string picked = query("select name || '|' || price || '|' || t_measure_1 from t_product where t_product_id=1");
  FX::FXString failure;
  ASSERT_TRUE(store(failure)) << str(failure);

  EXPECT_EQ(Invoice::INCOMING, document->status);
  // The two typed lines have become product lines with the new ids 5 and 6; the empty one keeps
  // its type and its -1.
  EXPECT_EQ("1:1 1:5 1:6 0:-1", lineItems(*document));
  const std::string id = std::to_string(document->getId());
  EXPECT_EQ("251|2|1|2024/00000001", query("select t_invoicestatus_1 || '|' || t_partner_1 || '|' || t_partner_2 || '|' || "
                                          "reference from t_invoice where t_invoice_id=" + id));
  // Every line carries the intake's unit and VAT rate, the picked one too.
  EXPECT_EQ("1|12|liter|15 / 5|12|liter|15 / 6|12|liter|15 / -|12|liter|15",
            query("select group_concat(coalesce(t_product_1, '-') || '|' || t_measurement_1 || '|' || measurement || "
                  "'|' || t_vatrate_1, ' / ') from (select * from t_invoiceitem where t_invoice_1=" + id +
                  " order by t_invoiceitem_id)"));
  // The price comes from the row and not from the purchase price: "Tipli" was bought at 40 and is
  // entered at 250.0.
  EXPECT_EQ("5|Tipli 'hat' 100%_os|1|1|250.0|1|12|15 / 6|Szög|1|1|15.5|1|12|15", query(NEW_PRODUCTS));
  EXPECT_EQ(picked, query("select name || '|' || price || '|' || t_measure_1 from t_product where t_product_id=1"));
  // Only the typed name with a group gets a membership.
  EXPECT_EQ("1>2 5>2", query(MEMBERSHIPS));
  // Stock moves by the quantities on the lines: 3 for the picked product, 5 and 2 for the new
  // ones. Products 2 and 4 are not on the invoice.
  EXPECT_EQ("1=13.0 2=10.0 4=- 5=5.0 6=2.0", stock());
}

// Refuses one write at a time, at a membership, a product and the stock, and expects the matching
// message and untouched data. Both row messages name row 2, the first typed name that needs a new
// product.
TEST_F(IntakeOfFourRows, ARefusedStepKeepsNothingAndTheSecondTryMakesEachProductOnce) {
  fill();
  struct Case {
    const char* what;
    const char* trigger;
    const char* failure;
  } cases[] = {
    {"membership", "create trigger refuse before insert on t_productproductgroup begin select raise(abort, 'no'); end;",
     "A(z) 2. sor termékcsoport-tagsága nem menthető."},
    {"product", "create trigger refuse before insert on t_product begin select raise(abort, 'no'); end;",
     "A(z) 2. sor új terméke nem menthető."},
    {"stock", "create trigger refuse before update on t_inventory begin select raise(abort, 'no'); end;",
     "A bizonylat nem menthető."},
  };
  const std::string before = state();
  FaultSweep snapshot(db);
  // Hides the fixture's member of the same name in this test; store() still works on the member.
  const FaultSweep::Rows rows = snapshot.rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sql(c.trigger);
    FX::FXString failure;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store(failure));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.failure, str(failure));
    EXPECT_EQ(before, state());
    EXPECT_EQ(Invoice::OPEN_INCOMING, document->status);
    // Dropped before the rows are compared, and before the next round makes another trigger with
    // the same name.
    sql("drop trigger refuse;");
    EXPECT_TRUE(rows == snapshot.rows()) << c.what;
  }
  FX::FXString failure;
  // The same document is stored without another fill(), which works because the failed tries left
  // its lines as typed. The products still get 5 and 6, and a single invoice exists.
  ASSERT_TRUE(store(failure)) << str(failure);
  EXPECT_EQ("5|Tipli 'hat' 100%_os|1|1|250.0|1|12|15 / 6|Szög|1|1|15.5|1|12|15", query(NEW_PRODUCTS));
  EXPECT_EQ("1>2 5>2", query(MEMBERSHIPS));
  EXPECT_EQ("1=13.0 2=10.0 4=- 5=5.0 6=2.0", stock());
  EXPECT_EQ(1, count("t_invoice"));
}

TEST_F(IntakeOfFourRows, EveryFailedStatementLeavesNoTrace) {
  FaultSweep sweep(db);
  // The three functions are the preparation, the unit whose statements are made to fail, and the
  // state compared afterwards.
  const FaultSweep::Result result = sweep.run({[this] { fill(); },
                                               [this] {
                                                 FX::FXString failure;
                                                 return store(failure);
                                               },
                                               [this] { return state(); }});
  // Guards against a sweep that passes because hardly a statement was made to fail. The run
  // without a fault must end with two memberships: the one "Csavar" had and the new one of
  // "Tipli".
  EXPECT_GT(result.fired, 10u);
  EXPECT_EQ(2u, result.clean.at("t_productproductgroup").size());
}

TEST_F(IntakeOfFourRows, AGroupDeletedMeanwhileIsRefusedNamingItsRow) {
  fill();
  // Removed after the rows were filled, so row 2 still names group 2 when it is stored.
  sql("delete from t_productgroup where t_productgroup_id=2;");
  FX::FXString failure;
  EXPECT_FALSE(store(failure));
  EXPECT_EQ("A(z) 2. sor termékcsoportja közben megszűnt; válasszon másikat.", str(failure));
  EXPECT_EQ(0, count("t_invoice"));
  // Four is the catalogue's own number, so no product was made before the group was found missing.
  // The lines in memory are as fill() left them.
  EXPECT_EQ(4, count("t_product"));
  EXPECT_EQ("1:1 0:-1 0:0 0:-1", lineItems(*document));
}

// Lists typed texts with the number they give: an empty one counts as 0 and a comma works as the
// decimal sign. Exponents, a second decimal point and twenty digits are refused.
TEST(QuickIntakeNumbers, ReadsWhatTheEditorReads) {
  struct Case {
    const char* typed;
    bool read;
    const char* value;
  } cases[] = {
    {"", true, "0"},       {"12", true, "12"},   {"5,5", true, "5.5"},  {"-3", true, "-3"},
    {"0.125", true, "0.125"}, {"abc", false, ""}, {"1e308", false, ""}, {"99999999999999999999", false, ""},
    {"5.5.5", false, ""},
  };
  for (const Case& c : cases) {
    FXExt::FXDecimal value(7, 0, 4);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.read, QuickIntake::readNumber(c.typed, value)) << c.typed;
    ::testing::internal::GetCapturedStderr();
    // A refused text has no value to compare, so the empty string in those cases is a filler.
    if (c.read) {
      EXPECT_EQ(c.value, str(value.toString())) << c.typed;
    }
  }
}

}
