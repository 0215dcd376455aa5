#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASTORE_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASTORE_H

#include "DBTable.h"
#include "Statement.h"

#include <fx.h>

#include <vector>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductData {

class ProductDataAssociation;

// The statements of the plug-in's page and settings windows: what they show
// is read here, what they change is written here. A change of the settings
// windows is one unit of its own; the page's values are written inside the
// editor's unit. Every operation answers false when a statement failed.
class ProductDataStore : private DBTablePersister {
public:
  explicit ProductDataStore(TobrelDatabase* db);
  ProductDataStore(const ProductDataStore&) = delete;
  ProductDataStore& operator=(const ProductDataStore&) = delete;
  ~ProductDataStore() override;

  // The variables attached to the groups: type, name, variable id, attachment id, parameter.
  bool loadAttachedVariables(const FX::FXArray<FX::FXint>& groupIds, DataBaseValueLoader* loader);
  // An item's value through one attachment (`prefix` "t_product", "t_service"
  // or "t_suite"): value, value id.
  bool loadValue(const FX::FXString& prefix, int itemId, int attachmentId, DataBaseValueLoader* loader);
  // Inserts, updates or deletes the item's value: a value in use without a
  // stored row is inserted (never for an item not stored yet), one with a
  // row updated; a stored value no longer in use is deleted.
  bool storeValue(const FX::FXString& prefix, int itemId, int attachmentId, int valueId, bool inUse,
                  const FX::FXString& value);

  // The group's attachments: variable id, attachment id, name.
  bool loadAttachments(int groupId, DataBaseValueLoader* loader);
  // The variables not among `excluded`: variable id, 0, -1, name, type.
  bool loadUnattached(const FX::FXArray<FX::FXint>& excluded, DataBaseValueLoader* loader);
  // The group's attachments by position: variable id, attachment id, position, name, type.
  bool loadAttachedInOrder(int groupId, DataBaseValueLoader* loader);
  // The chosen variables attached to the group at positions from `base` in
  // their order, the others' attachments deleted, in one unit.
  bool storeAttachments(int groupId, int base, const std::vector<const ProductDataAssociation*>& chosen,
                        const std::vector<const ProductDataAssociation*>& others);

  // Every variable: id, name, type, print and XML flags, parameter.
  bool loadVariables(DataBaseValueLoader* loader);
  // The variable table's changes in one unit.
  bool storeVariables(DBTable* table);

private:
  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  // The new variable's key and name first, then every column.
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int column) override;

  TobrelDatabase* db;
  UpdateStatement updateVariable;
  InsertStatement insertVariable;
  DeleteStatement removeVariable;
};

}
}
}

#endif
