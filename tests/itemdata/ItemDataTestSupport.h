#ifndef KORVANE_TEST_ITEMDATATESTSUPPORT_H
#define KORVANE_TEST_ITEMDATATESTSUPPORT_H

#include "EntityPluginProxy.h"
#include "InvoiceItem.h"
#include "InvoiceTestSupport.h"
#include "ItemDataContainer.h"
#include "ItemDataEntries.h"
#include "ItemDataList.h"
#include "PluginFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

using Korvane::InvoiceItem;
using Korvane::Plugin::ItemData::ItemDataEntry;
using Korvane::Plugin::ItemData::ItemDataList;

// Variables: 1 "Szín" a list (piros, kék, zöld), optional, per line;
// 2 "Lejárat" a date, mandatory, per line; 3 "Gyári szám" a text,
// mandatory, per unit; 4 "Megjegyzés" a text, optional, per unit.
// Outgoing documents ask product 1 "Festék" for 1 and 2, product 2 "Motor"
// for 3, product 4 "Kábel" for 2 and 3 and 4, service 1 "Szerviz" for 2,
// suite 1 "Csomag" for 3; incoming documents ask "Motor" for 4. Product 3
// "Csavar" asks for nothing.
const char* const ITEMDATA_CATALOGUE =
    "insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory, vvalue) values "
    "(1, 'Szín', 3, 0, 0, 'piros, kék,zöld'), (2, 'Lejárat', 2, 0, 1, NULL), (3, 'Gyári szám', 1, 1, 1, NULL), "
    "(4, 'Megjegyzés', 1, 1, 0, NULL);"
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Festék', 9, 15, 100, 1), (2, 1, 'Motor', 9, 15, 100, 1), (3, 1, 'Csavar', 9, 15, 10, 1), "
    "(4, 1, 'Kábel', 9, 15, 10, 1);"
    "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price) values "
    "(1, 1, 'Szerviz', 3, 15, 100);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Csomag', 9, 15, 500, 1);"
    "insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values "
    "(1, 2, 2, 100), (1, 1, 1, 100), (2, 3, 1, 100), (2, 4, 1, 200), (4, 4, 3, 100), (4, 3, 2, 100), (4, 2, 1, 100);"
    "insert into t_serviceitemdata (t_service_1, t_itemvariable_1, position, direction) values (1, 2, 1, 100);"
    "insert into t_suiteitemdata (t_suite_1, t_itemvariable_1, position, direction) values (1, 3, 1, 100);";

// Every stored value as "line:variable:row=value", in key order.
const char* const STORED_VALUES =
    "select group_concat(t_invoiceitem_1 || ':' || coalesce(t_itemvariable_1, '-') || ':' || row || '=' || "
    "coalesce(value, ''), ' ') from (select * from t_invoiceitemdata order by t_invoiceitemdata_id)";

// The item data a line carries, or none.
inline ItemDataList* listOf(const InvoiceItem* item) {
  return dynamic_cast<ItemDataList*>(item->getMiscData("ItemData"));
}

// The entries as "name@row=value", a "~" before one marked for deletion.
inline std::string shape(const ItemDataList* list) {
  std::string text;
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    const ItemDataEntry* entry = (*list)[i];
    if (!text.empty()) text += " ";
    text += (entry->del ? "~" : "") + str(entry->name) + "@" + std::to_string(entry->row) + "=" + str(entry->value);
  }
  return text;
}

// Sets the values of the list's entries in order; a null keeps one as it is.
inline void fill(ItemDataList* list, const std::vector<const char*>& values) {
  for (size_t i = 0; i < values.size() && FX::FXint(i) < list->no(); i++)
    if (values[i]) (*list)[FX::FXint(i)]->value = values[i];
}

// A started program with the item-data plug-in loaded from a plug-in
// folder over a company database of the real schema, with the owning
// company, a buyer and the item-data catalogue.
class ItemDataTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override { start({"KorvanePluginItemData"}); }

  void start(const std::vector<std::string>& names) {
    InvoiceDatabaseTest::SetUp();
    companies();
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    const std::string loadLog = loadPluginsOf(app, names);
    ASSERT_EQ(int(names.size()), app.plugins.no()) << loadLog;
    sql(ITEMDATA_CATALOGUE);
  }

  // A new line as the editor makes it when a catalogue item is chosen: the
  // after-load hooks run on it.
  InvoiceItem* chosen(Korvane::Invoice& document, InvoiceItem::ITEM_TYPE type, int catalogueId, const char* quantity) {
    InvoiceItem* item = line(document, type, catalogueId, quantity);
    app.entityHooks->afterLoad(item);
    return item;
  }

  std::string stored() { return query(STORED_VALUES); }
};

}

#endif
