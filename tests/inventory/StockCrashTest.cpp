#include "InventoryTestSupport.h"
#include "InvoiceItem.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

class StockCrashTest : public StockTest {
protected:
  void reopen() {
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
  }

  // Issues documents until killed (at most 500), telling `ready` after each.
  [[noreturn]] void issueForever(int ready) {
    reopen();
    for (int n = 1; n <= 500; n++) {
      std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
      line(*invoice, InvoiceItem::ITEM_PRODUCT, 1, std::to_string(n % 3 + 1).c_str());
      line(*invoice, InvoiceItem::ITEM_PRODUCT, 4, "2");
      line(*invoice, InvoiceItem::ITEM_SUITE, 2, std::to_string(n % 2 + 1).c_str());
      const bool saved = save(*invoice, Invoice::INVOICE);
      const char mark = saved ? 1 : 0;
      if (write(ready, &mark, 1) != 1 || !saved) _exit(2);
    }
    _exit(0);
  }

  // The quantity of a product taken by the stored issued invoices.
  std::string taken(int product) {
    return query("select coalesce(sum(ii.quantity * coalesce(si.quantity, 1)), 0) from t_invoiceitem ii join t_invoice i on "
                 "i.t_invoice_id=ii.t_invoice_1 left join t_suiteitem si on si.t_suite_2=ii.t_suite_1 where "
                 "i.t_invoicestatus_1=151 and (ii.t_product_1=" + std::to_string(product) + " or si.t_product_1=" +
                 std::to_string(product) + ")");
  }
};

TEST_F(StockCrashTest, AKilledSaveLeavesTheStockInStepWithTheStoredDocuments) {
  settings.reset();
  app.settings = nullptr;
  for (int documents : {1, 2, 5, 9}) {
    SCOPED_TRACE(documents);
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_LE(0, child);
    if (child == 0) {
      close(pipeEnds[0]);
      issueForever(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    int seen = 0;
    char mark = 0;
    while (seen < documents && read(pipeEnds[0], &mark, 1) == 1 && mark == 1) seen++;
    // The child is inside its next save, at a point that differs from run to run.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_EQ(documents, seen);
    ASSERT_TRUE(WIFSIGNALED(status));

    reopen();
    EXPECT_EQ("ok", query("PRAGMA integrity_check"));
    EXPECT_LE(documents, count("t_invoice where t_invoicestatus_1=151"));
    EXPECT_EQ(query("select 10 - " + taken(1)), query("select count from t_inventory where t_product_1=1"));
    EXPECT_EQ(query("select 0 - " + taken(4)), query("select count from t_inventory where t_product_1=4"));
    settings.reset();
    app.settings = nullptr;
  }
  reopen();
}

}
