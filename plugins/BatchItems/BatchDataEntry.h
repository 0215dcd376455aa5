#ifndef KORVANE_PLUGIN_BATCHITEMS_BATCHDATAENTRY_H
#define KORVANE_PLUGIN_BATCHITEMS_BATCHDATAENTRY_H

#include "ItemDataEntry.h"

#include <memory>
#include <vector>

namespace Korvane {

class Invoice;

namespace Plugin {

class PluginContainer;

namespace BatchItems {

class BatchData;
class BatchDataList;

// An item-data entry that takes a batch of the line's product: it keeps the
// document's shared batch list in step, so that every batch shows what is
// left after the whole document's use.
class BatchDataEntry : public ItemData::ItemDataEntry {
  FXDECLARE_ABSTRACT(BatchDataEntry)
public:
  enum { ID_BATCH = 1 };

  // The chosen batch; none while nothing is chosen.
  BatchData* batch;
  // The batch whose outUse carries this entry's quantity now.
  BatchData* previousBatch;
  PluginContainer* container;
  // What this entry has put into its batch's outUse; no value at first.
  FXExt::FXDecimal applied;
  // The line's catalogue item id as the last check saw it.
  int lastProductId;

  BatchDataEntry(PluginContainer* container, Entity* owner);
  ~BatchDataEntry() override;

  // The item-data message, then onProductChanged when a product line's
  // product is not the one the last check saw.
  void check(int line, ListOfMessage& messages, FX::FXString prefix) override;

  // The chooser's current item, a batch or the blank one.
  virtual long onBatchSelected(FX::FXObject* sender, FX::FXSelector selector, void* data);
  virtual void selectBatch(BatchData* data) = 0;
  // The document's list for this line's product (and delivery-note line),
  // made and loaded the first time; none for a line that is no product line.
  virtual BatchDataList* getList(TobrelDatabase* db) const;
  // The line's product changed since the last check; a kind that has
  // messages about its product adds them here.
  virtual void onProductChanged(int line, ListOfMessage& messages, FX::FXString prefix) const;

  // The blank item, then every batch not overdrawn by stored documents with
  // what is left of it; the entry's batch is the current item.
  void fillCombo(const BatchDataList* list, FX::FXComboBox* combo) const;
  void addComboWidget(FX::FXComposite* parent);

protected:
  TobrelDatabase* database() const;
  Invoice* document() const;
  int status() const;
  bool isProductLine() const;
  // Taken over from a delivery note's line.
  bool isTakenOver() const;
  // A stored document loaded in the status that moved its batches: the
  // stored counts hold its quantities already, so its stock is not checked.
  bool batchesMoved() const;
  // A record this entry keeps itself (new stock, or a copy's starting batch).
  BatchData* keep(BatchData* record);
  bool owns(const BatchData* record) const;
  // The copy's batches are records of its own, as the original's were.
  BatchDataEntry* copyBatchesInto(BatchDataEntry* copy) const;
  // The applied quantity, 0 while there is none.
  FXExt::FXDecimal appliedOrZero() const;
  // A message of the line's check about line `lineNumber`, shown at `location`.
  void report(ListOfMessage& messages, const FX::FXString& prefix, const char* code, int level, const char* format,
              int lineNumber, const FX::FXString& location) const;

private:
  std::vector<std::unique_ptr<BatchData>> ownRecords;
};

}
}
}

#endif
