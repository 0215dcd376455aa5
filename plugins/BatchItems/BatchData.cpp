/*
 * Holds the batches of a product, reads them from t_batch or from what a delivery-note line
 * issued, and writes their movements back. Loaders receive a row one column at a time, with column
 * 0 choosing the record that the later columns fill. A list needs its productId before loading,
 * because the loaders copy it into each record. save inserts a record without a key and otherwise
 * adds outUse to the stored row, and its marks are undone if the transaction rolls back.
 */
#include "BatchData.h"

#include "AfterCommit.h"
#include "DataBaseValueLoader.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);

// Null text, as from an SQL NULL, counts as 0.
int number(const char* text) { return text ? int(strtol(text, nullptr, 10)) : 0; }

// Stored batches of a product: reference, date, in, out, key.
class BatchItemsLoader : public DataBaseValueLoader {
public:
  explicit BatchItemsLoader(BatchDataList* list) : list(list), batch(nullptr) {}
  int processValue(int column, const char*, const char* text) override {
    // Column 0 opens a new record, so it must arrive first in each row; the case numbers follow
    // the column order of the select in load.
    if (column == 0) {
      batch = new BatchData();
      batch->productId = list->productId;
      list->append(batch);
    }
    if (!batch) return 1;
    const FX::FXString value = text ? text : "";
    switch (column) {
      case 0: batch->reference = value; break;
      case 1: batch->date = value; break;
      case 2: batch->inCount = FXExt::FXDecimal(value, 4); break;
      case 3: batch->outCount = FXExt::FXDecimal(value, 4); break;
      case 4: batch->pk = number(text); break;
      default: break;
    }
    return 1;
  }

private:
  BatchDataList* list;
  BatchData* batch;
};

// The outgoing batches a delivery-note line issued: the stored value, the
// row's quantity and what issued invoices drew of the row. Rows of one batch
// make one record with their quantities added, so that the batch's key finds
// all of what the line issued from it.
class BatchItemsDeliveryLoader : public DataBaseValueLoader {
public:
  explicit BatchItemsDeliveryLoader(BatchDataList* list) : list(list), batch(nullptr) {}
  int processValue(int column, const char*, const char* text) override {
    const FX::FXString value = text ? text : "";
    if (column == 0) {
      // The stored value ends in "#" and the batch key. In "A:1: 2024-03-05#12" the key is 12, the
      // last colon ends the reference "A:1", and the date is the ten characters that start two
      // places after that colon.
      const int key = BatchData::keyOf(value);
      // A row without a usable key is not looked up, so it gets a record of its own instead of
      // being merged with another keyless one.
      batch = key > 0 ? list->getBatch(key) : nullptr;
      // The record is already in the list, so its reference and date stay and the next columns add
      // to it.
      if (batch) return 1;
      batch = new BatchData();
      batch->productId = list->productId;
      list->append(batch);
      batch->pk = key;
      const FX::FXint colon = value.rfind(':');
      if (colon >= 0) {
        batch->reference = value.left(colon);
        batch->date = value.mid(colon + 2, 10);
      }
    }
    if (!batch) return 1;
    // Adding rather than assigning is what merges rows: 3 and 2 issued from one batch give an
    // inCount of 5.
    if (column == 1) batch->inCount += FXExt::FXDecimal(value, 4);
    if (column == 2) batch->outCount += FXExt::FXDecimal(value, 4);
    return 1;
  }

private:
  BatchDataList* list;
  BatchData* batch;
};

// The outgoing batch variable is found by its type, whatever key it got.
const char* const DELIVERY_BATCHES =
    "select bd.value value, bd.quantity quantity, ifnull(rst.value,0) sum from (select s.value, q.value as quantity, "
    "s.row,s.t_invoiceitem_1 from (select iid.value, row,iid.t_invoiceitem_1 from t_invoiceitemdata iid where "
    "iid.t_itemvariable_1 in (select t_itemvariable_id from t_itemvariable where type=401) and "
    "iid.t_invoiceitem_1=%item group by row) as s join t_invoiceitemdata q on (s.t_invoiceitem_1=q.t_invoiceitem_1 and "
    "s.row=q.row) where q.t_itemvariable_1=-1) bd left join (select (ifnull(n.value,0)+ifnull(s.value,0)) as "
    "value,n.row,n.item from (select sum(value) value, row, t_invoiceitem_1, %item as item from t_invoiceitemdata iid "
    "where t_itemvariable_1=-1 and iid.t_invoiceitem_1 in (select t_invoiceitem_id from t_invoiceitem ii join t_invoice "
    "i on ii.t_invoice_1=i.t_invoice_id and i.t_invoicestatus_1=%closed where ii.t_invoiceitem_1=%item ) group by row) "
    "n left join (select sum(-1*value) value, row, t_invoiceitem_1, %item as item from t_invoiceitemdata iid where "
    "t_itemvariable_1=-1 and iid.t_invoiceitem_1 in (select t_invoiceitem_id from t_invoiceitem ii join t_invoice i on "
    "ii.t_invoice_1=i.t_invoice_id and i.t_invoicestatus_1=%storno where ii.t_invoiceitem_1=%item ) group by row) s on "
    "(s.row=n.row)) rst on bd.row=rst.row and bd.t_invoiceitem_1=rst.item";

}

