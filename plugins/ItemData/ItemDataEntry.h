#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATAENTRY_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATAENTRY_H

#include "Entity.h"
#include "FXDecimal.h"
#include "LifeToken.h"
#include "MemoryGuard.h"


class TobrelDatabase;

namespace Korvane {

class InvoiceItem;
class ListOfMessage;

namespace Plugin {
namespace ItemData {

class ItemDataList;

// One recorded value of one item variable on one document line: per line
// (row 0) or in a numbered row of the line's table. Kinds handle the item
// variable types; a prototype of each kind waits in the registry `plugins`.
class ItemDataEntry : public EntityMiscData {
  FXDECLARE_ABSTRACT(ItemDataEntry)
public:
  // Item variable types.
  enum { QUANTITY = -1, TEXT = 1, DATE = 2, LIST = 3, INCOMING_BATCH = 400, OUTGOING_BATCH = 401 };

  int pk;
  FX::FXString name;
  int itemvariable;
  int type;
  bool mandatory;
  bool process;
  FX::FXString vvalue;
  FX::FXString value;
  int row;
  bool del;

  explicit ItemDataEntry(Entity* owner = nullptr);
  ItemDataEntry(const ItemDataEntry&) = delete;
  ItemDataEntry& operator=(const ItemDataEntry&) = delete;
  ~ItemDataEntry() override;

  using FX::FXObject::load;
  using FX::FXObject::save;

  ItemDataEntry* clone(Entity* owner) const override = 0;
  // Inserts, updates or deletes the stored row; false when the statement
  // failed. An insert keeps the new row's key until the unit it ran in
  // rolls back.
  virtual bool save(TobrelDatabase* db);
  // Reads the value (and key) of the owner line's row, or for a line taken
  // over from a delivery note the source line's value, its quantity as far
  // as it is still open; false when the statement failed.
  virtual bool load(TobrelDatabase* db);
  virtual void markForDelete(unsigned char flag);
  virtual void setStatus(unsigned int status);
  // An empty value is an error when mandatory, else a warning; `line` is
  // the line's number in the document, from 1.
  virtual void check(int line, ListOfMessage& messages, FX::FXString prefix);
  virtual bool canHandleType(int type) const = 0;
  // The entry's editor in the line's dialog, bound through a data target
  // that `targets` takes over.
  virtual void addWidget(FX::FXComposite* parent, MemoryGuard<FX::FXDataTarget>& targets) = 0;
  // A new cell of the line's table bound to the entry; the caller owns it.
  virtual FX::FXTableItem* getTableItem();
  virtual FX::FXString getValue() const;
  virtual void toXml(XMLBuilder::Element* parent) const;
  virtual FX::FXString getPrintableText() const;
  virtual FX::FXString toDebugString() const;
  // The quantity of the entry's row; no value when the line has no list.
  virtual FXExt::FXDecimal getQuantity() const;
  virtual void onQuantityChanged(const FX::FXString& quantity);

  InvoiceItem* line() const;
  // The owner line's list, or none.
  ItemDataList* list() const;

protected:
  // Fills a new entry of a kind as a copy of this one for `owner`.
  ItemDataEntry* copyInto(ItemDataEntry* copy) const;

private:
  // Lets a rollback that comes after the entry's end find nothing to reset.
  LifeToken life;
};

// A cell of the line's table that writes every text set on it into its entry.
class ItemDataEntryTableItem : public FX::FXTableItem {
public:
  explicit ItemDataEntryTableItem(ItemDataEntry* entry);
  void setText(const FX::FXString& text) override;
};

// The entry kinds by item variable type, in registration order. It does not
// own its prototypes: the plug-in's container deletes them.
class ItemDataPluginList : public FX::FXObjectListOf<ItemDataEntry> {
public:
  // A new entry of the first kind that handles `type`, for `owner`, with
  // that type; none when no kind handles it.
  ItemDataEntry* getByType(int type, Entity* owner) const;
};

// The registry; other plug-ins append their kinds in their own init.
extern ItemDataPluginList plugins;

}
}
}

#endif
