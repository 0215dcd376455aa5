/*
 * Checks at model level, without the editor, which saved documents change the stock and by how
 * much. Documents are built with the shared fixture's draft and line, stored with save in a given
 * status, and the stock is read back as one text. The tests cover the direction for each status,
 * the intake marks on a stock row, movement only on a status change, and undoing through a refused
 * update or the caller's rollback.
 */
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

const InvoiceItem::ITEM_TYPE PRODUCT = InvoiceItem::ITEM_PRODUCT;
const InvoiceItem::ITEM_TYPE SUITE = InvoiceItem::ITEM_SUITE;
const InvoiceItem::ITEM_SOURCE_TYPE ENTERED = InvoiceItem::SOURCE_ENTERED;
const InvoiceItem::ITEM_SOURCE_TYPE DELIVERED = InvoiceItem::SOURCE_DELIVERY;

struct Line {
  InvoiceItem::ITEM_TYPE type;
  int catalogueId;
  const char* quantity;
  const char* price;
  InvoiceItem::ITEM_SOURCE_TYPE source;
};

// Product 2 has a row but is not stock-kept, product 3 has no row, and product 4 has a row with an
// empty count.
const char* const UNCHANGED = "1=10.0 2=10.0 4=-";

class StockMovementTest : public StockTest {
protected:
  // The stock row of a product: "count|refresh|intake line index" where the
  // index is the position of the recorded line on the document, "-" for none.
  std::string intake(const Invoice& document, int productId) {
    const std::string row = query("select coalesce(count, '-') || '|' || coalesce(refresh, '-') || '|' || "
                                  "coalesce(t_invoiceitem_1, '-') from t_inventory where t_product_1=" +
                                  std::to_string(productId));
    // The line id stands after the last bar. Text without a bar means that the product has no
    // stock row, which is answered as "none".
    const size_t bar = row.rfind('|');
    if (bar == std::string::npos) return "none";
    const std::string lineId = row.substr(bar + 1);
    std::string index = "-";
    // Turns the stored line id into a position, so expectations do not depend on ids. The document
    // has to be the saved object itself; an id that is not among its lines also leaves "-".
    for (FX::FXint i = 0; i < document.items.no(); i++) {
      if (std::to_string(document.items[i]->getId()) == lineId) index = std::to_string(i);
    }
    std::string head = row.substr(0, bar);
    const std::string today = query("select current_date");
    // The day of the run is replaced by a fixed word so that the expected text can be constant;
    // another date would stay visible and fail the comparison.
    const size_t at = head.find(today);
    if (at != std::string::npos) head.replace(at, today.size(), "today");
    return head + "|" + index;
  }
};

