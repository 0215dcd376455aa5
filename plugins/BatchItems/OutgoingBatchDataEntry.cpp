/*
 * Ties a document row to a product batch and keeps the batch's outUse in step with the row's
 * quantity. Loading, marking for deletion and status changes all end in selectBatch, which works
 * on three pieces of state: the current batch, the previousBatch to be undone at the next choice,
 * and applied, the quantity last booked. The row's status decides whether a booking adds to
 * outUse, subtracts from it or leaves it alone. check then compares the batch's totals, and save
 * passes the batch on to be stored.
 */
#include "OutgoingBatchDataEntry.h"

#include "BatchData.h"
#include "BatchItemsTexts.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ListOfMessage.h"
#include "Message.h"
#include "XMLBuilder.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);

}

OutgoingBatchDataEntry::OutgoingBatchDataEntry(PluginContainer* container, Entity* owner)
    : BatchDataEntry(container, owner) {
  name = gettext("Batch kiadása");
}

OutgoingBatchDataEntry::~OutgoingBatchDataEntry() {
  if (batch) batch->outUse -= appliedOrZero();
}

ItemData::ItemDataEntry* OutgoingBatchDataEntry::clone(Entity* owner) const {
  return copyBatchesInto(new OutgoingBatchDataEntry(container, owner));
}

bool OutgoingBatchDataEntry::canHandleType(int kind) const { return kind == OUTGOING_BATCH; }

// A quantity without a value counts as zero, so the sums on outUse get a real number.
FXExt::FXDecimal OutgoingBatchDataEntry::rowQuantity() const {
  const FXExt::FXDecimal q = getQuantity();
  return q.noValue ? ZERO : q;
}

FX::FXString OutgoingBatchDataEntry::getValue() const {
  if (!batch) return FX::FXString();
  return FX::FXStringFormat("%s: %s #%d", batch->reference.text(), batch->date.text(), batch->pk);
}

FX::FXString OutgoingBatchDataEntry::getPrintableText() const {
  // A row with nothing applied prints nothing even when a batch is chosen; its table cell takes
  // the same blank text.
  if (!batch || appliedOrZero() == ZERO) return FX::FXString();
  return FX::FXStringFormat("%s: %s", batch->reference.text(), batch->date.text());
}

FX::FXString OutgoingBatchDataEntry::toDebugString() const {
  return ItemData::ItemDataEntry::toDebugString() + (batch ? batch->toDebugString() : FX::FXString("batchdata=0x0"));
}

void OutgoingBatchDataEntry::markForDelete(unsigned char flag) {
  ItemData::ItemDataEntry::markForDelete(flag);
  // Dropping the batch lets selectBatch undo the row's booking. Clearing the mark here does not
  // bring the batch back.
  if (flag) selectBatch(nullptr);
}

void OutgoingBatchDataEntry::addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>&) {
  if (isProductLine()) addComboWidget(parent);
}

void OutgoingBatchDataEntry::onQuantityChanged(const FX::FXString& quantity) {
  if (!batch) return;
  const FXExt::FXDecimal n(quantity, 4);
  // Books just the difference: 7 typed over an applied 5 adds 2. It needs the old applied, which
  // is replaced afterwards.
  batch->outUse += n - appliedOrZero();
  applied = n;
}

void OutgoingBatchDataEntry::selectBatch(BatchData* data) {
  const int kind = status();
  const FXExt::FXDecimal q = rowQuantity();
  // Choosing the same batch again changes nothing, except for a storno or a revoked delivery,
  // which go on to book even then.
  if (data == batch && kind != Invoice::OPEN_STORNO && kind != Invoice::REVOKED_DELIVERY) return;
  const bool taking = kind == Invoice::OPEN_INVOICE || kind == Invoice::OPEN_DELIVERY || kind == Invoice::PRODUCT_ISSUE;
  const bool giving =
      kind == Invoice::REVOKED_DELIVERY || (kind == Invoice::OPEN_STORNO && !isTakenOver());
  if (taking) {
    // With 3 applied to batch A, the row now at 5 and batch B chosen, B gets 5 more and A 3 less.
    // The old batch is undone with applied and not with q, because the row's quantity may have
    // changed since it was booked.
    if (data) data->outUse += q;
    batch = data;
    if (previousBatch) previousBatch->outUse -= appliedOrZero();
    previousBatch = batch;
  } else if (giving) {
    if (data) data->outUse -= q;
    batch = data;
    if (previousBatch) previousBatch->outUse += appliedOrZero();
    previousBatch = batch;
  } else if (kind == Invoice::OPEN_STORNO) {
    // A taken-over storno row notes the batch without touching outUse.
    batch = previousBatch = data;
  } else {
    batch = data;
  }
  // Stored last, since the branches above still need the old amount to undo the previous batch.
  applied = q;
}

