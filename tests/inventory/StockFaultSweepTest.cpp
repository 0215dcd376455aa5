#include "FaultSweep.h"
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

class StockFaultSweepTest : public StockTest {
protected:
  std::unique_ptr<Invoice> document;

  FaultSweep::Steps storing(int status, std::function<void()> fill) {
    return {[this, status, fill] {
              document = draft(status);
              // Cash: the save settles it at once.
              document->setPayment("Készpénz");
              document->paymentId = -1;
              document->paymentDelay = -1;
              fill();
              document->setStatus(Invoice::STATUS_TYPE(status));
              document->calculate();
            },
            [this] { return document->store(db); }, [this] { return savedState(*document); }};
  }
};

// A cash invoice that takes products and a suite of nested suites out of stock.
TEST_F(StockFaultSweepTest, IssuingAnInvoiceThatTakesFromStock) {
  FaultSweep sweep(db);
  const FaultSweep::Result result = sweep.run(storing(Invoice::INVOICE, [this] {
    line(*document, InvoiceItem::ITEM_PRODUCT, 1, "3");
    line(*document, InvoiceItem::ITEM_PRODUCT, 2, "1");
    line(*document, InvoiceItem::ITEM_PRODUCT, 4, "2");
    line(*document, InvoiceItem::ITEM_SUITE, 1, "1");
  }));
  EXPECT_GT(result.fired, 20u);
  EXPECT_EQ(1u, result.clean.at("t_settlement").size());
}

// An incoming invoice brings stock in, the first of a product without a stock row.
TEST_F(StockFaultSweepTest, AnIncomingInvoiceThatBringsStockIn) {
  FaultSweep sweep(db);
  sweep.run(storing(Invoice::INCOMING, [this] {
    line(*document, InvoiceItem::ITEM_PRODUCT, 1, "4");
    line(*document, InvoiceItem::ITEM_PRODUCT, 3, "2");
  }));
}

}
