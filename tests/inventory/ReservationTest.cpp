/*
 * Follows stock reservations through the life of a draft invoice. A line reserves when a
 * BookingData hangs on it under MISCDATA_NAME: saving the draft writes a row to t_inventorybooking
 * and puts the row's id into the data, and loading the document builds the data again from the
 * row. Issuing the document, turning it into another kind or deleting it removes the rows. The
 * tests compare both sides, the data on the lines through bookingOf() and the table through
 * reservations().
 */
#include "BookingData.h"
#include "FaultSweep.h"
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Plugin::Inventory::Booking::BookingData;
using Korvane::Plugin::Inventory::Booking::MISCDATA_NAME;

namespace {

class ReservationTest : public StockTest {
protected:
  // A draft invoice whose product lines (of products 1 and 3) reserve.
  std::unique_ptr<Invoice> reservingDraft() {
    std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
    reserve(line(*invoice, InvoiceItem::ITEM_PRODUCT, 1, "4"), "2024-03-20 12:00:00");
    reserve(line(*invoice, InvoiceItem::ITEM_PRODUCT, 3, "1.5"), "");
    // This line has the same product as the first but no booking, so it shows that reserving goes
    // by line and not by product.
    line(*invoice, InvoiceItem::ITEM_PRODUCT, 1, "2");
    return invoice;
  }

  static BookingData* reserve(InvoiceItem* item, const char* expires) {
    // The id 0 stands for a reservation without a row yet; a successful save replaces it with the
    // id of the inserted row.
    BookingData* booking = new BookingData(item, 0);
    booking->expires = expires;
    item->addMiscData(MISCDATA_NAME, booking);
    return booking;
  }

  // Answers null for a line without a booking, since a dynamic_cast of null gives null.
  static BookingData* bookingOf(const InvoiceItem* item) {
    return dynamic_cast<BookingData*>(item->getMiscData(MISCDATA_NAME));
  }

  // Every reservation as "line index:product:quantity:expires" of `document`'s lines.
  std::string reservations(const Invoice& document) {
    // The table names lines by id, which differs from run to run, so each id is turned into the
    // line's place in the document. A "?" marks a row that belongs to no line of this document. A
    // missing expiry shows as "-" and an empty one as nothing after the last colon.
    RowCollector rows;
    db->execute(&rows, "select t_invoiceitem_1, t_product_1, quantity, coalesce(expires, '-') from t_inventorybooking order "
                       "by t_inventorybooking_id", true);
    std::string text;
    for (const auto& row : rows.rows) {
      std::string index = "?";
      for (FX::FXint i = 0; i < document.items.no(); i++) {
        if (std::to_string(document.items[i]->getId()) == row[0]) index = std::to_string(i);
      }
      text += (text.empty() ? "" : " ") + index + ":" + row[1] + ":" + row[2] + ":" + row[3];
    }
    return text;
  }
};

TEST_F(ReservationTest, ADraftKeepsOneReservationPerReservingLine) {
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  EXPECT_EQ("0:1:4.0:2024-03-20 12:00:00 1:3:1.5:", reservations(*invoice));
  EXPECT_LT(0, bookingOf(invoice->items[0])->id);

  // The data keeps the row it inserted: a second save updates it.
  invoice->items[0]->setQuantity(dec("6"));
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  EXPECT_EQ("0:1:6.0:2024-03-20 12:00:00 1:3:1.5:", reservations(*invoice));
  // Reserving leaves the stock counts as they were; product 3 is absent because it has no stock
  // row.
  EXPECT_EQ("1=10.0 2=10.0 4=-", stock());

  std::unique_ptr<Invoice> opened = reopen(invoice->getId());
  ASSERT_EQ(3, opened->items.no());
  ASSERT_NE(nullptr, bookingOf(opened->items[0]));
  EXPECT_EQ(bookingOf(invoice->items[0])->id, bookingOf(opened->items[0])->id);
  EXPECT_EQ("2024-03-20 12:00:00", str(bookingOf(opened->items[0])->expires));
  // The loaded data has to point to the line of the reopened document, not to that of the first
  // object.
  EXPECT_EQ(opened->items[0], bookingOf(opened->items[0])->line);
  EXPECT_EQ("", str(bookingOf(opened->items[1])->expires));
  EXPECT_EQ(nullptr, bookingOf(opened->items[2]));
  ASSERT_TRUE(save(*opened, Invoice::OPEN_INVOICE));
  // Saving the reopened document updates the rows it was loaded from: there are still two, not
  // four.
  EXPECT_EQ(2, count("t_inventorybooking"));
}

TEST_F(ReservationTest, ALineLoadedWithTwoReservationsKeepsTheLastOne) {
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  const std::string lineId = std::to_string(invoice->items[0]->getId());
  // The id 50 is above those of the saved rows, so this reservation comes last in order of id.
  sql("insert into t_inventorybooking (t_inventorybooking_id, t_invoiceitem_1, t_product_1, expires, quantity) values (50, " +
      lineId + ", 1, '2024-04-01', 9);");
  std::unique_ptr<Invoice> opened = reopen(invoice->getId());
  ASSERT_NE(nullptr, bookingOf(opened->items[0]));
  EXPECT_EQ(50, bookingOf(opened->items[0])->id);
  EXPECT_EQ("2024-04-01", str(bookingOf(opened->items[0])->expires));
  opened->items[0]->setQuantity(dec("7"));
  ASSERT_TRUE(save(*opened, Invoice::OPEN_INVOICE));
  // Only the row the line kept, number 50, takes the new quantity of 7. The first row of the line
  // stays as it was, with 4.
  EXPECT_EQ("0:1:4.0:2024-03-20 12:00:00 1:3:1.5: 0:1:7.0:2024-04-01", reservations(*opened));
}

TEST_F(ReservationTest, IssuingOrAnotherKindOfDocumentRemovesTheReservations) {
  for (int status : {Invoice::INVOICE, Invoice::OPEN_OFFER}) {
    SCOPED_TRACE(status);
    std::unique_ptr<Invoice> invoice = reservingDraft();
    ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
    ASSERT_EQ(2, count("t_inventorybooking"));
    ASSERT_TRUE(save(*invoice, status));
    EXPECT_EQ(0, count("t_inventorybooking"));
    // The data stays on the line, but its id goes back to 0 because its row is gone.
    EXPECT_EQ(0, bookingOf(invoice->items[0])->id);
  }
}

TEST_F(ReservationTest, DeletingReleasesTheReservationsWithoutTouchingTheStock) {
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  // A second draft with the same products shows that deleting goes by document. Its rows have to
  // stay, and a row left over from the first would appear as "?".
  std::unique_ptr<Invoice> other = reservingDraft();
  ASSERT_TRUE(save(*other, Invoice::OPEN_INVOICE));
  EXPECT_TRUE(invoice->remove(db));
  EXPECT_EQ(0, count("t_invoice where t_invoice_id=" + std::to_string(invoice->getId())));
  EXPECT_EQ("0:1:4.0:2024-03-20 12:00:00 1:3:1.5:", reservations(*other));
  EXPECT_EQ("1=10.0 2=10.0 4=-", stock());
}

TEST_F(ReservationTest, ARefusedDeleteKeepsTheDocumentAndItsReservations) {
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  // The trigger refuses only the row of the document itself, so lines or reservations deleted
  // before it have to come back with the rollback.
  sql("create trigger refuse before delete on t_invoice begin select raise(abort, 'refused'); end;");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(invoice->remove(db));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, count("t_invoice"));
  EXPECT_EQ(3, count("t_invoiceitem"));
  EXPECT_EQ("0:1:4.0:2024-03-20 12:00:00 1:3:1.5:", reservations(*invoice));
}

