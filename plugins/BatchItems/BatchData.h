#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHDATA_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHDATA_H

#include "Entity.h"
#include "FXDecimal.h"
#include "FXManagedObjectListOf.h"
#include "LifeToken.h"


class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

class InvoiceItem;

namespace Plugin {
namespace BatchItems {

// One batch of a product as a document sees it: what came in, what stored
// documents took, and what the open document takes (outUse, positive) or
// gives back (negative).
class BatchData : public FX::FXObject {
public:
  FX::FXString date;
  FX::FXString reference;
  FXExt::FXDecimal inCount;
  FXExt::FXDecimal inUse;
  FXExt::FXDecimal outCount;
  FXExt::FXDecimal outUse;
  int pk;
  int invoiceItemId;
  int productId;
  // Written for this document; a unit that rolls back clears it.
  bool saved;

  BatchData();
  BatchData(const BatchData& other);
  BatchData& operator=(const BatchData&) = delete;

  // What is left for the open document.
  FXExt::FXDecimal remaining() const { return inCount - outCount - outUse; }

  // Writes the batch for an issued product line, once per document and only
  // on the save that brings the document into its status: a new batch is
  // inserted (taking its key), a stored one gets the document's use added.
  // False when the statement failed.
  bool save(TobrelDatabase* db, InvoiceItem* line);
  FX::FXString toDebugString() const;

  // The key in a stored outgoing value "reference: date #key": the number
  // after the last "#"; 0 without one.
  static int keyOf(const FX::FXString& value);
  // Whether documents of `status` write their batches when issued.
  static bool writesBatches(int status);

private:
  // Lets a rollback that comes after the record's end find nothing to reset.
  LifeToken life;
};

// The batches of one product on one document (for a line taken over from a
// delivery note, those that its source line issued), shared by every batch
// entry of the document for that product and source line.
class BatchDataList : public EntityMiscData {
public:
  int productId;
  FX::FXManagedObjectListOf<BatchData> batches;

  explicit BatchDataList(Entity* document = nullptr);
  BatchDataList(Entity* document, const BatchDataList& other);

  EntityMiscData* clone(Entity* document) const override;

  FX::FXint no() const { return batches.no(); }
  BatchData* at(int index) const { return batches[index]; }
  // The list takes the batch over.
  void append(BatchData* batch) { batches.append(batch); }
  BatchData* getBatch(int pk) const;
  BatchData* getBatch(const FX::FXString& reference) const;

  // The product's stored batches, oldest first; false when the statement failed.
  bool load(TobrelDatabase* db);
  // The batches that the delivery-note line `sourceLine` issued, with what
  // issued invoices drawn from it took of each, less what stornos gave back.
  bool loadDelivery(TobrelDatabase* db, int sourceLine);

  // The list adds nothing to the document's XML or print: both texts are empty.
  FX::FXString getXMLText() const { return FX::FXString(); }
  FX::FXString getPrintableText() const { return FX::FXString(); }
};

// The misc-data name of the line's batch list: "BATCHDATA_<item>_<source line>".
FX::FXString getItemDataKey(const InvoiceItem* line);

// One row per product, receipt date and reference whose reference or product
// name holds `filter` (matched literally): product id, name, reference, date,
// received and still in stock, each quantity with the unit.
bool listBatches(TobrelDatabase* db, DataBaseValueLoader* loader, const FX::FXString& filter);
// The number of stored batches of the product; `failed` is set when the count failed.
int countBatches(TobrelDatabase* db, int productId, bool* failed);

}
}
}

#endif
