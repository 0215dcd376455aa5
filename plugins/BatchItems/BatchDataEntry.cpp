/*
 * Links an item-data entry to the batch records of its line's product and offers them in a
 * chooser. getList finds or loads the list attached to the document, fillCombo puts its records
 * into the combo box as item data, and a selection comes back through onBatchSelected to the
 * derived class's selectBatch. That method has to keep batch, previousBatch and applied in step
 * with outUse, because remaining() reads outUse. A batch comes either from the shared list or from
 * ownRecords, which dies with the entry.
 */
#include "BatchDataEntry.h"

#include "BatchData.h"
#include "FXComboBox.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "PluginContainer.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

FXDEFMAP(BatchDataEntry) BatchDataEntryMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, BatchDataEntry::ID_BATCH, BatchDataEntry::onBatchSelected),
};

FXIMPLEMENT_ABSTRACT(BatchDataEntry, ItemData::ItemDataEntry, BatchDataEntryMap, ARRAYNUMBER(BatchDataEntryMap))

BatchDataEntry::BatchDataEntry(PluginContainer* container, Entity* owner)
    : ItemData::ItemDataEntry(owner), batch(nullptr), previousBatch(nullptr), container(container), lastProductId(0) {}

BatchDataEntry::~BatchDataEntry() {}

TobrelDatabase* BatchDataEntry::database() const { return container->app->getDB(); }

Invoice* BatchDataEntry::document() const {
  const InvoiceItem* item = line();
  return item ? item->invoice : nullptr;
}

int BatchDataEntry::status() const {
  const Invoice* owner = document();
  return owner ? owner->status : 0;
}

bool BatchDataEntry::isProductLine() const {
  const InvoiceItem* item = line();
  return item && item->itemType == InvoiceItem::ITEM_PRODUCT;
}

bool BatchDataEntry::isTakenOver() const {
  const InvoiceItem* item = line();
  return item && item->sourceType == InvoiceItem::SOURCE_DELIVERY;
}

// A document whose status has changed since loading fails the loadedStatus test, so its quantities
// still count as not yet moved.
bool BatchDataEntry::batchesMoved() const {
  const Invoice* owner = document();
  return owner && owner->getId() > 0 && owner->loadedStatus == owner->status && BatchData::writesBatches(owner->status);
}

// Pointers handed out stay valid when the vector grows, since it holds only the owning pointers. A
// record is kept until the entry dies, even after batch has moved on to another.
BatchData* BatchDataEntry::keep(BatchData* record) {
  ownRecords.emplace_back(record);
  return record;
}

// Compares addresses, not keys, so a list record with the same pk as an own one does not count as
// owned.
bool BatchDataEntry::owns(const BatchData* record) const {
  for (const std::unique_ptr<BatchData>& own : ownRecords)
    if (own.get() == record) return true;
  return false;
}

BatchDataEntry* BatchDataEntry::copyBatchesInto(BatchDataEntry* copy) const {
  copyInto(copy);
  if (batch) copy->batch = copy->keep(new BatchData(*batch));
  // Where both pointers name one record the copy's must too, so that taking a quantity out of one
  // and putting it into the other still cancels out.
  if (previousBatch == batch)
    copy->previousBatch = copy->batch;
  else if (previousBatch)
    copy->previousBatch = copy->keep(new BatchData(*previousBatch));
  return copy;
}

FXExt::FXDecimal BatchDataEntry::appliedOrZero() const {
  return applied.noValue ? FXExt::FXDecimal(0, 0, 4) : applied;
}

BatchDataList* BatchDataEntry::getList(TobrelDatabase* db) const {
  InvoiceItem* item = line();
  Invoice* owner = item ? item->invoice : nullptr;
  if (!owner) return nullptr;
  const FX::FXString key = getItemDataKey(item);
  if (BatchDataList* list = dynamic_cast<BatchDataList*>(owner->getMiscData(key.text()))) return list;
  if (item->itemType != InvoiceItem::ITEM_PRODUCT) return nullptr;
  BatchDataList* list = new BatchDataList(owner);
  // load takes no product argument, so the id must be in the list before it runs.
  list->productId = item->catalogueId;
  if (item->sourceType == InvoiceItem::SOURCE_DELIVERY)
    list->loadDelivery(db, item->invoiceItem);
  else
    list->load(db);
  owner->addMiscData(key.text(), list);
  return list;
}

void BatchDataEntry::check(int lineNumber, ListOfMessage& messages, FX::FXString prefix) {
  ItemData::ItemDataEntry::check(lineNumber, messages, prefix);
  const InvoiceItem* item = line();
  // lastProductId starts at 0, so the first check of a line with a nonzero catalogue id counts as
  // a change. The new id is stored only after the hook, which can still read the old one.
  if (!item || item->itemType != InvoiceItem::ITEM_PRODUCT || item->catalogueId == lastProductId) return;
  onProductChanged(lineNumber, messages, prefix);
  lastProductId = item->catalogueId;
}

void BatchDataEntry::onProductChanged(int, ListOfMessage&, FX::FXString) const {}

long BatchDataEntry::onBatchSelected(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(sender);
  if (!combo) return 1;
  const FX::FXint current = combo->getCurrentItem();
  // The blank item was added without data, so choosing it passes null to selectBatch.
  if (current >= 0) selectBatch(static_cast<BatchData*>(combo->getItemData(current)));
  return 1;
}

void BatchDataEntry::fillCombo(const BatchDataList* list, FX::FXComboBox* combo) const {
  combo->appendItem(" ");
  const FX::FXint count = list ? list->no() : 0;
  for (FX::FXint i = 0; i < count; i++) {
    BatchData* record = list->at(i);
    // Batches already overdrawn by stored documents are not offered.
    if (record->inCount - record->outCount < FXExt::FXDecimal(0, 0, 4)) continue;
    const FX::FXint at = combo->appendItem(FX::FXStringFormat("%s (%s) - %s ", record->reference.text(),
                                                              record->date.text(),
                                                              record->remaining().round(2).toString().text()),
                                           record);
    // The blank item and skipped batches shift positions, so the index comes from appendItem, not
    // from i. Matching goes by pk because the entry's batch may be a copy rather than the list's
    // own record.
    if (batch && batch->pk == record->pk) combo->setCurrentItem(at);
  }
  // Three batches give four rows with the blank one, eight give nine, and longer lists stay at
  // ten. The count includes skipped batches.
  combo->setNumVisible(count <= 8 ? count + 1 : 10);
}

void BatchDataEntry::addComboWidget(FX::FXComposite* parent) {
  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(
      parent, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
  FXExt::FXComboBox* combo = new FXExt::FXComboBox(frame, 1, this, ID_BATCH, FX::COMBOBOX_STATIC | FX::LAYOUT_FILL_X, 0,
                                                   0, 0, 0, 2, 2, 2, 2);
  fillCombo(getList(database()), combo);
}

void BatchDataEntry::report(ListOfMessage& messages, const FX::FXString& prefix, const char* code, int level,
                            const char* format, int lineNumber, const FX::FXString& location) const {
  // Both code and format are printf patterns: code takes the prefix, so "%s_BATCHOUTOFSTOCK" with
  // prefix "X" gives "X_BATCHOUTOFSTOCK", and format takes the line number.
  messages.append(new Message(FX::FXStringFormat(code, prefix.text()), level, FX::FXStringFormat(format, lineNumber),
                              FX::FXStringFormat(gettext("Számla: Tételek listája\n[%s]\n"), location.text())));
}

}
}
}
