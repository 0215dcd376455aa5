#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATAENTRIES_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATAENTRIES_H

#include "ItemDataEntry.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

// A text value; also the quantity column of a line's rows (type -1).
class ItemDataStringEntry : public ItemDataEntry {
  FXDECLARE(ItemDataStringEntry)
public:
  explicit ItemDataStringEntry(Entity* owner = nullptr);

  ItemDataEntry* clone(Entity* owner) const override;
  bool canHandleType(int type) const override;
  void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) override;
  // The quantity column prints with the line's unit, and nothing for "", "0" or "1".
  FX::FXString getPrintableText() const override;
};

// A date, kept as "%04d.%02d.%02d".
class ItemDataDateEntry : public ItemDataEntry {
  FXDECLARE(ItemDataDateEntry)
public:
  explicit ItemDataDateEntry(Entity* owner = nullptr);

  ItemDataEntry* clone(Entity* owner) const override;
  bool canHandleType(int type) const override;
  void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) override;
};

// A choice from the comma-separated options of the variable's parameter,
// led by the blank option " ", which counts as no value.
class ItemDataComboEntry : public ItemDataEntry {
  FXDECLARE(ItemDataComboEntry)
public:
  // The choice cell of the line's table; it writes its text into its entry.
  class ItemDataTableComboItem : public FX::FXComboTableItem {
  public:
    explicit ItemDataTableComboItem(ItemDataEntry* entry);
    void setText(const FX::FXString& text) override;
  };

  explicit ItemDataComboEntry(Entity* owner = nullptr);

  ItemDataEntry* clone(Entity* owner) const override;
  bool canHandleType(int type) const override;
  void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) override;
  FX::FXTableItem* getTableItem() override;
  FX::FXString getValue() const override;
};

}
}
}

#endif
