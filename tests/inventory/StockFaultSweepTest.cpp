#include "FaultSweep.h"
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

std::string stateOf(const Invoice& document) {
  std::string text = std::to_string(document.getId()) + "|" + std::to_string(document.isNew) + "|" +
                     str(document.reference) + "|" + std::to_string(document.storedStatus) + "|lines";
  for (FX::FXint i = 0; i < document.items.no(); i++) text += " " + std::to_string(document.items[i]->getId());
  return text;
}

class StockFaultSweepTest : public StockTest {
protected:
  std::unique_ptr<Invoice> document;

  FaultSweep::Steps storing(int status, std::function<void()> fill) {
    return {[this, status, fill] {
              document = draft(status);
              document->setPayment("Készpénz");
              fill();
              document->setStatus(Invoice::STATUS_TYPE(status));
              document->calculate();
            },
            [this] { return document->store(db); }, [this] { return stateOf(*document); }};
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
