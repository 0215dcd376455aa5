/*
 * Runs one test body over a table of documents, from a plain receipt to a reopened storno. A
 * builder makes the document through the fixture's helpers; the body compares the check's messages
 * and the batch use, issues the document if asked to, and compares what the database holds. The
 * table holds functions, not documents, because it is set up before any fixture or database
 * exists. The use is read before issuing, since saving moves the quantities into the stored
 * batches.
 */
#include "BatchTestSupport.h"

#include <functional>

using namespace KorvaneTest;

namespace {

// Messages in the form check() returns: the code, a space and the first line of the text. The
// scenarios build documents of a single line, hence position 1 throughout.
const char* const WANTED = "P_ITEMDATAWANTED A(z) 1. tételhez rögzíteni kell néhány egyéb adatot!";
const char* const OUT_OF_STOCK = "P_BATCHOUTOFSTOCK A(z) 1. tételnél a megadott sarzsból nincs elegendő mennyiség!";
const char* const STILL_ON_STOCK =
    "P_BATCHSTILLONSTOCK A(z) 1. tételnél a megadott sarzsból még van visszaküldendő mennyiség!";
const char* const BAD_DATE = "P_BATCHDATEMISSMATCH A(z) 1. tételnél megadott dátum formátuma nem megfelelő (éééé.hh.nn)!";

// Declared early because Scenario names the fixture in its builder, while the fixture takes
// Scenario as its parameter type.
class BatchScenarioTest;

// One document as the editor leaves it before the check: what its batches
// carry, what the check says, and what issuing it (status `issue`, 0 for
// none) leaves in t_batch and in the product's stock.
struct Scenario {
  // Also the last part of the test's name, as in CountsChecksAndIssues/RowDeleted, so it must be
  // unique and made of letters, digits and underscores.
  const char* name;
  std::function<std::unique_ptr<Invoice>(BatchScenarioTest&)> build;
  int issue;
  // As uses() writes it: "L-17=7 (1) | 3 4" means that rows of 3 and 4 take 7 from L-17 and leave
  // 1; "-" is an entry with nothing applied.
  const char* uses;
  std::vector<std::string> messages;
  const char* stored;
  const char* stock;
};

// GoogleTest finds this by argument type; without it a failure would print the struct as raw
// bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// The builders are free functions and lambdas, which can't reach protected members, so the helpers
// they call are made public here.
class BatchScenarioTest : public BatchTest, public ::testing::WithParamInterface<Scenario> {
public:
  using BatchTest::chosen;
  using BatchTest::draft;
  using BatchTest::followUp;
  using BatchTest::issueLine;
  using BatchTest::receipt;
  using BatchTest::reopen;
  using BatchTest::save;
  using BatchTest::storedBatch;
  using BatchTest::take;
  using BatchTest::returnLine;
};

// An issued invoice of rows from batch 1 "L-17" (received 10), opened again.
std::unique_ptr<Invoice> issuedInvoice(BatchScenarioTest& t, const std::vector<std::pair<const char*, int>>& rows) {
  t.storedBatch(1, "L-17", "2013.05.05", "10", "0");
  std::unique_ptr<Invoice> base = t.draft(101);
  t.issueLine(*base, rows);
  EXPECT_TRUE(t.save(*base, 151));
  return t.reopen(base->getId());
}

std::unique_ptr<Invoice> returned(BatchScenarioTest& t, const char* quantity) {
  // Of 10 received 7 were issued, so 3 are left. A return is added to the issued count: 3 empties
  // the batch, 2 leaves 1, and 4 overdraws it to -1.
  t.storedBatch(1, "L-17", "2013.05.05", "10", "7");
  std::unique_ptr<Invoice> document = t.draft(201);
  t.returnLine(*document, quantity, 1);
  return document;
}

// A document issued in `status`, opened again as the editor loads it.
std::unique_ptr<Invoice> issuedAndOpened(BatchScenarioTest& t, std::unique_ptr<Invoice> document, int status) {
  EXPECT_TRUE(t.save(*document, status));
  return t.reopen(document->getId());
}

std::unique_ptr<Invoice> taking(BatchScenarioTest& t, const std::vector<std::pair<const char*, int>>& rows) {
  // Leaves 8 in L-17 and 5 in L-18; the figures of the scenarios start from these.
  t.storedBatch(1, "L-17", "2013.05.05", "10", "2");
  t.storedBatch(2, "L-18", "2013.06.01", "5", "0");
  std::unique_ptr<Invoice> document = t.draft(101);
  t.issueLine(*document, rows);
  return document;
}

// The check only reports: some documents with a message are issued all the same, since the test
// saves them directly. Stock follows the line's quantity even where no batch is written, as for a
// receipt without reference.
const Scenario SCENARIOS[] = {
    {"ReceiptStoresItsBatch",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = t.draft(201);
       t.receipt(*document, "10", "2013.05.05", "L-17");
       return document;
     },
     Invoice::INCOMING, "| 10", {}, "L-17/2013.05.05/10.0/0.0", "10.0"},
    {"ReceiptWithoutReferenceStoresNoBatch",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = t.draft(201);
       t.receipt(*document, "10", "2013.05.05", "");
       return document;
     },
     Invoice::INCOMING, "| 10", {WANTED}, "", "10.0"},
    {"ReceiptDateNotInTheCheckedForm",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = t.draft(201);
       // The date is reported, yet stored just as typed.
       t.receipt(*document, "10", "2013.5.5", "L-17");
       return document;
     },
     Invoice::INCOMING, "| 10", {BAD_DATE}, "L-17/2013.5.5/10.0/0.0", "10.0"},
    {"ReceiptDateOfLetters",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = t.draft(201);
       t.receipt(*document, "10", "ma", "L-17");
       return document;
     },
     0, "| 10", {BAD_DATE}, "", "0.0"},
    {"ReceiptWithoutDate",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = t.draft(201);
       // An empty date counts as missing data, not as a bad date, and like an empty reference it
       // keeps the batch from being stored.
       t.receipt(*document, "10", "", "L-17");
       return document;
     },
     Invoice::INCOMING, "| 10", {WANTED}, "", "10.0"},
    {"TwoRowsFromOneBatch", [](BatchScenarioTest& t) { return taking(t, {{"3", 1}, {"4", 1}}); }, Invoice::INVOICE,
     "L-17=7 (1) L-18=0 (5) | 3 4", {}, "L-17/2013.05.05/10.0/9.0 L-18/2013.06.01/5.0/0.0", "-7.0"},
    {"TakingMoreThanIsLeft", [](BatchScenarioTest& t) { return taking(t, {{"9", 1}}); }, 0,
     "L-17=9 (-1) L-18=0 (5) | 9", {OUT_OF_STOCK}, "L-17/2013.05.05/10.0/2.0 L-18/2013.06.01/5.0/0.0", "0.0"},
    {"RowWithoutBatch", [](BatchScenarioTest& t) { return taking(t, {{"3", 0}}); }, Invoice::INVOICE,
     "| -", {WANTED},
     "L-17/2013.05.05/10.0/2.0 L-18/2013.06.01/5.0/0.0", "-3.0"},
    {"RowQuantityEdited",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = taking(t, {{"3", 1}});
       InvoiceItem* item = document->items[0];
       // Three steps make up one edit: the row's value, the batch entry, which moves its use from
       // 3 to 5, and the line's total. Left are 10 - 2 - 5 = 3.
       quantityOf(item, 1)->value = "5";
       outgoing(item, 1)->onQuantityChanged("5");
       item->setQuantity(dec("5"));
       return document;
     },
     Invoice::INVOICE, "L-17=5 (3) L-18=0 (5) | 5", {}, "L-17/2013.05.05/10.0/7.0 L-18/2013.06.01/5.0/0.0", "-5.0"},
    {"AnotherBatchPicked",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = taking(t, {{"3", 1}});
       // Picking L-18 must also give the 3 back to L-17, which returns to 0 used and 8 left.
       t.take(document->items[0], 1, 2);
       return document;
     },
     Invoice::INVOICE, "L-17=0 (8) L-18=3 (2) | 3", {}, "L-17/2013.05.05/10.0/2.0 L-18/2013.06.01/5.0/3.0", "-3.0"},
    {"RowDeleted",
     [](BatchScenarioTest& t) {
       std::unique_ptr<Invoice> document = taking(t, {{"3", 1}, {"4", 1}});
       // The 4 of the deleted row is given back before any save, leaving 8 - 3 = 5. The line's
       // quantity is lowered separately below.
       listOf(document->items[0])->markRowForDelete(2);
       document->items[0]->setQuantity(dec("3"));
       return document;
     },
     Invoice::INVOICE, "L-17=3 (5) L-18=0 (5) | 3", {}, "L-17/2013.05.05/10.0/5.0 L-18/2013.06.01/5.0/0.0", "-3.0"},
    {"ReturnEmptiesTheBatch", [](BatchScenarioTest& t) { return returned(t, "-3"); }, Invoice::INCOMING, "L-17=3 (0) | -3",
     {}, "L-17/2013.05.05/10.0/10.0", "-3.0"},
    {"ReturnLeavesSomeInTheBatch", [](BatchScenarioTest& t) { return returned(t, "-2"); }, Invoice::INCOMING,
     "L-17=2 (1) | -2", {STILL_ON_STOCK}, "L-17/2013.05.05/10.0/9.0", "-2.0"},
    {"ReturnOfMoreThanWasIssued", [](BatchScenarioTest& t) { return returned(t, "-4"); }, 0, "L-17=4 (-1) | -4",
     {OUT_OF_STOCK}, "L-17/2013.05.05/10.0/7.0", "0.0"},
    {"CopiedInvoiceTakesAgain",
     [](BatchScenarioTest& t) { return t.followUp(*issuedInvoice(t, {{"3", 1}}), Invoice::OPEN_INVOICE); },
     Invoice::INVOICE, "L-17=3 (4) | 3", {}, "L-17/2013.05.05/10.0/6.0", "-6.0"},
    {"StornoGivesBack", [](BatchScenarioTest& t) { return t.followUp(*issuedInvoice(t, {{"3", 1}, {"4", 1}}), Invoice::OPEN_STORNO); },
     Invoice::STORNO, "L-17=0 (3) | 3 4", {}, "L-17/2013.05.05/10.0/0.0", "0.0"},
    // Issued documents count their own quantities in the stored batches already.
    {"IssuedReturnOpenedAgain",
     [](BatchScenarioTest& t) { return issuedAndOpened(t, returned(t, "-3"), Invoice::INCOMING); }, 0, "L-17=0 (0) | -", {},
     "L-17/2013.05.05/10.0/10.0", "-3.0"},
    {"IssuedInvoiceOpenedAgain", [](BatchScenarioTest& t) { return issuedInvoice(t, {{"6", 1}}); }, 0, "L-17=0 (4) | 6", {},
     "L-17/2013.05.05/10.0/6.0", "-6.0"},
    {"IssuedStornoOpenedAgain",
     [](BatchScenarioTest& t) {
       // The invoice takes 7 and its storno gives 7 back, so 10 are left, while the reopened rows
       // still show 3 and 4.
       return issuedAndOpened(t, t.followUp(*issuedInvoice(t, {{"3", 1}, {"4", 1}}), Invoice::OPEN_STORNO),
                              Invoice::STORNO);
     },
     0, "L-17=0 (10) | 3 4", {}, "L-17/2013.05.05/10.0/0.0", "0.0"},
};

TEST_P(BatchScenarioTest, CountsChecksAndIssues) {
  const Scenario& scenario = GetParam();
  ::testing::internal::CaptureStderr();
  std::unique_ptr<Invoice> document = scenario.build(*this);
  EXPECT_EQ(scenario.messages, check(*document));
  EXPECT_EQ(scenario.uses, uses(*document));
  if (scenario.issue) {
    EXPECT_TRUE(save(*document, scenario.issue));
  }
  // Ends the capture begun above; the warnings are shown just when the batch comparison fails.
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(scenario.stored, batches()) << warnings;
  EXPECT_EQ(scenario.stock, stock());
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchScenarioTest, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}
