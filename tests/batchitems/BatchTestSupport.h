#ifndef KORVANE_TEST_BATCHTESTSUPPORT_H
#define KORVANE_TEST_BATCHTESTSUPPORT_H

#include "BatchData.h"
#include "IncomingBatchDataEntry.h"
#include "InventoryTables.h"
#include "InvoiceCheck.h"
#include "../itemdata/ItemDataTestSupport.h"
#include "ListOfMessage.h"
#include "OutgoingBatchDataEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

using Korvane::Invoice;
using Korvane::Plugin::BatchItems::BatchData;
using Korvane::Plugin::BatchItems::BatchDataList;
using Korvane::Plugin::BatchItems::IncomingBatchDataEntry;
using Korvane::Plugin::BatchItems::OutgoingBatchDataEntry;

// Product 1 "Liszt", stock-kept with a stock row of 0, asks for the
// incoming batch on incoming documents and the outgoing batch on outgoing
// ones; product 2 "Cukor" asks for nothing.
const char* const BATCH_CATALOGUE =
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1, inventory) values "
    "(1, 1, 'Liszt', 9, 15, 100, 1, 1), (2, 1, 'Cukor', 9, 15, 100, 1, 1);"
    "insert into t_inventory (t_product_1, count) values (1, 0), (2, 0);"
    "insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values "
    "(1, (select t_itemvariable_id from t_itemvariable where type=400), 1, 200), "
    "(1, (select t_itemvariable_id from t_itemvariable where type=401), 1, 100);";

// Every batch as "reference/date/in/out", in key order.
const char* const STORED_BATCHES = "select group_concat(reference || '/' || indate || '/' || incount || '/' || outcount, ' ') "
                                   "from (select * from t_batch order by t_batch_id)";

inline IncomingBatchDataEntry* incoming(InvoiceItem* item) {
  ItemDataList* list = listOf(item);
  for (FX::FXint i = 0; list && i < list->no(); i++)
    if (auto* entry = dynamic_cast<IncomingBatchDataEntry*>((*list)[i])) return entry;
  return nullptr;
}
inline OutgoingBatchDataEntry* outgoing(InvoiceItem* item, int row) {
  ItemDataList* list = listOf(item);
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    auto* entry = dynamic_cast<OutgoingBatchDataEntry*>((*list)[i]);
    if (entry && entry->row == row && !entry->del) return entry;
  }
  return nullptr;
}
inline ItemDataEntry* quantityOf(InvoiceItem* item, int row) {
  ItemDataList* list = listOf(item);
  for (FX::FXint i = 0; list && i < list->no(); i++)
    if ((*list)[i]->type == ItemDataEntry::QUANTITY && (*list)[i]->row == row) return (*list)[i];
  return nullptr;
}

// The batches the document's lines share, as "reference=outUse (left)",
// then what each batch entry has applied, in line and row order.
inline std::string uses(const Invoice& document) {
  std::string text;
  std::string applied;
  std::vector<const BatchDataList*> seen;
  for (FX::FXint i = 0; i < document.items.no(); i++) {
    const InvoiceItem* item = document.items[i];
    const ItemDataList* entries = listOf(item);
    for (FX::FXint e = 0; entries && e < entries->no(); e++) {
      auto* entry = dynamic_cast<const Korvane::Plugin::BatchItems::BatchDataEntry*>((*entries)[e]);
      if (entry && !entry->del)
        applied += " " + (entry->applied.noValue ? std::string("-") : str(entry->applied.toString()));
    }
    auto* list = dynamic_cast<const BatchDataList*>(
        document.getMiscData(Korvane::Plugin::BatchItems::getItemDataKey(item).text()));
    if (!list || std::find(seen.begin(), seen.end(), list) != seen.end()) continue;
    seen.push_back(list);
    for (FX::FXint b = 0; b < list->no(); b++)
      text += str(list->at(b)->reference) + "=" + str(list->at(b)->outUse.toString()) + " (" +
              str(list->at(b)->remaining().toString()) + ") ";
  }
  return text + "|" + applied;
}