bool OutgoingBatchDataEntry::load(TobrelDatabase* db) {
  const bool read = ItemData::ItemDataEntry::load(db);
  BatchDataList* list = value.empty() ? nullptr : getList(db);
  selectBatch(list ? list->getBatch(BatchData::keyOf(value)) : nullptr);
  // A row taken over from a delivery note keeps no empty batch value.
  if (value.empty() && isTakenOver()) del = true;
  return read;
}

void OutgoingBatchDataEntry::setStatus(unsigned int kind) {
  if (!batch) return;
  const Invoice* owner = document();
  const bool derived = owner && owner->baseInvoiceId > 0;
  if (((kind == Invoice::OPEN_INVOICE || kind == Invoice::OPEN_DELIVERY) && derived) ||
      kind == Invoice::REVOKED_DELIVERY) {
    // The document's own record takes the place of a copied one.
    BatchDataList* list = getList(database());
    // selectBatch goes by status() and not by kind; kind decides here which record is handed over.
    // Without a list the row loses its batch.
    selectBatch(list ? list->getBatch(batch->pk) : nullptr);
  } else if (kind == Invoice::OPEN_STORNO) {
    selectBatch(batch);
  }
}

void OutgoingBatchDataEntry::check(int lineNumber, ListOfMessage& messages, FX::FXString prefix) {
  BatchDataEntry::check(lineNumber, messages, prefix);
  // With inCount 10 and outCount 6, an outUse of 5 needs 11 and is reported, while an outUse of 4
  // just fits.
  if (batch && !batchesMoved() && batch->inCount < batch->outCount + batch->outUse) {
    const Invoice* owner = document();
    report(messages, prefix, "%s_BATCHOUTOFSTOCK", Message::LEVEL_ERROR,
           gettext("A(z) %d. tételnél a megadott sarzsból nincs elegendő mennyiség!"), lineNumber,
           owner ? owner->reference : FX::FXString());
  }
}

bool OutgoingBatchDataEntry::save(TobrelDatabase* db) {
  if (!ItemData::ItemDataEntry::save(db)) return false;
  // The delivery note issued the batch of a line taken over from it.
  if (status() == Invoice::INVOICE && isTakenOver()) return true;
  return !batch || batch->save(db, line());
}

void OutgoingBatchDataEntry::toXml(XMLBuilder::Element* parent) const {
  if (!batch) return;
  if (XMLBuilder::Document* xml = parent->getDocument()) xml->addNamespace("batchitem", XML_NAMESPACE);
  XMLBuilder::Element* element = parent->createElement("batchitem", XML_NAMESPACE);
  element->setAttribute("row", FX::FXStringVal(row));
  element->setAttribute("reference", batch->reference);
  element->setAttribute("date", batch->date);
}

FX::FXTableItem* OutgoingBatchDataEntry::getTableItem() {
  OutgoingBatchDataEntryItem* cell = new OutgoingBatchDataEntryItem(this, getList(database()));
  cell->FX::FXComboTableItem::setText(getPrintableText());
  return cell;
}

OutgoingBatchDataEntryItem::OutgoingBatchDataEntryItem(OutgoingBatchDataEntry* entry, BatchDataList* list)
    : FX::FXComboTableItem(FX::FXString(), nullptr, entry), entry(entry), list(list) {
  setJustify(FX::FXTableItem::LEFT | FX::FXTableItem::CENTER_Y);
}

FX::FXWindow* OutgoingBatchDataEntryItem::getControlFor(FX::FXTable* table) {
  FX::FXWindow* control = FX::FXComboTableItem::getControlFor(table);
  if (FX::FXComboBox* combo = dynamic_cast<FX::FXComboBox*>(control)) {
    combo->clearItems();
    entry->fillCombo(list, combo);
  }
  return control;
}

void OutgoingBatchDataEntryItem::setFromControl(FX::FXWindow* control) {
  entry->onBatchSelected(control, 0, nullptr);
  // The cell shows what the entry holds after the choice, not the text in the control.
  setText(entry->getPrintableText());
}

}
}
}