// Each statement of a reserving draft's save, and of its deletion, failed in turn.
TEST_F(ReservationTest, SavingAndDeletingAReservingDraftMeetAFaultAtEachStatement) {
  std::unique_ptr<Invoice> invoice;
  FaultSweep saving(db);
  // The three functions are the preparation, the step to be failed and a reading of the result.
  // Each attempt starts from a new draft, because a failed save may have left ids in the old one.
  saving.run({[&] { invoice = reservingDraft(); }, [&] { return save(*invoice, Invoice::OPEN_INVOICE); },
              [&] { return savedState(*invoice); }});
  invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  // The id is kept apart because the preparation below replaces the invoice object on each
  // attempt.
  const int id = invoice->getId();
  FaultSweep deleting(db);
  const FaultSweep::Result result = deleting.run({[&] {
                                                    // The document is loaded afresh from the database,
                                                    // with its lines, so the removal does not depend on
                                                    // what a failed attempt left in memory.
                                                    invoice.reset(new Invoice(id));
                                                    invoice->init(db);
                                                    invoice->loadInvoice(db);
                                                    invoice->loadInvoiceItems(db);
                                                  },
                                                  [&] { return invoice->remove(db); }, {}});
  EXPECT_EQ(0u, result.clean.at("t_inventorybooking").size());
}

TEST_F(ReservationTest, ARefusedReservationUndoesTheSave) {
  // Product 3 is on the second line, so the refusal hits one of two reservations, and the
  // document, its lines and the other reservation have to be undone with it.
  sql("create trigger refuse before insert on t_inventorybooking when new.t_product_1=3 begin select raise(abort, "
      "'refused'); end;");
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(save(*invoice, Invoice::OPEN_INVOICE));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, count("t_invoice"));
  EXPECT_EQ(0, count("t_inventorybooking"));

  // The data named a row that the rollback took away: the next save stores it again.
  sql("drop trigger refuse;");
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  EXPECT_EQ("0:1:4.0:2024-03-20 12:00:00 1:3:1.5:", reservations(*invoice));
}

TEST_F(ReservationTest, ACopiedLineReservesNothing) {
  std::unique_ptr<Invoice> invoice = reservingDraft();
  ASSERT_TRUE(save(*invoice, Invoice::OPEN_INVOICE));
  // A copy that took the booking along would carry the id of the original's row, and two lines
  // would then claim one reservation. Neither a copied line nor a follow-up document gets it.
  InvoiceItem copy(invoice.get(), *invoice->items[0]);
  EXPECT_EQ(nullptr, copy.getMiscData(MISCDATA_NAME));
  Invoice follower(*invoice, Invoice::OPEN_INVOICE);
  ASSERT_EQ(3, follower.items.no());
  EXPECT_EQ(nullptr, follower.items[0]->getMiscData(MISCDATA_NAME));
}

}