// A pk of -1 marks a batch with no row in t_batch yet.
BatchData::BatchData()
    : inCount(ZERO), inUse(ZERO), outCount(ZERO), outUse(ZERO), pk(-1), invoiceItemId(-1), productId(0), saved(false) {}

// Copies the key and the saved mark too, but not `life`, to which save ties its rollback callback.
BatchData::BatchData(const BatchData& other)
    : FX::FXObject(),
      date(other.date),
      reference(other.reference),
      inCount(other.inCount),
      inUse(other.inUse),
      outCount(other.outCount),
      outUse(other.outUse),
      pk(other.pk),
      invoiceItemId(other.invoiceItemId),
      productId(other.productId),
      saved(other.saved) {}

// For other statuses save writes nothing and still reports success.
bool BatchData::writesBatches(int status) {
  switch (status) {
    case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION: case Invoice::INCOMING:
    case Invoice::INCOMING_DELIVERY: case Invoice::DELIVERY: case Invoice::REVOKED_DELIVERY: case Invoice::PRODUCT_ISSUE:
      return true;
    default:
      return false;
  }
}

// Returns false only when the database fails. A record already saved, a missing line or document,
// a line that is no product and a status without batch movements all count as done.
bool BatchData::save(TobrelDatabase* db, InvoiceItem* line) {
  if (saved || !line || line->itemType != InvoiceItem::ITEM_PRODUCT) return true;
  const Invoice* document = line->invoice;
  if (!document || !writesBatches(document->status)) return true;
  // Batches move once, as stock does: a document loaded in its stored status
  // already counts its own quantities, which a second write would add again.
  if (document->storedStatus == document->status) return true;
  const bool inserted = pk <= 0;
  if (inserted) {
    Statement insert(db, "insert into t_batch (indate, reference, incount, outcount, t_invoiceitem_1, t_product_1) values "
                         "(%indate, %reference, %incount, %outcount, %item, %product); select last_insert_rowid();");
    insert.setString("indate", date);
    insert.setString("reference", reference);
    insert.setDouble("incount", inCount.toString());
    // A new row starts with what this line uses as its outcount, not with the record's outCount.
    insert.setDouble("outcount", outUse.toString());
    insert.setInt("item", invoiceItemId);
    insert.setInt("product", productId);
    bool failed = false;
    const int key = insert.queryInt(0, &failed);
    // pk and `saved` are still unchanged here, so a later call tries the insert again.
    if (failed || key <= 0) return false;
    pk = key;
  } else {
    // The sum is made in the database, not from the loaded outCount, so movements stored since
    // loading are kept: 5 stored and 2 used give 7. incount stays as it is.
    Statement update(db, "update t_batch set outcount=outcount + %outuse where t_batch_id=%batchid");
    update.setDouble("outuse", outUse.toString());
    update.setInt("batchid", pk);
    if (update.execute(nullptr, true) != SQLITE_OK) return false;
  }
  saved = true;
  // After a rollback the movement counts as unwritten again. An inserted row is gone as well, so
  // its key is dropped; otherwise the next save would update a row that doesn't exist.
  AfterCommit::onRollback(db, life, [this, inserted]() {
    saved = false;
    if (inserted) pk = -1;
  });
  return true;
}

FX::FXString BatchData::toDebugString() const {
  return FX::FXStringFormat("(%s(%p): inCount:%.2f, outCount: %.2f, inUse: %.2f, outUse: %.2f, pk: %d, invoiceItemId: "
                            "%d, date: %s )",
                            reference.text(), static_cast<const void*>(this), inCount.toDouble(), outCount.toDouble(),
                            inUse.toDouble(), outUse.toDouble(), pk, invoiceItemId, date.text());
}

