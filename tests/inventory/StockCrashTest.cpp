/*
 * Kills a process in the middle of issuing invoices and checks that the stock still fits the
 * documents that were stored. The child issues documents one after another, writing READY after
 * each, then writes STOPPED at the chosen point and waits to be killed. The parent then opens the
 * same database again and works out from the stored lines what the stock should be. Database
 * connections are not shared: the parent closes its own before the child starts, and each side
 * opens one through reopen().
 */
#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "InventoryTestSupport.h"
#include "InvoiceItem.h"
#include "KilledChild.h"

#include <unistd.h>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

// Where the child stops, on its third document, to be killed there.
enum Point { BETWEEN_DOCUMENTS, IN_A_LINE_SAVE, BEFORE_THE_STOCK_MOVES, AFTER_THE_STOCK_MOVED };

const char READY = 1;
const char STOPPED = 2;

// A hook that tells the parent through `signal` and waits to be killed when
// the save of the third document reaches it.
class Tripwire : public Korvane::Plugin::EntityPlugin {
public:
  // The weight places the hook among the others that run on a save, and onLines chooses whether it
  // reacts to lines or to whole documents.
  Tripwire(Korvane::Plugin::PluginContainer* container, int weight, bool onLines, int signal)
      : EntityPlugin(container), onLines(onLines), signal(signal) {
    saveWeight = weight;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return std::string(entityClass.getClassName()) == (onLines ? "InvoiceItem" : "Invoice");
  }
  bool save(Korvane::Entity*) const override {
    // With three lines a document, the first two documents make six line saves, so 3 * 3 - 1 = 8
    // is the second line of the third document. For whole documents the third save is meant. The
    // counter is mutable because save() is const.
    if (++documents == (onLines ? 3 * 3 - 1 : 3)) stop(signal);
    return true;
  }
  // Does not return, so a save that reaches it stays unfinished until the kill. pause() ends when
  // a signal has been handled, hence the loop.
  [[noreturn]] static void stop(int signal) {
    if (write(signal, &STOPPED, 1) == 1)
      for (;;) pause();
    _exit(3);
  }

private:
  bool onLines;
  int signal;
  mutable int documents = 0;
};

class StockCrashTest : public StockTest, public ::testing::WithParamInterface<Point> {
protected:
  // The db pointer belongs to the settings object, so it has to be fetched again whenever that
  // object is replaced.
  void reopen() {
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
  }

  // Issues documents of three lines each, telling `signal` after each one.
  [[noreturn]] void issueUntilKilled(Point point, int signal) {
    reopen();
    if (point != BETWEEN_DOCUMENTS) {
      Korvane::Plugin::PluginContainer* wires = new Korvane::Plugin::PluginContainer(&app, "Wires", "Wires", "1", "");
      // The plug-in moves the stock at save weight 110: a hook at 105 stops before it and one at
      // 150 after it.
      const int weight = point == AFTER_THE_STOCK_MOVED ? 150 : 105;
      wires->modules.append(new Tripwire(wires, weight, point == IN_A_LINE_SAVE, signal));
      app.plugins.append(wires);
      // The proxy is made anew once the extra container is in the list, so that it takes in the
      // new hook.
      app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
    }
    // The limit only ends a child that nobody stops; it then leaves with 0, while a failed save or
    // write gives 2.
    for (int n = 1; n <= 50; n++) {
      std::unique_ptr<Invoice> invoice = draft(Invoice::OPEN_INVOICE);
      // The quantities vary so that a lost or doubled document shows in the sums: product 1 is
      // sold as 2, 3, 1 and suite 2 as 2, 1, 2 in the first three documents.
      line(*invoice, InvoiceItem::ITEM_PRODUCT, 1, std::to_string(n % 3 + 1).c_str());
      line(*invoice, InvoiceItem::ITEM_PRODUCT, 4, "2");
      line(*invoice, InvoiceItem::ITEM_SUITE, 2, std::to_string(n % 2 + 1).c_str());
      if (!save(*invoice, Invoice::INVOICE)) _exit(2);
      if (write(signal, &READY, 1) != 1) _exit(2);
      if (point == BETWEEN_DOCUMENTS && n == 3) Tripwire::stop(signal);
    }
    _exit(0);
  }

  // The quantity of a product taken by the stored issued invoices.
  std::string taken(int product) {
    // A suite line counts its quantity times that of the product in the suite, and a plain product
    // line counts times 1. The join goes one level deep, which is enough for suite 2, as it holds
    // no other suite.
    return query("select coalesce(sum(ii.quantity * coalesce(si.quantity, 1)), 0) from t_invoiceitem ii join t_invoice i on "
                 "i.t_invoice_id=ii.t_invoice_1 left join t_suiteitem si on si.t_suite_2=ii.t_suite_1 where "
                 "i.t_invoicestatus_1=151 and (ii.t_product_1=" + std::to_string(product) + " or si.t_product_1=" +
                 std::to_string(product) + ")");
  }
};

TEST_P(StockCrashTest, AKilledSaveLeavesTheStockInStepWithTheStoredDocuments) {
  // An SQLite connection must not be carried into a child process, so it is closed first.
  settings.reset();
  app.settings = nullptr;
  const KilledChild child([&](int signal) { issueUntilKilled(GetParam(), signal); }, STOPPED);
  ASSERT_TRUE(child.stopped);
  ASSERT_TRUE(child.killed);
  const int issued = child.steps;
  // Between documents the third one is already stored; at the other points the child dies during
  // its save, so two count.
  EXPECT_EQ(GetParam() == BETWEEN_DOCUMENTS ? 3 : 2, issued);

  reopen();
  EXPECT_EQ("ok", query("PRAGMA integrity_check"));
  // The document being saved when the child died is gone with its stock change.
  EXPECT_EQ(issued, count("t_invoice where t_invoicestatus_1=151"));
  EXPECT_EQ(3 * issued, count("t_invoiceitem"));
  // Both sides are calculated by SQLite, so they are written alike. After two documents product 1
  // stands at 10 - (2 + 3) = 5.
  EXPECT_EQ(query("select 10 - " + taken(1)), query("select count from t_inventory where t_product_1=1"));
  // Product 4 starts without a count, which is taken as 0, so its stock goes negative: after two
  // documents 4 sold singly and 3 in suites give -7.
  EXPECT_EQ(query("select 0 - " + taken(4)), query("select count from t_inventory where t_product_1=4"));
}

std::string pointName(const ::testing::TestParamInfo<Point>& info) {
  // Indexed by the value of Point, so the names have to keep the order of the enum. GoogleTest
  // accepts only letters, digits and underscores in them.
  const char* const names[] = {"BetweenDocuments", "InALineSave", "BeforeTheStockMoves", "AfterTheStockMoved"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(AtSeveralPoints, StockCrashTest,
                         ::testing::Values(BETWEEN_DOCUMENTS, IN_A_LINE_SAVE, BEFORE_THE_STOCK_MOVES, AFTER_THE_STOCK_MOVED),
                         pointName);

}
