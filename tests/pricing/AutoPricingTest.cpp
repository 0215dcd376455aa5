/*
 * Checks how a purchase price turns into a sale price, first as plain arithmetic, then on
 * catalogue rows, then inside a real invoice save. A small catalogue is laid down, a draft invoice
 * gets priced lines, and the resulting prices of all catalogue tables are read back as one string,
 * so an unwanted change shows as well as a wanted one. The save tests load the stock and pricing
 * plug-ins first, and expect a refused price update to leave the invoice stored.
 */
#include "AutoPricing.h"
#include "FaultSweep.h"
#include "InventoryTables.h"
#include "InvoiceTestSupport.h"
#include "PluginFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
namespace AutoPricing = Korvane::Plugin::AutoPricing;

namespace {

// Product 1 priced in HUF, product 2 in EUR (rate 293 of the delivered
// list), service 1 and suite 1 in HUF.
const char* const CATALOGUE =
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Csavar', 9, 15, 500, 1), (2, 1, 'Anya', 9, 15, 5, 2);"
    "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Szerelés', 3, 15, 800, 1);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Készlet', 9, 15, 900, 1);";
// Reads products in id order, then the service, then the suite, as in "500.0 5.0 | 800.0 | 900.0"
// for the untouched catalogue. The inner ordered select fixes the order in group_concat; the
// service and suite parts have no order because each table holds a single row.
const char* const PRICES =
    "select (select group_concat(price, ' ') from (select price from t_product order by t_product_id)) || ' | ' || "
    "(select price from t_service) || ' | ' || (select price from t_suite)";

class AutoPricingTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    sql(CATALOGUE);
  }

public:
  // A line priced at `price` of `currency` (the document's when empty).
  InvoiceItem* priced(Invoice& document, InvoiceItem::ITEM_TYPE type, int id, const char* price,
                      const char* currency = "") {
    InvoiceItem* item = line(document, type, id, "1", price);
    item->basePrice = dec(price);
    // The document's currency is read at this moment, so a test that changes it must do so before
    // adding lines.
    item->basePriceCurrency = *currency ? currency : document.currency.text();
    return item;
  }
};

