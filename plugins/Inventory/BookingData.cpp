/*
 * Keeps the stock reservation of a document line in step with its row in t_inventorybooking. load
 * passes the object itself as row loader, and processValue takes the id and expiry from the row.
 * save then deletes, inserts or updates, depending on the invoice's status and on whether the row
 * is still there, while bookBack clears a whole document at once.
 */
#include "BookingData.h"

#include "Invoice.h"
#include "InvoiceItem.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

namespace Korvane {
namespace Plugin {
namespace Inventory {
namespace Booking {

const char* const MISCDATA_NAME = "InventoryBooking";

namespace {

bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

}

BookingData::BookingData(InvoiceItem* line, int id) : EntityMiscData(line), line(line), id(id) {}

bool BookingData::load(TobrelDatabase* db) {
  // The quantity is read but not kept: save takes it from the line.
  Statement select(db, "select t_inventorybooking_id, expires, quantity from t_inventorybooking where t_invoiceitem_1=%iid");
  select.setInt("iid", line->getId());
  select.execute(this, true);
  return id > 0;
}

bool BookingData::isStored(TobrelDatabase* db, bool* failed) const {
  Statement select(db, "select count(*) from t_inventorybooking where t_inventorybooking_id=%id");
  select.setInt("id", id);
  return select.queryInt(0, failed) > 0;
}

bool BookingData::save(TobrelDatabase* db) {
  // A line without an invoice is treated like one whose invoice is no longer open. The id is
  // cleared only after the deletion succeeded, so a failed one can be repeated.
  if (!line->invoice || line->invoice->status != Invoice::OPEN_INVOICE) {
    DeleteStatement erase(db, "t_inventorybooking");
    erase.setInt("t_product_1", line->catalogueId);
    erase.setInt("t_invoiceitem_1", line->getId());
    if (!ran(erase)) return false;
    id = 0;
    return true;
  }
  // A save that was rolled back may have taken the row this data names.
  bool failed = false;
  const bool stored = id > 0 && isStored(db, &failed);
  // A failed look-up also gives false for stored; without this test it would be taken for a
  // missing row and lead to an insertion.
  if (failed) return false;
  if (!stored) {
    const int newId = db->getNextSeqValue("t_inventorybooking");
    if (newId < 1) return false;
    // The id is taken over before the insertion runs. If that fails, the next save finds no such
    // row through isStored and inserts under a fresh id.
    id = newId;
    InsertStatement insert(db, "t_inventorybooking");
    insert.setInt("t_inventorybooking_id", id);
    insert.setInt("t_product_1", line->catalogueId);
    insert.setInt("t_invoiceitem_1", line->getId());
    insert.setString("quantity", line->quantity.toString());
    insert.setString("expires", expires);
    return ran(insert);
  }
  UpdateStatement update(db, "t_inventorybooking", "t_inventorybooking_id=%id");
  update.setInt("id", id);
  update.setInt("t_product_1", line->catalogueId);
  update.setInt("t_invoiceitem_1", line->getId());
  update.setString("quantity", line->quantity.toString());
  update.setString("expires", expires);
  return ran(update);
}

bool BookingData::bookBack(TobrelDatabase* db, int documentId) {
  // Reserving took nothing from the stock, so releasing gives nothing back.
  Statement erase(db, "delete from t_inventorybooking where t_invoiceitem_1 in (select t_invoiceitem_id from t_invoiceitem "
                      "where t_invoice_1=%id );");
  erase.setInt("id", documentId);
  return ran(erase);
}

int BookingData::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 0) id = FX::FXIntVal(FX::FXString(value ? value : "0"));
  if (column == 1) expires = value ? value : "";
  return 1;
}

Korvane::EntityMiscData* BookingData::clone(Korvane::Entity*) const { return nullptr; }

}
}
}
}
