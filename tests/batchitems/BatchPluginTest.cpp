/*
 * Checks how the batch plug-in starts up and how stored batches are read, listed and guarded.
 * BatchPluginTest leaves loading to its tests, which choose the plug-ins, their order and their
 * settings. BatchDeliveryTest takes over the set-up of BatchTest, with plug-ins and a product
 * catalogue in place, and fills the tables by SQL or by saving receipts. Results are mostly
 * compared as flat text, so column order and number format count too.
 */
#include "BatchItemsContainer.h"
#include "BatchTables.h"
#include "BatchTestSupport.h"
#include "EntityWithBatchDataVerifier.h"
#include "Product.h"
#include "ScriptedAnswers.h"

using namespace KorvaneTest;
using Korvane::Plugin::BatchItems::BatchItemsContainer;
using Korvane::Plugin::BatchItems::getItemDataKey;
using Korvane::Plugin::ItemData::plugins;

namespace {

class BatchPluginTest : public InvoiceDatabaseTest {
protected:
  // Gives the columns as name, type and notnull mark, then the index names in sorted order. In a
  // row of table_info, field 1 is the name, 2 the type and 3 the notnull flag.
  std::string schema() {
    RowCollector columns;
    db->execute(&columns, "pragma table_info(t_batch)", true);
    std::string text;
    for (const auto& c : columns.rows) text += c[1] + " " + c[2] + (c[3] == "1" ? " notnull" : "") + ", ";
    RowCollector indexes;
    db->execute(&indexes, "select name from sqlite_master where type='index' and tbl_name='t_batch' order by name", true);
    for (const auto& i : indexes.rows) text += "[" + i[0] + "] ";
    return text;
  }
  // The inner select puts the rows in key order before group_concat joins them. "1|Batch
  // bevételezés|400|0|1" reads as key 1, the name, type 400, process 0 and mandatory 1.
  std::string variables() {
    return query("select group_concat(t_itemvariable_id || '|' || name || '|' || type || '|' || process || '|' || "
                 "mandatory, ' ') from (select * from t_itemvariable order by t_itemvariable_id)");
  }
};

TEST_F(BatchPluginTest, InitMakesTheTableTheTwoVariablesAndTheEntryKindsOnce) {
  const std::string log = loadPluginsOf(app, {"KorvanePluginBatchItems", "KorvanePluginItemData"});
  ASSERT_EQ(2, app.plugins.no()) << log;
  auto* container = dynamic_cast<BatchItemsContainer*>(app.plugins[1]);
  ASSERT_NE(nullptr, container) << "loaded after the item-data plug-in it depends on";
  const std::string expected =
      "t_batch_id INTEGER, reference TEXT, indate TEXT, incount DOUBLE, outcount DOUBLE, t_invoiceitem_1 INTEGER notnull, "
      "t_product_1 INTEGER notnull, [idx_t_batch_t_invoiceitem_1] [idx_t_batch_t_product_1] ";
  EXPECT_EQ(expected, schema());
  EXPECT_EQ("-1|Mennyiség|-1|1|1 1|Batch bevételezés|400|0|1 2|Batch kiadása|401|1|1", variables());
  // A second run on the filled database must add no column, index or variable.
  Korvane::Plugin::BatchItems::Model::initDb(db);
  EXPECT_EQ(expected, schema());
  EXPECT_EQ("-1|Mennyiség|-1|1|1 1|Batch bevételezés|400|0|1 2|Batch kiadása|401|1|1", variables());

  Korvane::InvoiceItem owner;
  std::unique_ptr<ItemDataEntry> received(plugins.getByType(400, &owner));
  std::unique_ptr<ItemDataEntry> issued(plugins.getByType(401, &owner));
  EXPECT_NE(nullptr, dynamic_cast<IncomingBatchDataEntry*>(received.get()));
  EXPECT_NE(nullptr, dynamic_cast<OutgoingBatchDataEntry*>(issued.get()));
  EXPECT_EQ(&owner, issued->owner);
  EXPECT_EQ(1, container->modules.no());
  EXPECT_NE(nullptr, dynamic_cast<Korvane::Plugin::BatchItems::EntityWithBatchDataVerifier*>(container->modules[0]));
}

TEST_F(BatchPluginTest, WithTheItemDataPluginDisabledNoVariableIsSeeded) {
  app.reg().writeBoolEntry("Plugins", "KorvanePluginItemData", false);
  const std::string log = loadPluginsOf(app, {"KorvanePluginItemData", "KorvanePluginBatchItems"});
  ASSERT_EQ(2, app.plugins.no()) << log;
  // A count is never negative, so -1 can only be the fallback given as the last argument: the
  // query itself yields nothing here, which is more than an empty table would show.
  EXPECT_EQ(-1, db->queryInt("select count(*) from t_itemvariable", false, -1));
}

TEST_F(BatchPluginTest, KeysOfListsAndOfStoredValues) {
  Korvane::Invoice document(0);
  Korvane::InvoiceItem item(&document);
  item.itemType = InvoiceItem::ITEM_PRODUCT;
  item.catalogueId = 17;
  // The key joins the product and the source line. The source counts only for a product line taken
  // over from a delivery note: 250 gives way to 0 once the line is a service, though sourceType
  // and invoiceItem are still set.
  EXPECT_EQ("BATCHDATA_17_0", str(getItemDataKey(&item)));
  item.sourceType = InvoiceItem::SOURCE_DELIVERY;
  item.invoiceItem = 250;
  EXPECT_EQ("BATCHDATA_17_250", str(getItemDataKey(&item)));
  item.itemType = InvoiceItem::ITEM_SERVICE;
  EXPECT_EQ("BATCHDATA_17_0", str(getItemDataKey(&item)));

  struct Case {
    const char* value;
    int key;
  };
  // The key is the number behind the last '#', so the '#' inside the reference "L#1" is passed
  // over. Reading stops at the first non-digit, and a missing or too large number gives 0.
  for (const Case& c : {Case{"L-17: 2013.05.05 #3", 3}, Case{"L#1: 2013.05.05 #42", 42}, Case{"L-17: 2013.05.05", 0},
                        Case{"L-17: 2013.05.05 #12abc", 12}, Case{"#", 0}, Case{"#2147483647", 2147483647},
                        Case{"#99999999999", 0}, Case{"", 0}})
    EXPECT_EQ(c.key, BatchData::keyOf(c.value)) << c.value;
}

class BatchDeliveryTest : public BatchTest {};

// A delivery-note row of 5 from batch 3 "L1", of which issued invoices drew
// 3 and a storno gave 1 back; the outgoing variable kept another key.
TEST_F(BatchDeliveryTest, ALineTakenOverGetsWhatItsSourceIssuedLessWhatInvoicesDrew) {
  // With the key moved to 7, loading works only if the variable is found by its type 401.
  sql("update t_itemvariable set t_itemvariable_id=7 where type=401;");
  document(250, Invoice::DELIVERY);
  line(250, 250, "t_product_1=1, quantity=5");
  document(251, Invoice::INVOICE);
  line(251, 251, "t_product_1=1, quantity=3, t_invoiceitem_1=250");
  document(252, Invoice::STORNO);
  line(252, 252, "t_product_1=1, quantity=-1, t_invoiceitem_1=250");
  // Still open, so its 4 must not count: 3 - 1 = 2 are drawn, where counting it would give 6.
  document(253, Invoice::OPEN_INVOICE);
  line(253, 253, "t_product_1=1, quantity=4, t_invoiceitem_1=250");
  // Row 1 names batch 3, while the text of row 2 holds no key; it must still load, with key 0,
  // empty reference and date, and its quantity of 2. The storno stores a positive 1, so the
  // direction can't come from this value.
  sql("insert into t_invoiceitemdata (t_itemvariable_1, t_invoiceitem_1, row, value) values (-1, 250, 1, '5'), "
      "(7, 250, 1, 'L1: 2013.06.01 #3'), (-1, 250, 2, '2'), (7, 250, 2, 'hibás'), (-1, 251, 1, '3'), (-1, 252, 1, '1'), "
      "(-1, 253, 1, '4');");
  BatchDataList list;
  list.productId = 1;
  ASSERT_TRUE(list.loadDelivery(db, 250));
  ASSERT_EQ(2, list.no());
  EXPECT_EQ("3 L1 2013.06.01 5 2", std::to_string(list.at(0)->pk) + " " + str(list.at(0)->reference) + " " +
                                        str(list.at(0)->date) + " " + str(list.at(0)->inCount.toString()) + " " +
                                        str(list.at(0)->outCount.toString()));
  EXPECT_EQ("0   2 0", std::to_string(list.at(1)->pk) + " " + str(list.at(1)->reference) + " " + str(list.at(1)->date) +
                          " " + str(list.at(1)->inCount.toString()) + " " + str(list.at(1)->outCount.toString()));
}

TEST_F(BatchDeliveryTest, TheListShowsReceiptsPerProductDayAndReferenceAndFiltersLiterally) {
  const std::string odd = std::string("a'b%_\n") + std::string(1000, 'x');
  struct Receipt {
    const char* date;
    std::string reference;
    const char* quantity;
  };
  for (const Receipt& r : {Receipt{"2024.01.02", "L-17", "10"}, Receipt{"2024.01.02", "L-17", "5"},
                           Receipt{"2024.01.03", "L-17", "2"}, Receipt{"2024.01.03", "100%", "1"},
                           Receipt{"2024.01.03", "A_B", "1"}, Receipt{"2024.01.04", odd, "1"}}) {
    std::unique_ptr<Invoice> document = draft(201);
    receipt(*document, r.quantity, r.date, r.reference.c_str());
    ASSERT_TRUE(save(*document, 251));
  }
  EXPECT_EQ(odd, query("select reference from t_batch where indate='2024.01.04'"));
  // Marks 7 of the first receipt as issued. The list adds up receipts of one product, day and
  // reference, so 10 + 5 shows as 15 received and 15 - 7 = 8 left.
  sql("update t_batch set outcount=7 where incount=10;");
  struct Case {
    const char* filter;
    std::vector<std::string> rows;
  };
  const std::string oddRow = "Liszt|" + odd + "|2024.01.04|1.0 db|1.0 db";
  // Taken as wildcards, % and _ would match every row; here they find just the references that
  // contain them.
  for (const Case& c : {Case{"17", {"Liszt|L-17|2024.01.02|15.0 db|8.0 db", "Liszt|L-17|2024.01.03|2.0 db|2.0 db"}},
                        Case{"%", {"Liszt|100%|2024.01.03|1.0 db|1.0 db", oddRow}},
                        Case{"_", {"Liszt|A_B|2024.01.03|1.0 db|1.0 db", oddRow}}, Case{"'", {oddRow}},
                        Case{"Cukor", {}}}) {
    RowCollector rows;
    ASSERT_TRUE(Korvane::Plugin::BatchItems::listBatches(db, &rows, c.filter));
    std::vector<std::string> shown;
    for (const auto& row : rows.rows) {
      EXPECT_EQ("1", row[0]);
      shown.push_back(row[1] + "|" + row[2] + "|" + row[3] + "|" + row[4] + "|" + row[5]);
    }
    // The order of the list is not under test, so the expected rows are written in byte order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(c.rows, shown) << c.filter;
  }
  RowCollector all;
  Korvane::Plugin::BatchItems::listBatches(db, &all, "");
  EXPECT_EQ(5u, all.rows.size());
}

TEST_F(BatchDeliveryTest, AProductWithBatchesIsKeptAndTheUserToldWhy) {
  storedBatch(1, "L-17", "2013.05.05", "10", "0");
  sql("update t_product set name='Finom liszt' where t_product_id=1;");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  // The call returns true for the kept product as well, so the outcome is read from the table. One
  // box for two calls shows that product 2, without batches, goes unasked.
  EXPECT_TRUE(Korvane::Product(1).remove(db));
  EXPECT_TRUE(Korvane::Product(2).remove(db));
  EXPECT_EQ("1", query("select group_concat(t_product_id) from t_product"));
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("Sarzs termék törlése", boxes.asked[0].caption);
  EXPECT_EQ("A(z) \"Finom liszt\" nevű termék nem törölhető, mert már szerepel a sarzs nyilvántartásban.",
            boxes.asked[0].text);
  EXPECT_EQ(FX::MBOX_OK, boxes.asked[0].buttons);
}

}