// The price is taken to the target currency, then raised by the margin in percent: 10 EUR at 400
// is 4000 HUF, and 25% more is 5000. When both currencies are the same the rates play no part: 10
// EUR gives 12.5 although the two rates differ. Nothing is rounded, as 123.45 with 10% gives
// 135.795.
TEST(SalePriceTest, TheMarginIsExactAndCurrenciesGoAtTheDocumentsRates) {
  struct Case {
    const char* price;
    const char* from;
    const char* fromRate;
    const char* to;
    const char* toRate;
    int margin;
    const char* expected;
  } cases[] = {
    {"1000", "HUF", "1", "HUF", "1", 25, "1250"},
    {"1000", "HUF", "1", "HUF", "1", 0, "1000"},
    {"1000", "HUF", "1", "HUF", "1", 100, "2000"},
    {"123.45", "HUF", "1", "HUF", "1", 10, "135.795"},
    // An EUR line at 400 sets a HUF price to its HUF value.
    {"10", "EUR", "400", "HUF", "1", 25, "5000"},
    {"10", "EUR", "400", "EUR", "293", 25, "12.5"},
    {"2930", "HUF", "1", "EUR", "293", 0, "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " " + c.from + " -> " + c.to);
    EXPECT_DEC(c.expected, AutoPricing::salePrice(dec(c.price), c.from, dec(c.fromRate), c.to, dec(c.toRate), c.margin));
  }
}

TEST_F(AutoPricingTest, OnlyAnIssuedIncomingInvoiceRepricesItsProductsServicesAndSuites) {
  struct Case {
    // Serves both as the kind of draft and as the status set once the lines are in.
    int status;
    std::function<void(AutoPricingTest&, Invoice&)> lines;
    const char* prices;
  } cases[] = {
    {Invoice::INCOMING,
     [](AutoPricingTest& t, Invoice& d) {
       // With a margin of 25 the three lines give 1250, 154.3125 and 50. The advance line further
       // down carries id 2, which is also a product's id, so taking it for a product would change
       // the 5.0.
       t.priced(d, InvoiceItem::ITEM_PRODUCT, 1, "1000");
       t.priced(d, InvoiceItem::ITEM_SERVICE, 1, "123.45");
       t.priced(d, InvoiceItem::ITEM_SUITE, 1, "40");
       // Neither an advance line nor a line of no catalogue row changes a price.
       t.priced(d, InvoiceItem::ITEM_ADVANCE, 2, "1");
       // No product has id 99, and the expected result is still 0: a line that finds no row is not
       // counted as a failure.
       t.priced(d, InvoiceItem::ITEM_PRODUCT, 99, "1");
     },
     "1250.0 5.0 | 154.3125 | 50.0"},
    {Invoice::OPEN_INCOMING, [](AutoPricingTest& t, Invoice& d) { t.priced(d, InvoiceItem::ITEM_PRODUCT, 1, "1000"); },
     "500.0 5.0 | 800.0 | 900.0"},
    {Invoice::INVOICE, [](AutoPricingTest& t, Invoice& d) { t.priced(d, InvoiceItem::ITEM_PRODUCT, 1, "1000"); },
     "500.0 5.0 | 800.0 | 900.0"},
    {Invoice::DELIVERY, [](AutoPricingTest& t, Invoice& d) { t.priced(d, InvoiceItem::ITEM_PRODUCT, 1, "1000"); },
     "500.0 5.0 | 800.0 | 900.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Prices set by the previous case would otherwise still be there.
    sql("delete from t_product; delete from t_service; delete from t_suite;");
    sql(CATALOGUE);
    std::unique_ptr<Invoice> document = draft(c.status);
    c.lines(*this, *document);
    document->setStatus(Invoice::STATUS_TYPE(c.status));
    EXPECT_EQ(0, AutoPricing::reprice(db, document.get(), 25));
    EXPECT_EQ(c.prices, query(PRICES));
  }
}

TEST_F(AutoPricingTest, AnEURInvoiceSetsEachPriceInItsOwnCurrencyAndAFailedUpdateStopsNoOther) {
  std::unique_ptr<Invoice> document = draft(Invoice::INCOMING);
  document->currency = "EUR";
  // A rate other than the delivered 293 shows which one is used: product 1 becomes 10 * 400 * 1.1
  // = 4400, where 293 would give 3223.
  document->currencyRate = dec("400");
  priced(*document, InvoiceItem::ITEM_PRODUCT, 1, "10");
  priced(*document, InvoiceItem::ITEM_PRODUCT, 2, "10");
  priced(*document, InvoiceItem::ITEM_SERVICE, 1, "1");
  // The trigger names product 2 alone, so product 1 in the same table can still be updated. The
  // abort undoes just the refused statement.
  sql("create trigger refuse before update on t_product when new.t_product_id = 2 begin select raise(abort, 'refused'); end;");
  ::testing::internal::CaptureStderr();
  // The result is the number of updates that failed. Product 2 keeps its 5.0 while the service,
  // which comes after it in the invoice, still gets 440.
  EXPECT_EQ(1, AutoPricing::reprice(db, document.get(), 10));
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("refused"));
  EXPECT_EQ("4400.0 5.0 | 440.0 | 900.0", query(PRICES));
  sql("drop trigger refuse");
  // A second run leaves 4400.0 as it is, since the new price comes from the invoice line and not
  // from the price already in the catalogue.
  EXPECT_EQ(0, AutoPricing::reprice(db, document.get(), 10));
  EXPECT_EQ("4400.0 11.0 | 440.0 | 900.0", query(PRICES));
}

// The stock and automatic-pricing plug-ins loaded as the program loads
// them: one save of an issued incoming invoice runs both hooks.
class AutoPricingSaveTest : public AutoPricingTest {
protected:
  void SetUp() override {
    AutoPricingTest::SetUp();
    // A failed assertion in the base set-up returns from that function only, so this one has to
    // stop by itself.
    if (HasFatalFailure()) return;
    const std::string data = TempEnvironment::root() + "/data";
    installPlugin(data, "KorvanePluginInventory");
    installPlugin(data, "KorvanePluginAutoPricing");
    app.dataFolder = (data + "/").c_str();
    // The save test's 1200.0 rests on this margin: 1000 plus 20%.
    app.reg().writeIntEntry("AutoPricingModule", "PriceRate", 20);
    ::testing::internal::CaptureStderr();
    app.loadPlugins();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The captured log is added to the message, so a plug-in that fails to load shows its reason.
    ASSERT_EQ(2, app.plugins.no()) << log;
    Korvane::Plugin::Inventory::Model::initDB(db);
    sql("update t_product set inventory=1; update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
  }
  std::unique_ptr<Invoice> document;
  // Replaces the document with a new, unsaved one, so the fault sweep can start over from the same
  // lines.
  void fill() {
    document = draft(Invoice::INCOMING, true);
    document->setPayment("Készpénz");
    document->paymentId = -1;
    document->paymentDelay = -1;
    priced(*document, InvoiceItem::ITEM_PRODUCT, 1, "1000");
    priced(*document, InvoiceItem::ITEM_SUITE, 1, "100");
    document->setStatus(Invoice::INCOMING);
    document->calculate();
  }
};

TEST_F(AutoPricingSaveTest, TheStockAndThePriceFollowTheLinesInOneSaveAndAFailedPriceStopsNoSave) {
  fill();
  sql("create trigger refuse before update on t_suite begin select raise(abort, 'refused'); end;");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(document->store(db));
  ::testing::internal::GetCapturedStderr();
  // The product goes to 1200, while the suite, which would have become 120, keeps its 900 because
  // of the trigger. The store above succeeded all the same.
  EXPECT_EQ("1200.0 5.0 | 800.0 | 900.0", query(PRICES));
  // The stock row points to the invoice line that caused it; the line's id is read after the save,
  // when it has been given one.
  EXPECT_EQ("1=1.0|" + std::to_string(document->items[0]->getId()),
            query("select t_product_1 || '=' || count || '|' || t_invoiceitem_1 from t_inventory"));
  // From here on, failures come from the sweep alone.
  sql("drop trigger refuse");

  FaultSweep sweep(db);
  const FaultSweep::Result result =
      sweep.run({[this] { fill(); }, [this] { return document->store(db); }, [this] { return savedState(*document); }});
  // A lower bound keeps the sweep from passing without having reached the statements of the save,
  // and still allows their number to grow.
  EXPECT_GT(result.fired, 10u);
}

}