// A started program with the stock, item-data and batch plug-ins loaded from
// a plug-in folder over a company database of the real schema, with the
// batch catalogue.
class BatchTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    const std::string log =
        loadPluginsOf(app, {"KorvanePluginInventory", "KorvanePluginItemData", "KorvanePluginBatchItems"});
    ASSERT_EQ(3, app.plugins.no()) << log;
    Korvane::Plugin::Inventory::Model::initDB(db);
    sql(BATCH_CATALOGUE);
  }

  std::string batches() { return query(STORED_BATCHES); }
  std::string stock() { return query("select count from t_inventory where t_product_1=1"); }

  // A batch received on a stored incoming line (document 900, line 900).
  void storedBatch(int key, const char* reference, const char* date, const char* in, const char* out) {
    if (count("t_invoice where t_invoice_id=900") == 0) {
      document(900, Invoice::INCOMING);
      line(900, 900, "t_product_1=1, quantity=10");
    }
    sql("insert into t_batch (t_batch_id, reference, indate, incount, outcount, t_invoiceitem_1, t_product_1) values (" +
        std::to_string(key) + ", '" + reference + "', '" + date + "', " + in + ", " + out + ", 900, 1);");
  }

  // A product line chosen in the editor: its item data comes with it.
  InvoiceItem* chosen(Invoice& document, int product, const char* quantity) {
    InvoiceItem* item = line(document, InvoiceItem::ITEM_PRODUCT, product, quantity);
    app.entityHooks->afterLoad(item);
    return item;
  }

  // A receipt line of `quantity` whose batch is typed as in the line's dialog.
  InvoiceItem* receipt(Invoice& document, const char* quantity, const char* date, const char* reference) {
    InvoiceItem* item = chosen(document, 1, quantity);
    BatchData* batch = incoming(item)->receipt();
    batch->date = date;
    batch->reference = reference;
    return item;
  }

  // An outgoing line with one row per quantity, each taking its batch (by key; 0 none).
  InvoiceItem* issueLine(Invoice& document, const std::vector<std::pair<const char*, int>>& rows) {
    FXExt::FXDecimal total(0, 0, 4);
    for (const auto& row : rows) total += dec(row.first);
    InvoiceItem* item = chosen(document, 1, total.toString().text());
    ItemDataList* list = listOf(item);
    list->addRows(int(rows.size()));
    for (size_t i = 0; i < rows.size(); i++) {
      quantityOf(item, int(i) + 1)->value = rows[i].first;
      if (rows[i].second) take(item, int(i) + 1, rows[i].second);
    }
    return item;
  }

  // A line sending back `quantity` (negative) of the batch of key `key`, picked in its chooser.
  InvoiceItem* returnLine(Invoice& document, const char* quantity, int key) {
    InvoiceItem* item = chosen(document, 1, quantity);
    IncomingBatchDataEntry* entry = incoming(item);
    entry->selectBatch(entry->getList(db)->getBatch(key));
    return item;
  }

  // Row `row` of the line picks the batch of key `key` (0: the blank item).
  void take(InvoiceItem* item, int row, int key) {
    OutgoingBatchDataEntry* entry = outgoing(item, row);
    BatchDataList* list = entry->getList(db);
    entry->selectBatch(key && list ? list->getBatch(key) : nullptr);
  }

  // The codes of the item-data check of the document, with the first line of each text.
  std::vector<std::string> check(Invoice& document) {
    Korvane::Plugin::ItemData::InvoiceCheck* module = nullptr;
    for (FX::FXint p = 0; p < app.plugins.no() && !module; p++)
      for (FX::FXint i = 0; i < app.plugins[p]->modules.no() && !module; i++)
        module = dynamic_cast<Korvane::Plugin::ItemData::InvoiceCheck*>(app.plugins[p]->modules[i]);
    Korvane::ListOfMessage messages;
    if (module) module->checkInvoice(nullptr, &document, messages, "P");
    std::vector<std::string> found;
    for (FX::FXint i = 0; i < messages.no(); i++) {
      found.push_back(str(messages[i]->code) + " " + str(messages[i]->text.section('\n', 0)));
      delete messages[i];
    }
    return found;
  }
};

}

#endif
