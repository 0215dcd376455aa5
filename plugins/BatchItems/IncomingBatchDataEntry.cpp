/*
 * Handles the batch of an incoming line: a positive quantity is a receipt with a typed date and
 * reference, a negative one a return that draws on a batch chosen from the document's list. load
 * rebuilds this state from the stored text, selectBatch and check move the line's quantity between
 * batches through outUse, and save writes the batch for the statuses that change stock. applied
 * remembers the signed quantity last counted; for an ordinary return outUse received its opposite,
 * so adding applied back undoes it.
 */
#include "IncomingBatchDataEntry.h"

#include "BatchData.h"
#include "CheckRoutines.h"
#include "FXDateInput.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ListOfMessage.h"
#include "Message.h"

#include <libintl.h>

namespace Korvane {
namespace Plugin {
namespace BatchItems {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);

}

IncomingBatchDataEntry::IncomingBatchDataEntry(PluginContainer* container, Entity* owner)
    : BatchDataEntry(container, owner) {
  name = gettext("Batch bevételezése");
}

// Takes this entry's share out of the batch: after a return of 3, applied is -3 and outUse goes
// from 3 to 0. The batch must still be alive here; records of the entry's own are destroyed only
// after this body.
IncomingBatchDataEntry::~IncomingBatchDataEntry() {
  if (batch) batch->outUse += appliedOrZero();
}

// The copy gets batch records of its own, so its later changes and its destructor leave the
// original's outUse alone.
ItemData::ItemDataEntry* IncomingBatchDataEntry::clone(Entity* owner) const {
  IncomingBatchDataEntry* copy = new IncomingBatchDataEntry(container, owner);
  copyBatchesInto(copy);
  copy->name = gettext("Batch bevételezése");
  return copy;
}

bool IncomingBatchDataEntry::canHandleType(int kind) const { return kind == INCOMING_BATCH; }

// Without a line the quantity is zero, which fits neither the receipt nor the return branches.
FXExt::FXDecimal IncomingBatchDataEntry::lineQuantity() const {
  const InvoiceItem* item = line();
  return item ? item->quantity : ZERO;
}

// Empty unless both date and reference are filled in; save relies on this to recognise an
// incomplete receipt.
FX::FXString IncomingBatchDataEntry::getValue() const {
  if (!batch || batch->date.empty() || batch->reference.empty()) return FX::FXString();
  return batch->date + " " + batch->reference;
}

FX::FXString IncomingBatchDataEntry::getPrintableText() const { return getValue(); }

void IncomingBatchDataEntry::markForDelete(unsigned char flag) {
  ItemData::ItemDataEntry::markForDelete(flag);
  // Clearing both texts makes getValue empty. Removing the mark later does not bring them back.
  if (flag && batch) {
    batch->reference = FX::FXString();
    batch->date = FX::FXString();
  }
}

// applied keeps its value, so the caller has to set it afterwards; a second reset would give the
// same quantity back twice.
void IncomingBatchDataEntry::resetCurrentBatchData() {
  if (batch) batch->outUse += appliedOrZero();
}

void IncomingBatchDataEntry::addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) {
  if (!isProductLine()) return;
  FX::FXHorizontalFrame* frame =
      new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  const FXExt::FXDecimal q = lineQuantity();
  if (q > ZERO) {
    // The record must exist before the data targets are made, because they are bound to its date
    // and reference fields.
    receipt();
    FX::FXSpring* first = new FX::FXSpring(frame, FX::LAYOUT_FILL_X, 1, 0);
    FX::FXVerticalFrame* box = new FX::FXVerticalFrame(first, FX::FRAME_LINE | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXExt::FXDateInput(box, nullptr, targets.add(new FX::FXDataTarget(batch->date)), FX::FXDataTarget::ID_VALUE,
                           FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    FX::FXSpring* second = new FX::FXSpring(frame, FX::LAYOUT_FILL_X, 1, 0);
    new FX::FXTextField(second, 2, targets.add(new FX::FXDataTarget(batch->reference)), FX::FXDataTarget::ID_VALUE,
                        FX::FRAME_LINE | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  } else if (q < ZERO) {
    addComboWidget(frame);
  } else {
    batch = nullptr;
  }
}

BatchData* IncomingBatchDataEntry::receipt() {
  if (!batch) batch = keep(new BatchData());
  return batch;
}

void IncomingBatchDataEntry::selectBatch(BatchData* data) {
  const FXExt::FXDecimal q = lineQuantity();
  const int kind = status();
  const bool giving = kind == Invoice::INCOMING_DELIVERY || kind == Invoice::REVOKED_DELIVERY;
  if (q < ZERO && !giving) {
    // Only the pointers move for this status; outUse is left to check, which compares applied with
    // the quantity.
    if (kind == Invoice::INCOMING) {
      previousBatch = batch;
      batch = data;
    } else if (kind == Invoice::OPEN_INCOMING || kind == Invoice::OPEN_INCOMING_DELIVERY) {
      applied = q;
      // A line taken over from a delivery note just points at its batch and leaves outUse as it
      // is.
      if (kind == Invoice::OPEN_INCOMING && isTakenOver()) {
        batch = previousBatch = data;
        return;
      }
      // With q = -3 the chosen batch gains 3 in outUse and the batch left behind loses 3. Choosing
      // the same batch again therefore changes nothing.
      if (data) data->outUse -= q;
      batch = data;
      if (previousBatch) previousBatch->outUse += q;
      previousBatch = batch;
    }
    return;
  }
  if (!giving) return;
  // Here the quantity enters with its own sign: 4 adds 4 to the chosen batch and takes 4 from the
  // previous one.
  if (data) data->outUse += q;
  batch = data;
  if (previousBatch) previousBatch->outUse -= q;
  previousBatch = batch;
}

bool IncomingBatchDataEntry::load(TobrelDatabase* db) {
  const bool read = ItemData::ItemDataEntry::load(db);
  const FXExt::FXDecimal q = lineQuantity();
  // The date takes ten characters and the blank one more, so the reference starts at position 11.
  const FX::FXString reference = value.mid(11, value.length());
  BatchDataList* list = getList(db);
  BatchData* stored = list ? list->getBatch(reference) : nullptr;
  selectBatch(stored);
  InvoiceItem* item = line();
  if (q > ZERO && item) {
    receipt();
    // Splitting at the first blank keeps further blanks inside the reference; without a blank the
    // whole text becomes the date.
    const FX::FXint blank = value.find(' ');
    batch->inCount = q;
    batch->invoiceItemId = item->getId();
    batch->productId = item->catalogueId;
    batch->date = blank >= 0 ? value.left(blank) : value;
    batch->reference = blank >= 0 ? value.mid(blank + 1, value.length()) : FX::FXString();
    // Recording the quantity as applied keeps the next check from seeing a change.
    applied = q;
  } else if (q < ZERO && isProductLine()) {
    // The second choice gives back what the first took: the quantity counts once.
    selectBatch(stored);
  }
  return read;
}

void IncomingBatchDataEntry::onQuantityChanged(int lineNumber, ListOfMessage& messages, const FX::FXString& prefix) {
  if (!batch) return;
  const FXExt::FXDecimal q = lineQuantity();
  // The old share goes out before the new one comes in: from -3 to -5, outUse goes from 3 to 0 and
  // then to 5.
  if (q < ZERO && (applied.noValue || applied != q)) {
    resetCurrentBatchData();
    batch->outUse -= q;
  }
  // A return turned into a receipt leaves the chosen batch; a receipt keeps
  // the batch typed for it.
  if (batch && (applied.noValue || applied != q) && q > ZERO && !owns(batch)) {
    resetCurrentBatchData();
    batch = nullptr;
    // This repeats only once, since onQuantityChanged returns at once when there is no batch.
    check(lineNumber, messages, prefix);
  }
}

void IncomingBatchDataEntry::check(int lineNumber, ListOfMessage& messages, FX::FXString prefix) {
  BatchDataEntry::check(lineNumber, messages, prefix);
  const FXExt::FXDecimal q = lineQuantity();
  const bool moved = batchesMoved();
  if (isProductLine() && !moved && (applied.noValue || applied != q)) {
    onQuantityChanged(lineNumber, messages, prefix);
    // Set only after onQuantityChanged, which needs the old value to undo the earlier share.
    applied = q;
  }
  const Invoice* owner = document();
  const FX::FXString reference = owner ? owner->reference : FX::FXString();
  if (batch && q < ZERO && !moved) {
    // With 10 received, 8 taken by stored documents and 3 by this one, 11 exceeds 10 and is an
    // error. With 4 and 3 the sum is 7, which only warns that some is left to return; an exact
    // match reports nothing.
    const FXExt::FXDecimal taken = batch->outCount + batch->outUse;
    if (batch->inCount < taken)
      report(messages, prefix, "%s_BATCHOUTOFSTOCK", Message::LEVEL_ERROR,
             gettext("A(z) %d. tételnél a megadott sarzsból nincs elegendő mennyiség!"), lineNumber, reference);
    else if (batch->inCount > taken)
      report(messages, prefix, "%s_BATCHSTILLONSTOCK", Message::LEVEL_WARNING,
             gettext("A(z) %d. tételnél a megadott sarzsból még van visszaküldendő mennyiség!"), lineNumber, reference);
  }
  if (batch && !batch->date.empty() && !CheckRoutines::checkDate(batch->date))
    report(messages, prefix, "%s_BATCHDATEMISSMATCH", Message::LEVEL_ERROR,
           gettext("A(z) %d. tételnél megadott dátum formátuma nem megfelelő (éééé.hh.nn)!"), lineNumber, batch->date);
}

bool IncomingBatchDataEntry::save(TobrelDatabase* db) {
  if (!ItemData::ItemDataEntry::save(db)) return false;
  InvoiceItem* item = line();
  if (!isProductLine() || !item || !batch) return true;
  const int kind = status();
  // An incoming invoice line taken over from a delivery note writes no batch here, whereas the
  // delivery itself does.
  if ((kind == Invoice::INCOMING && !isTakenOver()) || kind == Invoice::INCOMING_DELIVERY) {
    if (del) return true;
    // A stored batch only gets the document's use added; a new one is the
    // line's receipt, kept only with its date and reference.
    if (batch->pk <= 0) {
      // An incomplete receipt is skipped without failing the save. For a complete one the quantity
      // is read from the line again, as it may have changed since loading.
      if (getValue().empty()) return true;
      batch->inCount = item->quantity;
      batch->invoiceItemId = item->getId();
      batch->productId = item->catalogueId;
    }
    return batch->save(db, item);
  }
  if (kind == Invoice::REVOKED_DELIVERY) return batch->save(db, item);
  // For the remaining statuses only the item data is stored and no batch is written.
  return true;
}

}
}
}