// Returns the number after the last "#", or 0 if there is no "#" or no digit follows it. Reading
// stops at the first other character, so "#12x" gives 12.
int BatchData::keyOf(const FX::FXString& value) {
  const FX::FXint hash = value.rfind('#');
  if (hash < 0) return 0;
  long long key = 0;
  // At most ten digits are read, which can't overflow the long long; a result above INT_MAX, such
  // as 3000000000, becomes 0.
  for (FX::FXint i = hash + 1; i < value.length() && i <= hash + 10 && value[i] >= '0' && value[i] <= '9'; i++)
    key = key * 10 + (value[i] - '0');
  return key > INT_MAX ? 0 : int(key);
}

BatchDataList::BatchDataList(Entity* document) : EntityMiscData(document), productId(0) {}

BatchDataList::BatchDataList(Entity* document, const BatchDataList& other)
    : EntityMiscData(document), productId(other.productId) {
  // Each record is copied, so changing quantities in the clone leaves the source list alone.
  for (FX::FXint i = 0; i < other.no(); i++) append(new BatchData(*other.at(i)));
}

EntityMiscData* BatchDataList::clone(Entity* document) const { return new BatchDataList(document, *this); }

// Ask for positive keys only: records not yet stored share -1, and the first of them would be
// returned.
BatchData* BatchDataList::getBatch(int key) const {
  for (FX::FXint i = 0; i < no(); i++)
    if (at(i)->pk == key) return at(i);
  return nullptr;
}

// Returns the first match; if batches share a reference, list order decides, which after load into
// an empty list means the earliest date.
BatchData* BatchDataList::getBatch(const FX::FXString& reference) const {
  for (FX::FXint i = 0; i < no(); i++)
    if (at(i)->reference == reference) return at(i);
  return nullptr;
}

// Appends to whatever the list holds, oldest batch first. False means the query failed; a product
// without batches gives true.
bool BatchDataList::load(TobrelDatabase* db) {
  Statement select(db, "select reference, indate, incount, outcount, t_batch_id from t_batch where t_product_1=%pid "
                       "order by indate");
  select.setInt("pid", productId);
  BatchItemsLoader loader(this);
  return select.execute(&loader, true) == SQLITE_OK;
}

bool BatchDataList::loadDelivery(TobrelDatabase* db, int sourceLine) {
  Statement select(db, DELIVERY_BATCHES);
  // `sourceLine` is the delivery-note line whose issued batches are wanted. Lines that refer to it
  // count as drawn when their document has the INVOICE status, and STORNO quantities enter with
  // their sign turned: 4 and 1 on the same row leave 3.
  select.setInt("item", sourceLine);
  select.setInt("closed", Invoice::INVOICE);
  select.setInt("storno", Invoice::STORNO);
  BatchItemsDeliveryLoader loader(this);
  return select.execute(&loader, true) == SQLITE_OK;
}

// Batches with the same product, date and reference are summed into one row. The last column is
// what remains, so 10 in and 4 out show as 6 with the unit.
bool listBatches(TobrelDatabase* db, DataBaseValueLoader* loader, const FX::FXString& filter) {
  Statement select(db, "select p.t_product_id id,p.name, b.reference, b.indate, sum(b.incount)||' '||m.name incnt, "
                       "sum(b.incount-b.outcount)||' '||m.name invcnt from t_batch b join t_invoiceitem ii on "
                       "ii.t_invoiceitem_id=b.t_invoiceitem_1 join t_product p on ii.t_product_1=p.t_product_id join "
                       "t_measure m on p.t_measure_1=m.t_measure_id where b.reference like %filter or p.name like %filter "
                       "group by t_product_id,indate,reference;");
  select.setLike("filter", filter);
  return select.execute(loader, true) == SQLITE_OK;
}

int countBatches(TobrelDatabase* db, int productId, bool* failed) {
  Statement count(db, "select count(1) from t_batch where t_product_1 = %batchid");
  // Despite its name, the placeholder carries the product id.
  count.setInt("batchid", productId);
  return count.queryInt(0, failed);
}

FX::FXString getItemDataKey(const InvoiceItem* line) {
  const bool takenOver = line->itemType == InvoiceItem::ITEM_PRODUCT && line->sourceType == InvoiceItem::SOURCE_DELIVERY;
  return FX::FXStringFormat("BATCHDATA_%d_%d", line->catalogueId, takenOver ? line->invoiceItem : 0);
}

}
}
}
