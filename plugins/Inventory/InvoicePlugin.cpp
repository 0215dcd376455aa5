/*
 * Keeps the stock in step with saved documents. save() sends a document to moveStock() and a line
 * to its reservation, which load() attached to it as misc data; del() releases a document's
 * reservations. moveStock() first adds up quantities per product, from product lines and then from
 * suites, and only afterwards writes one change per product to t_inventory. A failed look-up or
 * statement ends it with false, and changes already written are left for the caller to undo.
 */
#include "InvoicePlugin.h"

#include "BookingData.h"
#include "DecimalDict.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "PluginContainer.h"
#include "Product.h"
#include "Statement.h"
#include "Suite.h"
#include "Tobrel.h"

#include <sqlite3.h>

#include <map>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace Inventory {

FXIMPLEMENT_ABSTRACT(InvoicePlugin, EntityPlugin, nullptr, 0)

namespace {

bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// A status outside this list leaves the stock alone. Whether a listed one adds or takes is decided
// by isInventoryAdd() in moveStock().
bool movesStock(int status) {
  switch (status) {
    case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION: case Invoice::INCOMING:
    case Invoice::INCOMING_DELIVERY: case Invoice::DELIVERY: case Invoice::REVOKED_DELIVERY: case Invoice::OWN_USE:
    case Invoice::PRODUCT_ISSUE:
      return true;
    default:
      return false;
  }
}

// A negative price reverses the direction: 2 pieces at -100 count as -2, while 2 pieces at 100
// stay 2.
FXExt::FXDecimal effectiveQuantity(const InvoiceItem* line) {
  const FXExt::FXDecimal zero(0, 0, 4);
  return line->itemPrice < zero ? zero - line->quantity : line->quantity;
}

// An existing row grows by the total, with an empty count read as 0; otherwise a new row starts at
// the total. An intake line of 0 means none: an existing row then keeps its t_invoiceitem_1 and a
// new one is inserted without it.
bool addToStock(TobrelDatabase* db, int stockRowId, int productId, const FX::FXString& total, int intakeLine) {
  if (stockRowId > 0) {
    Statement update(db, intakeLine > 0 ? "update t_inventory set count=coalesce(count,0)+%count, t_invoiceitem_1=%itemid, "
                                          "refresh=%refresh where t_inventory_id=%id"
                                        : "update t_inventory set count=coalesce(count,0)+%count, refresh=%refresh where "
                                          "t_inventory_id=%id");
    update.setString("count", total);
    if (intakeLine > 0) update.setInt("itemid", intakeLine);
    update.setCurrentDate("refresh");
    update.setInt("id", stockRowId);
    return ran(update);
  }
  InsertStatement insert(db, "t_inventory");
  insert.setInt("t_product_1", productId);
  insert.setString("count", total);
  if (intakeLine > 0) insert.setInt("t_invoiceitem_1", intakeLine);
  insert.setCurrentDate("refresh");
  return ran(insert);
}

// The parentheses around the count are for negative totals: 5-(-2) gives 7, whereas two adjacent
// minus signs would start an SQL comment.
bool takeFromStock(TobrelDatabase* db, int stockRowId, const FX::FXString& total) {
  // A product without a stock row keeps having none.
  if (stockRowId < 1) return true;
  // An empty count counts as nothing left.
  Statement update(db, "update t_inventory set count=coalesce(count,0)-(%count) where t_inventory_id=%id");
  update.setString("count", total);
  update.setInt("id", stockRowId);
  return ran(update);
}

}

InvoicePlugin::InvoicePlugin(PluginContainer* container) : EntityPlugin(container) {
  loadWeight = 110;
  saveWeight = 110;
  deleteWeight = 99;
}

TobrelDatabase* InvoicePlugin::database() const { return container->app->getDB(); }

bool InvoicePlugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Invoice)) || entityClass.isSubClassOf(FXMETACLASS(InvoiceItem));
}

