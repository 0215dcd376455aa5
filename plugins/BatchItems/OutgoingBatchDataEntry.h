#ifndef KORVANE_PLUGIN_BATCHITEMS_OUTGOINGBATCHDATAENTRY_H
#define KORVANE_PLUGIN_BATCHITEMS_OUTGOINGBATCHDATAENTRY_H

#include "BatchDataEntry.h"

namespace Korvane {
namespace Plugin {
namespace BatchItems {

// The batch that one row of a product line on an outgoing document takes
// its quantity from.
class OutgoingBatchDataEntry : public BatchDataEntry {
public:
  explicit OutgoingBatchDataEntry(PluginContainer* container, Entity* owner = nullptr);
  ~OutgoingBatchDataEntry() override;

  ItemData::ItemDataEntry* clone(Entity* owner) const override;
  bool save(TobrelDatabase* db) override;
  bool load(TobrelDatabase* db) override;
  void markForDelete(unsigned char flag) override;
  void setStatus(unsigned int status) override;
  void check(int line, ListOfMessage& messages, FX::FXString prefix) override;
  bool canHandleType(int type) const override;
  void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) override;
  FX::FXTableItem* getTableItem() override;
  // "reference: date #key" with a batch.
  FX::FXString getValue() const override;
  void toXml(XMLBuilder::Element* parent) const override;
  FX::FXString getPrintableText() const override;
  FX::FXString toDebugString() const override;
  // The row's quantity was typed anew.
  void onQuantityChanged(const FX::FXString& quantity) override;
  void selectBatch(BatchData* data) override;

private:
  FXExt::FXDecimal rowQuantity() const;
};

// The table cell of an outgoing entry: its chooser lists the document's
// batches of the product with what is left of each.
class OutgoingBatchDataEntryItem : public FX::FXComboTableItem {
public:
  OutgoingBatchDataEntryItem(OutgoingBatchDataEntry* entry, BatchDataList* list);

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

private:
  OutgoingBatchDataEntry* entry;
  BatchDataList* list;
};

}
}
}

#endif
