#ifndef KORVANE_PLUGIN_BATCHITEMS_INCOMINGBATCHDATAENTRY_H
#define KORVANE_PLUGIN_BATCHITEMS_INCOMINGBATCHDATAENTRY_H

#include "BatchDataEntry.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

// The batch of a product line on an incoming document, once per line: goods
// received record a new batch (date and reference typed); goods sent back
// (a negative quantity) choose one of the product's batches.
class IncomingBatchDataEntry : public BatchDataEntry {
public:
  explicit IncomingBatchDataEntry(PluginContainer* container, Entity* owner = nullptr);
  ~IncomingBatchDataEntry() override;

  ItemData::ItemDataEntry* clone(Entity* owner) const override;
  bool save(TobrelDatabase* db) override;
  bool load(TobrelDatabase* db) override;
  void markForDelete(unsigned char flag) override;
  void check(int line, ListOfMessage& messages, FX::FXString prefix) override;
  bool canHandleType(int type) const override;
  void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) override;
  // "date reference" when both are set.
  FX::FXString getValue() const override;
  FX::FXString getPrintableText() const override;
  void selectBatch(BatchData* data) override;
  // The new batch that a receipt records, made when the entry has none.
  BatchData* receipt();

private:
  // Gives this entry's quantity back to its batch.
  void resetCurrentBatchData();
  // The line's quantity moved away from what was applied.
  void onQuantityChanged(int line, ListOfMessage& messages, const FX::FXString& prefix);
  FXExt::FXDecimal lineQuantity() const;
};

}
}
}

#endif