bool InvoicePlugin::load(Entity* entity) const {
  InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity);
  if (!line) return true;
  std::unique_ptr<Booking::BookingData> booking(new Booking::BookingData(line, 0));
  // The line takes the loaded reservation over; one that was not loaded is deleted with the
  // unique_ptr.
  if (booking->load(database())) line->addMiscData(Booking::MISCDATA_NAME, booking.release());
  return true;
}

bool InvoicePlugin::save(Entity* entity) const {
  if (Invoice* document = dynamic_cast<Invoice*>(entity)) return moveStock(database(), document);
  InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity);
  Booking::BookingData* booking =
      line ? dynamic_cast<Booking::BookingData*>(line->getMiscData(Booking::MISCDATA_NAME)) : nullptr;
  return !booking || booking->save(database());
}

bool InvoicePlugin::del(Entity* entity) const {
  if (dynamic_cast<Invoice*>(entity)) Booking::BookingData::bookBack(database(), entity->getId());
  return false;
}

bool InvoicePlugin::moveStock(TobrelDatabase* db, Invoice* document) {
  // Saving again in an unchanged status moves nothing, so goods are not counted twice.
  if (!movesStock(document->status) || document->storedStatus == document->status) return true;
  const bool add = document->isInventoryAdd(db);
  const bool delivery = document->isInventoryDelivery();
  const FXExt::FXDecimal zero(0, 0, 4);
  // The total per product id, and for stock brought in the line that
  // recorded each product's intake.
  DecimalDict totals;
  std::map<int, int> intakeLines;

  std::unique_ptr<FX::FXObjectListOf<InvoiceItem>> products(document->getProductItems());
  for (FX::FXint i = 0; i < products->no(); i++) {
    const InvoiceItem* line = (*products)[i];
    // Goods of a delivery note were moved by the note itself.
    if (!delivery && line->sourceType == InvoiceItem::SOURCE_DELIVERY) continue;
    if (line->catalogueId < 1) continue;
    bool failed = false;
    const int stockKept = Product::getInventory(db, line->catalogueId, &failed);
    // A failed look-up is no product kept out of stock.
    if (failed) return false;
    if (stockKept < 1) continue;
    const FX::FXString productId = FX::FXStringVal(line->catalogueId);
    const FXExt::FXDecimal quantity = effectiveQuantity(line);
    // Lines of 3 and 2 pieces of one product add up to 5. Only the line that creates the entry can
    // be remembered as the intake.
    const FXExt::FXDecimal stored = totals.find(productId.text());
    if (!stored.noValue) {
      totals.replace(productId.text(), stored + quantity);
      continue;
    }
    totals.replace(productId.text(), quantity);
    if (add && !(line->itemPrice < zero) && line->quantity > zero) intakeLines[line->catalogueId] = line->getId();
  }

  // Suites follow the product lines because a product already in the totals takes the branch above
  // that records no intake line.
  std::unique_ptr<FX::FXObjectListOf<InvoiceItem>> suites(document->getSuiteItems());
  for (FX::FXint i = 0; i < suites->no(); i++) {
    const InvoiceItem* line = (*suites)[i];
    if (!delivery && line->sourceType == InvoiceItem::SOURCE_DELIVERY) continue;
    if (!Suite::getSuiteDrops(db, line->catalogueId, totals, effectiveQuantity(line))) return false;
  }

  for (FX::FXint slot = totals.first(); slot < totals.size(); slot = totals.next(slot)) {
    const int productId = FX::FXIntVal(FX::FXString(totals.key(slot)));
    bool failed = false;
    // An id of 0 means no stock row yet: addToStock() creates one, takeFromStock() changes
    // nothing.
    const int stockRowId = Product::getInventoryId(db, productId, &failed);
    if (failed) return false;
    // A product that is no longer in the catalogue has no stock to move.
    if (stockRowId < 0) continue;
    const FX::FXString total = totals.data(slot).toString();
    if (!add) {
      if (!takeFromStock(db, stockRowId, total)) return false;
      continue;
    }
    const auto intake = intakeLines.find(productId);
    const int intakeLine = intake == intakeLines.end() ? 0 : intake->second;
    if (!addToStock(db, stockRowId, productId, total, intakeLine)) return false;
  }
  return true;
}

}
}
}
