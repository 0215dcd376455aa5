#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATALIST_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATALIST_H

#include "DataBaseValueLoader.h"
#include "FXDecimal.h"
#include "FXMap.h"
#include "ItemDataEntry.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

// The item data of one document line: the per-line entries (row 0) first,
// then the rows from 1, each led by its quantity column. The template holds
// one entry of every variable the line's catalogue item asks for.
class ItemDataList : public OwningListOfEntityMiscData<ItemDataEntry> {
public:
  int columnCount;
  int lineEntryCount;
  int lastRow;
  ItemDataList* templateList;

  // An empty template.
  ItemDataList();
  // The list of `line`, owning `templateList`; a line not stored yet starts
  // with copies of the template's per-line entries.
  ItemDataList(Entity* line, ItemDataList* templateList);
  ~ItemDataList() override;

  // Takes the entry over at the end; `lastRow` becomes its row.
  void append(ItemDataEntry* entry);
  // Unstored copies for this list's line: with `all` every entry, else the per-line ones.
  void cloneItemsFrom(const ItemDataList* source, unsigned char all);
  EntityMiscData* clone(Entity* line) const override;

  int getRowNum() const;
  bool hasQuantityColumn() const;
  FXExt::FXDecimal getQuantityForRow(int row) const;
  FXExt::FXDecimal getSumQuantity() const;
  void addRows(int n);
  // Stored entries of the row are marked for deletion, unstored ones go.
  void markRowForDelete(int row);
  void setStatus(TobrelDatabase* db, unsigned int status);

  // Fills this template with the variables of the line's catalogue item for
  // the direction of a document of `status`; false when the statement failed.
  bool loadSettings(TobrelDatabase* db, int status, InvoiceItem* line);
  bool loadSavedItemData(TobrelDatabase* db);
  bool load(TobrelDatabase* db);
  // False at the first entry whose statement failed.
  bool save(TobrelDatabase* db);
  void check(int line, ListOfMessage& messages, const FX::FXString& prefix);
  void toXml(XMLBuilder::Element* parent) const;
  FX::FXString getPrintableText() const;

  // The direction whose assignments a document of `status` asks for: 100
  // outgoing, 200 incoming, anything else none.
  static int direction(int status);

private:
  InvoiceItem* line() const;
  // Stored entries carry no parameter: a list variable's options come from the template.
  void takeParametersFromTemplate();
};

// Builds the entries of a template or of a line's stored rows, a row at a time.
class ItemDataListLoader : public DataBaseValueLoader {
public:
  ItemDataListLoader(ItemDataList* list, InvoiceItem* line);
  ~ItemDataListLoader() override;
  int processValue(int column, const char* name, const char* text) override;

  // The list index of the first entry of the first stored row above 0; -1 when none was read.
  int firstUnitIndex() const { return firstUnitAt; }

private:
  ItemDataEntry* entry;
  ItemDataList* list;
  InvoiceItem* line;
  int firstStoredRow;
  int firstUnitAt;
};

// Texts and how often each occurs, in the order of their first appearance.
class CountingList : public FX::FXManagedObjectListOf<FXExt::FXPair<FX::FXString, int>> {
public:
  int total = 0;
  void count(const FX::FXString& text);
};

}
}
}

#endif
