/*
 * Checks that stored batches, stock and the records in memory stay in step when a document is
 * saved, refused, rolled back, saved again or revoked. Failures come from a trigger that refuses a
 * write, from the rollback of an enclosing transaction, or from a fault sweep over the store call.
 * After a trigger or a rollback the same document object is saved again and must take effect
 * exactly once. Further tests follow a delivery note into its invoice and look at the
 * product-change hook and a line's XML.
 */
#include "BatchTestSupport.h"
#include "DBTransaction.h"
#include "FaultSweep.h"
#include "XMLBuilder.h"

using namespace KorvaneTest;

namespace {

class BatchUnitTest : public BatchTest {
protected:
  // The abort makes the chosen write fail in the middle of a store. The trigger's name is fixed,
  // so one has to be dropped before the next is created.
  std::string refusing(const char* table, const char* event) {
    return std::string("create trigger refuse before ") + event + " on " + table +
           " begin select raise(abort, 'refused'); end;";
  }
  // Whether the document's batch records are unwritten, as "saved/key" each.
  static std::string records(const Invoice& document) {
    // A line's incoming batch comes first, then its outgoing rows from 1 upwards. The walk stops
    // at the first row without an outgoing entry; a row that merely has no batch is skipped.
    std::string text;
    for (FX::FXint i = 0; i < document.items.no(); i++) {
      InvoiceItem* item = document.items[i];
      if (IncomingBatchDataEntry* entry = incoming(item))
        if (entry->batch) text += std::string(entry->batch->saved ? "saved" : "unsaved") + "/" + std::to_string(entry->batch->pk) + " ";
      for (int row = 1; outgoing(item, row); row++)
        if (BatchData* batch = outgoing(item, row)->batch)
          text += std::string(batch->saved ? "saved" : "unsaved") + "/" + std::to_string(batch->pk) + " ";
    }
    return text;
  }
  std::string status(const Invoice& document) {
    return query("select t_invoicestatus_1 from t_invoice where t_invoice_id=" + std::to_string(document.getId()));
  }
};

TEST_F(BatchUnitTest, AReceiptRefusedByItsBatchOrItsStockIsUndoneWholeAndThenIssuedOnce) {
  for (const char* table : {"t_batch", "t_inventory"}) {
    SCOPED_TRACE(table);
    // Both passes share one database, and the first ends with an issued receipt.
    sql("delete from t_batch; update t_inventory set count=0;");
    std::unique_ptr<Invoice> document = draft(201);
    receipt(*document, "10", "2013.05.05", "L-17");
    // Stored as a draft first, so the refused issue has status 201 in the table to fall back to.
    ASSERT_TRUE(save(*document, 201));
    // A receipt inserts its batch but updates the stock row that the catalogue put there, so the
    // event differs by table.
    sql(refusing(table, std::string(table) == "t_batch" ? "insert" : "update"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save(*document, 251));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("", batches());
    EXPECT_EQ("0.0", stock());
    EXPECT_EQ("201", status(*document));
    // The object must be undone along with the database: if it kept a key or the saved mark, the
    // next save could take the batch for one already stored.
    EXPECT_EQ("unsaved/-1 ", records(*document));
    sql("drop trigger refuse;");
    ASSERT_TRUE(save(*document, 251));
    EXPECT_EQ("L-17/2013.05.05/10.0/0.0", batches());
    EXPECT_EQ("10.0", stock());
    EXPECT_EQ("saved/" + query("select t_batch_id from t_batch") + " ", records(*document));
  }
}

TEST_F(BatchUnitTest, AnIssueRefusedByItsStockLeavesTheBatchesAndIssuesOnceAfterwards) {
  storedBatch(1, "L-17", "2013.05.05", "10", "2");
  std::unique_ptr<Invoice> document = draft(101);
  issueLine(*document, {{"3", 1}, {"4", 1}});
  sql(refusing("t_inventory", "update"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(save(*document, 151));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("L-17/2013.05.05/10.0/2.0", batches());
  EXPECT_EQ("0.0", stock());
  // Both rows take batch 1, which has its key from the start; the unsaved mark shows that its new
  // count is still to be written.
  EXPECT_EQ("unsaved/1 unsaved/1 ", records(*document));
  sql("drop trigger refuse;");
  ASSERT_TRUE(save(*document, 151));
  EXPECT_EQ("L-17/2013.05.05/10.0/9.0", batches());
  EXPECT_EQ("-7.0", stock());
}

TEST_F(BatchUnitTest, AnOuterUnitRolledBackAfterAGoodIssueLeavesBatchesAndStock) {
  storedBatch(1, "L-17", "2013.05.05", "10", "2");
  std::unique_ptr<Invoice> document = draft(101);
  issueLine(*document, {{"3", 1}});
  std::unique_ptr<Invoice> received = draft(201);
  receipt(*received, "5", "2024.03.01", "L-20");
  {
    // Both saves succeed inside this outer unit, but nothing they wrote is final until it ends, so
    // its rollback has to reach the saved marks in memory as well as the tables.
    std::unique_ptr<DBTransaction> outer(db->tx(""));
    ASSERT_TRUE(save(*document, 151));
    ASSERT_TRUE(save(*received, 251));
    EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-20/2024.03.01/5.0/0.0", batches());
    outer->rollback();
  }
  EXPECT_EQ("L-17/2013.05.05/10.0/2.0", batches());
  EXPECT_EQ("0.0", stock());
  EXPECT_EQ("unsaved/1 ", records(*document));
  EXPECT_EQ("unsaved/-1 ", records(*received));
  ASSERT_TRUE(save(*document, 151));
  ASSERT_TRUE(save(*received, 251));
  EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-20/2024.03.01/5.0/0.0", batches());
  EXPECT_EQ("2.0", stock());
}

// Stored again in the status they were loaded in, issued documents of every
// kind that writes batches leave them as they are; revoking still gives back.
TEST_F(BatchUnitTest, BatchesMoveOnceOnTheSaveThatIssues) {
  storedBatch(1, "L-17", "2013.05.05", "100", "0");
  struct Case {
    int open;
    int issued;
    std::function<void(Invoice&)> fill;
  };
  // The cases build on one another. From L-17 the return takes 2, the invoice 3, the delivery note
  // 4, which its revoking gives back, and the last case 1: together the 6 expected at the end.
  const Case cases[] = {
      {201, 251, [this](Invoice& d) { receipt(d, "10", "2024.01.02", "R-1"); }},
      {202, 252, [this](Invoice& d) { receipt(d, "10", "2024.01.03", "R-2"); }},
      {201, 251, [this](Invoice& d) { returnLine(d, "-2", 1); }},
      {101, 151, [this](Invoice& d) { issueLine(d, {{"3", 1}}); }},
      {401, 451, [this](Invoice& d) { issueLine(d, {{"4", 1}}); }},
      {801, 801, [this](Invoice& d) { issueLine(d, {{"1", 1}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.issued);
    std::unique_ptr<Invoice> document = draft(c.open);
    c.fill(*document);
    ASSERT_TRUE(save(*document, c.issued));
    const std::string issued = batches();
    const std::string counted = stock();
    // The copy loaded here is issued already; saving it in that same status must not move batches
    // or stock a second time.
    std::unique_ptr<Invoice> again = reopen(document->getId());
    ASSERT_TRUE(save(*again, c.issued));
    EXPECT_EQ(issued, batches());
    EXPECT_EQ(counted, stock());
    if (c.issued != 451) continue;
    std::unique_ptr<Invoice> revoked = reopen(document->getId());
    revoked->setStatus(Invoice::REVOKED_DELIVERY);
    revoked->reloadItems(db);
    ASSERT_TRUE(revoked->store(db));
    EXPECT_NE(issued, batches());
  }
  EXPECT_EQ("L-17/2013.05.05/100.0/6.0 R-1/2024.01.02/10.0/0.0 R-2/2024.01.03/10.0/0.0", batches());
}

TEST_F(BatchUnitTest, ADeliveryNoteIssuedThenRevokedMovesOutAndBackAndItsInvoiceWritesNoBatch) {
  storedBatch(1, "L-17", "2013.05.05", "10", "0");
  storedBatch(2, "L-18", "2013.06.01", "5", "0");
  std::unique_ptr<Invoice> delivery = draft(401);
  issueLine(*delivery, {{"2", 1}, {"3", 1}});
  ASSERT_TRUE(save(*delivery, 451));
  EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-18/2013.06.01/5.0/0.0", batches());
  EXPECT_EQ("-5.0", stock());

  // The invoice taken over from it is offered what the note issued, one record per batch.
  std::unique_ptr<Invoice> invoice = draft(101);
  ASSERT_TRUE(save(*invoice, 101));
  ASSERT_EQ(1, invoice->loadDeliveryInvoiceItems(db));
  // The note's rows of 2 and 3 are pooled into one record of 5, taken over whole, so 0 is left.
  // L-18 is not offered, as the note issued nothing from it.
  EXPECT_EQ("L-17=5 (0) | 2 3", uses(*invoice));
  EXPECT_EQ(std::vector<std::string>{}, check(*invoice));
  ASSERT_TRUE(save(*invoice, 151));
  // The note has already moved the goods out, so issuing the invoice must not raise the count from
  // 5 to 10.
  EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-18/2013.06.01/5.0/0.0", batches());
  EXPECT_EQ("-5.0", stock());
  std::unique_ptr<Invoice> stored = reopen(invoice->getId());
  EXPECT_EQ("L-17: 2013.05.05", str(outgoing(stored->items[0], 2)->getPrintableText()));
  EXPECT_EQ("2 db L-17: 2013.05.05; 3 db L-17: 2013.05.05", str(stored->items[0]->toString(&app)));
  XMLBuilder::Document xml;
  stored->items[0]->toXml(&app, xml.createDocumentElement("tetelek"));
  const std::string text = str(xml.getXML());
  EXPECT_NE(std::string::npos, text.find("xmlns:batchitem=\"urn:korvane:plugin:batchitem\"")) << text;
  EXPECT_NE(std::string::npos, text.find("<batchitem:batchitem row=\"2\" reference=\"L-17\" date=\"2013.05.05\"/>"))
      << text;
  // The stored value, which ends in the batch key, must not show up as element text; the batch
  // goes out as an element in its own namespace instead.
  EXPECT_EQ(std::string::npos, text.find(">L-17: 2013.05.05 #1<")) << "the outgoing entry writes no itemdata element";

  std::unique_ptr<Invoice> second = draft(401);
  issueLine(*second, {{"1", 2}});
  ASSERT_TRUE(save(*second, 451));
  EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-18/2013.06.01/5.0/1.0", batches());
  std::unique_ptr<Invoice> revoked = reopen(second->getId());
  revoked->setStatus(Invoice::REVOKED_DELIVERY);
  revoked->reloadItems(db);
  ASSERT_TRUE(revoked->store(db));
  // Revoking the second note gives back just its own 1 from L-18; the 5 of the first note, by now
  // invoiced, stay issued.
  EXPECT_EQ("L-17/2013.05.05/10.0/5.0 L-18/2013.06.01/5.0/0.0", batches());
  EXPECT_EQ("-5.0", stock());
}

// The product-change hook of a batch entry kind, counted.
class CountingOutgoingEntry : public OutgoingBatchDataEntry {
public:
  using OutgoingBatchDataEntry::OutgoingBatchDataEntry;
  mutable int changes = 0;
  mutable int lastLine = 0;
  void onProductChanged(int line, Korvane::ListOfMessage&, FX::FXString) const override {
    changes++;
    lastLine = line;
  }
};

TEST_F(BatchUnitTest, TheCheckTellsAKindOfEveryChangeOfTheLinesProductOnce) {
  Korvane::Plugin::PluginContainer* container = app.plugins[2];
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = line(*document, InvoiceItem::ITEM_PRODUCT, 1, "3");
  CountingOutgoingEntry entry(container, item);
  // The last figure is the running total of calls. Meeting product 1 for the first time counts,
  // repeating it does not, going to 2 and back to 1 counts twice, and a service line leaves the
  // total at 3.
  const struct {
    int product;
    InvoiceItem::ITEM_TYPE type;
    int changes;
  } steps[] = {
      {1, InvoiceItem::ITEM_PRODUCT, 1}, {1, InvoiceItem::ITEM_PRODUCT, 1}, {2, InvoiceItem::ITEM_PRODUCT, 2},
      {2, InvoiceItem::ITEM_PRODUCT, 2}, {1, InvoiceItem::ITEM_PRODUCT, 3}, {2, InvoiceItem::ITEM_SERVICE, 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.product) + "/" + std::to_string(step.type));
    item->catalogueId = step.product;
    item->itemType = step.type;
    Korvane::ListOfMessage messages;
    entry.check(4, messages, "P");
    EXPECT_EQ(step.changes, entry.changes);
    for (FX::FXint i = 0; i < messages.no(); i++) delete messages[i];
  }
  EXPECT_EQ(4, entry.lastLine);
}

// The batch list adds no text of its own: a received line's XML is what it was.
TEST_F(BatchUnitTest, ABatchListAddsNoTextAndTheLinesXMLStaysAsItWas) {
  std::unique_ptr<Invoice> document = draft(201);
  receipt(*document, "10", "2013.05.05", "L-17");
  ASSERT_TRUE(save(*document, 251));
  std::unique_ptr<Invoice> stored = reopen(document->getId());
  InvoiceItem* item = stored->items[0];
  // Called for its effect, with the result unused: the shared list is then found in the document's
  // misc data under the line's key.
  incoming(item)->getList(db);
  auto* list = dynamic_cast<BatchDataList*>(stored->getMiscData(Korvane::Plugin::BatchItems::getItemDataKey(item).text()));
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("", str(list->getXMLText()));
  EXPECT_EQ("", str(list->getPrintableText()));
  XMLBuilder::Document xml;
  item->toXml(&app, xml.createDocumentElement("tetelek"));
  // The batch appears just as the ordinary item-data text "2013.05.05 L-17", with no batch element
  // or namespace of its own.
  EXPECT_EQ("<tetelek xmlns:itemdata=\"urn:korvaine:plugin:itemdata\"><tetel id=\"1\"><termeknev>tétel</termeknev>\n"
            "<besorszam></besorszam>\n<mennyegys>db</mennyegys>\n<menny>10</menny>\n<nettoegysegar>100</nettoegysegar>\n"
            "<nettoar>1000</nettoar>\n<afakulcs felirat=\"27%\">27</afakulcs>\n<afaertek>270</afaertek>\n"
            "<bruttoar>1270</bruttoar>\n<megjegyzes></megjegyzes>\n<itemdata:itemdata><itemdata:itemdata row=\"0\" "
            "name=\"Batch bevételezés\">2013.05.05 L-17</itemdata:itemdata>\n</itemdata:itemdata>\n</tetel>\n"
            "</tetelek>\n",
            str(xml.getXML()));
}

class BatchFaultSweepTest : public BatchTest {
protected:
  // A member, because the fill functions passed in by the tests work on the document that the
  // first step has just made.
  std::unique_ptr<Invoice> document;

  // Returns three steps: build a fresh document, store it, and turn its state in memory into text.
  // Status and totals are set while building, so the second step is the store call alone.
  FaultSweep::Steps issuing(int open, int issued, std::function<void()> fill) {
    // The function is captured by value because the steps are run after this call has returned.
    return {[this, open, issued, fill] {
              document = draft(open);
              fill();
              document->setStatus(Invoice::STATUS_TYPE(issued));
              document->calculate();
            },
            [this] { return document->store(db); },
            [this] {
              std::string text = savedState(*document);
              for (FX::FXint i = 0; i < document->items.no(); i++) {
                IncomingBatchDataEntry* entry = incoming(document->items[i]);
                // Mark and key are joined without a space, so a receipt not yet written adds "
                // 0-1": unsaved, key -1.
                if (entry && entry->batch) text += " " + std::to_string(entry->batch->saved) + std::to_string(entry->batch->pk);
                for (int row = 1; outgoing(document->items[i], row); row++)
                  if (BatchData* batch = outgoing(document->items[i], row)->batch) text += " " + std::to_string(batch->saved);
              }
              return text;
            }};
  }
};

TEST_F(BatchFaultSweepTest, IssuingAnInvoiceFromTwoBatches) {
  storedBatch(1, "L-17", "2013.05.05", "10", "2");
  storedBatch(2, "L-18", "2013.06.01", "5", "0");
  FaultSweep sweep(db);
  const FaultSweep::Result result =
      sweep.run(issuing(101, 151, [this] { issueLine(*document, {{"3", 1}, {"4", 2}, {"1", 1}}); }));
  // Batch 1 is taken in rows 1 and 3, so three rows give two entries here, not three.
  EXPECT_EQ(2u, result.clean.at("t_batch").size());
  // Keeps the sweep from passing when hardly any fault was raised.
  EXPECT_GT(result.fired, 10u);
}

TEST_F(BatchFaultSweepTest, IssuingAReceipt) {
  FaultSweep sweep(db);
  const FaultSweep::Result result =
      sweep.run(issuing(201, 251, [this] { receipt(*document, "10", "2013.05.05", "L-17"); }));
  EXPECT_EQ(1u, result.clean.at("t_batch").size());
}

}
