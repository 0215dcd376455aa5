#ifndef KORVANE_TEST_QUICKUITESTSUPPORT_H
#define KORVANE_TEST_QUICKUITESTSUPPORT_H

#include "../inventory/InventoryTestSupport.h"
#include "InvoiceItem.h"
#include "ProductGroupTables.h"
#include "QuickIntake.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace KorvaneTest {

// Two groups, "Csavarok" under "Vasáru", and product 1 "Csavar" a member of "Csavarok".
const char* const QUICK_GROUPS = "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values "
                                 "(1, 0, 'Vasáru'), (2, 1, 'Csavarok');"
                                 "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (2, 1);";

// The new catalogue rows an intake wrote, after the stock tests' four products.
const char* const NEW_PRODUCTS =
    "select group_concat(t_product_id || '|' || name || '|' || active || '|' || inventory || '|' || price || '|' || "
    "t_currency_1 || '|' || t_measure_1 || '|' || t_vatrate_1, ' / ') from (select * from t_product where "
    "t_product_id > 4 order by t_product_id)";
const char* const MEMBERSHIPS = "select group_concat(t_product_1 || '>' || t_productgroup_1, ' ') from (select * from "
                                "t_productproductgroup order by t_productproductgroup_id)";

// A company database of the real schema with the stock and product-group
// plug-ins loaded (their hooks and tables), the stock tests' catalogue and
// two product groups: the intake's model is tested on it without a window.
class QuickIntakeTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    companies();
    sql("update t_settings set value='2024/.:N:.' where name='ReferenceFormat';");
    const std::string loadLog = loadPluginsOf(app, {"KorvanePluginInventory", "KorvanePluginProductGroup"});
    ASSERT_EQ(2, app.plugins.no()) << loadLog;
    Korvane::Plugin::Inventory::Model::initDB(db);
    Korvane::Plugin::ProductGroup::Model::initDB(db);
    sql(STOCK_CATALOGUE);
    sql(QUICK_GROUPS);
  }

  // The intake's document as its window starts it: from partner 2 to the owner.
  std::unique_ptr<Korvane::Invoice> intake() {
    std::unique_ptr<Korvane::Invoice> document(new Korvane::Invoice(-1));
    document->seller->setId(2);
    document->seller->load(db);
    document->buyer->setId(1);
    document->buyer->load(db);
    document->setStatus(Korvane::Invoice::OPEN_INCOMING);
    document->setPayment(document->seller->payment);
    document->init(db);
    document->loadInvoice(db);
    document->reference = Korvane::Plugin::QuickUI::QuickIntake::proposedReference(db, 2024);
    return document;
  }

  // A line as the intake's table makes it: a catalogue item (type and id),
  // or a typed name (catalogue id -1 or 0).
  Korvane::InvoiceItem* add(Korvane::Invoice& document, const char* name, Korvane::InvoiceItem::ITEM_TYPE type,
                            int catalogueId, const char* quantity, const char* price) {
    Korvane::InvoiceItem* item = new Korvane::InvoiceItem(&document);
    item->setName(name);
    item->itemType = type;
    item->catalogueId = catalogueId;
    item->sourceType = Korvane::InvoiceItem::SOURCE_ENTERED;
    item->setQuantity(dec(quantity));
    item->basePrice = dec(price);
    item->setItemPrice(item->getBasePriceInCurrency());
    document.addInvoiceItem(item);
    return item;
  }

  std::string stock() { return query(STOCK_BY_PRODUCT); }
};

// The catalogue items of a document's lines, as "type:id" in order.
inline std::string lineItems(const Korvane::Invoice& document) {
  std::string text;
  for (FX::FXint i = 0; i < document.items.no(); i++)
    text += (i ? " " : "") + std::to_string(document.items[i]->itemType) + ":" +
            std::to_string(document.items[i]->catalogueId);
  return text;
}

}

#endif