TEST_F(StockMovementTest, EachStatusMovesItsLinesOnce) {
  // The sign comes from status, quantity and price together: an invoice line of 3 gives 10 - 3 =
  // 7.0, with a negative price 10 + 3 = 13.0. One suite 1 stands for 3 of product 1 and 2 of
  // product 4, nested suites included, so two of them give 10 - 6 = 4.0 and 0 - 4 = -4.0. Lines of
  // delivered goods are skipped by invoices, incoming ones too, but counted by delivery notes.
  // `otherSeller` reverses what a revoked note does.
  struct Case {
    const char* what;
    int status;
    bool otherSeller;
    std::vector<Line> lines;
    const char* stock;
  } cases[] = {
    {"invoice takes out", 151, false, {{PRODUCT, 1, "3", "100", ENTERED}}, "1=7.0 2=10.0 4=-"},
    {"a negative price brings back", 151, false, {{PRODUCT, 1, "3", "-100", ENTERED}}, "1=13.0 2=10.0 4=-"},
    {"two lines of a product", 151, false, {{PRODUCT, 1, "2", "100", ENTERED}, {PRODUCT, 1, "5", "100", ENTERED}},
     "1=3.0 2=10.0 4=-"},
    {"not stock-kept", 151, false, {{PRODUCT, 2, "3", "100", ENTERED}}, UNCHANGED},
    {"no stock row stays none", 151, false, {{PRODUCT, 3, "3", "100", ENTERED}}, UNCHANGED},
    {"an empty count counts as 0", 151, false, {{PRODUCT, 4, "2", "100", ENTERED}}, "1=10.0 2=10.0 4=-2.0"},
    {"nested suites multiply through", 151, false, {{SUITE, 1, "2", "100", ENTERED}}, "1=4.0 2=10.0 4=-4.0"},
    {"a negative suite line brings back", 151, false, {{SUITE, 1, "1", "-5", ENTERED}}, "1=13.0 2=10.0 4=2.0"},
    {"invoice skips delivered goods", 151, false,
     {{PRODUCT, 1, "3", "100", DELIVERED}, {SUITE, 1, "1", "100", DELIVERED}}, UNCHANGED},
    {"storno", 152, false, {{PRODUCT, 1, "-1", "100", ENTERED}}, "1=11.0 2=10.0 4=-"},
    {"correction", 153, false, {{PRODUCT, 1, "1", "100", ENTERED}}, "1=9.0 2=10.0 4=-"},
    {"delivery note counts delivered goods", 451, false,
     {{PRODUCT, 1, "3", "100", DELIVERED}, {SUITE, 2, "1", "100", DELIVERED}}, "1=7.0 2=10.0 4=-1.0"},
    {"own use", 651, false, {{PRODUCT, 1, "1", "100", ENTERED}}, "1=9.0 2=10.0 4=-"},
    {"product issue", 801, false, {{PRODUCT, 1, "1", "100", ENTERED}}, "1=9.0 2=10.0 4=-"},
    {"incoming invoice brings in", 251, false,
     {{PRODUCT, 1, "4", "100", ENTERED}, {PRODUCT, 3, "2", "100", ENTERED}, {PRODUCT, 4, "5", "100", ENTERED}},
     "1=14.0 2=10.0 3=2.0 4=5.0"},
    {"incoming skips delivered goods", 251, false, {{PRODUCT, 1, "4", "100", DELIVERED}}, UNCHANGED},
    {"incoming delivery note", 252, false, {{PRODUCT, 1, "1", "100", ENTERED}}, "1=11.0 2=10.0 4=-"},
    {"own revoked delivery note brings back", 452, false,
     {{PRODUCT, 1, "3", "100", DELIVERED}, {PRODUCT, 1, "1", "100", ENTERED}}, "1=14.0 2=10.0 4=-"},
    {"another seller's revoked note takes out", 452, true, {{PRODUCT, 1, "3", "100", ENTERED}}, "1=7.0 2=10.0 4=-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier rounds may have changed counts or added a row for product 3, so each round starts
    // again from UNCHANGED.
    sql("update t_inventory set count=10 where t_inventory_id in (1, 2); update t_inventory set count=NULL where "
        "t_inventory_id=4; delete from t_inventory where t_inventory_id not in (1, 2, 4);");
    std::unique_ptr<Invoice> document = draft(c.status, c.otherSeller);
    for (const Line& l : c.lines) line(*document, l.type, l.catalogueId, l.quantity, l.price, l.source);
    ASSERT_TRUE(save(*document, c.status));
    EXPECT_EQ(c.stock, stock());
    // A second save in the same status moves nothing more.
    ASSERT_TRUE(document->store(db));
    EXPECT_EQ(c.stock, stock());
  }
}

TEST_F(StockMovementTest, DocumentsThatDoNotMoveStock) {
  // No reset is needed between the rounds as none may move anything. The suite line checks that
  // its parts stay put as well.
  for (int status : {101, 102, 103, 104, 154, 201, 202, 301, 302, 303, 351, 352, 353, 401, 501, 502, 551, 552, 601}) {
    SCOPED_TRACE(status);
    std::unique_ptr<Invoice> document = draft(status);
    line(*document, PRODUCT, 1, "3");
    line(*document, SUITE, 1, "1");
    ASSERT_TRUE(save(*document, status));
    EXPECT_EQ(UNCHANGED, stock());
  }
}

TEST_F(StockMovementTest, IntakeRecordsTheDayAndTheFirstLineThatBroughtGoods) {
  struct Case {
    const char* what;
    std::vector<Line> lines;
    int product;
    const char* row;
  } cases[] = {
    {"a new stock row", {{PRODUCT, 3, "4", "100", ENTERED}}, 3, "4.0|today|0"},
    {"the first line only", {{PRODUCT, 1, "4", "0", ENTERED}, {PRODUCT, 1, "2", "100", ENTERED}}, 1, "16.0|today|0"},
    {"a first line of no quantity records none", {{PRODUCT, 1, "0", "100", ENTERED}, {PRODUCT, 1, "4", "100", ENTERED}},
     1, "14.0|today|-"},
    {"a first line of a negative price records none", {{PRODUCT, 3, "3", "-5", ENTERED}}, 3, "-3.0|today|-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Invoice> document = draft(Invoice::INCOMING);
    for (const Line& l : c.lines) line(*document, l.type, l.catalogueId, l.quantity, l.price, l.source);
    // Clears the day and line left by the round before, so that the marks read afterwards come
    // from this save; product 3 loses its row to be a new one again.
    sql("update t_inventory set count=10, t_invoiceitem_1=NULL, refresh=NULL where t_product_1=1; delete from "
        "t_inventory where t_product_1=3;");
    ASSERT_TRUE(save(*document, Invoice::INCOMING));
    EXPECT_EQ(c.row, intake(*document, c.product));
  }
}

TEST_F(StockMovementTest, StockMovesWhenTheStatusChangesAndNotOtherwise) {
  std::unique_ptr<Invoice> note = draft(Invoice::OPEN_DELIVERY);
  line(*note, PRODUCT, 1, "3");
  ASSERT_TRUE(save(*note, Invoice::OPEN_DELIVERY));
  EXPECT_EQ(UNCHANGED, stock());
  ASSERT_TRUE(save(*note, Invoice::DELIVERY));
  EXPECT_EQ("1=7.0 2=10.0 4=-", stock());
  ASSERT_TRUE(save(*note, Invoice::DELIVERY));
  EXPECT_EQ("1=7.0 2=10.0 4=-", stock());
  // Revoked by the owner: the goods come back.
  ASSERT_TRUE(save(*note, Invoice::REVOKED_DELIVERY));
  EXPECT_EQ("1=10.0 2=10.0 4=-", stock());

  // A document opened again knows its stored status.
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  line(*invoice, PRODUCT, 1, "2");
  ASSERT_TRUE(save(*invoice, Invoice::INVOICE));
  std::unique_ptr<Invoice> opened(new Invoice(invoice->getId()));
  opened->init(db);
  opened->loadInvoice(db);
  opened->loadInvoiceItems(db);
  // Without its lines the reopened invoice could move nothing, and the unchanged stock below would
  // prove nothing.
  ASSERT_EQ(1, opened->items.no());
  ASSERT_TRUE(opened->store(db));
  EXPECT_EQ("1=8.0 2=10.0 4=-", stock());
}

TEST_F(StockMovementTest, ARefusedStockChangeUndoesTheWholeSave) {
  sql("create trigger refuse before update on t_inventory begin select raise(abort, 'refused'); end;");
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  // Product 3 has no stock row and so runs no update; the trigger is hit by product 1, when the
  // save is already under way.
  line(*invoice, PRODUCT, 3, "1");
  line(*invoice, PRODUCT, 1, "2");
  const int predicted = invoice->getId();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(save(*invoice, Invoice::INVOICE));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("refused")) << err;
  EXPECT_EQ(0, count("t_invoice"));
  EXPECT_EQ(0, count("t_invoiceitem"));
  EXPECT_EQ(UNCHANGED, stock());
  // The object is put back as well: it keeps the id it had before the save, and its line has none
  // again.
  EXPECT_EQ(predicted, invoice->getId());
  EXPECT_EQ(0, invoice->items[0]->getId());

  // Once the stock may change, the same object saves and moves once.
  sql("drop trigger refuse;");
  // A plain store is enough, because the object still carries the issued status from the failed
  // save. Its reference gets number 1, so the refused try used none up.
  ASSERT_TRUE(invoice->store(db));
  EXPECT_EQ("2024/000001", str(invoice->reference));
  EXPECT_EQ("1=8.0 2=10.0 4=-", stock());
}

TEST_F(StockMovementTest, TheCallersRollbackTakesTheStockChangeBack) {
  std::unique_ptr<DBTransaction> outer(db->tx(""));
  std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
  line(*invoice, PRODUCT, 1, "2");
  ASSERT_TRUE(save(*invoice, Invoice::INVOICE));
  EXPECT_EQ("1=8.0 2=10.0 4=-", stock());
  ASSERT_TRUE(outer->rollback());
  EXPECT_EQ(UNCHANGED, stock());
  EXPECT_EQ(0, count("t_invoice"));
}

TEST_F(StockMovementTest, DeletingMovesNoStock) {
  for (int status : {Invoice::OPEN_INVOICE, Invoice::DELIVERY}) {
    SCOPED_TRACE(status);
    std::unique_ptr<Invoice> document = draft(status);
    line(*document, PRODUCT, 1, "2");
    ASSERT_TRUE(save(*document, status));
    // Read after the save, because a delivery note has taken its goods out by then: deleting it
    // must not bring them back.
    const std::string before = stock();
    EXPECT_TRUE(document->remove(db));
    EXPECT_EQ(before, stock());
    EXPECT_EQ(0, count("t_invoice where t_invoice_id=" + std::to_string(document->getId())));
  }
}

}
