#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace Model {

// The variables a catalogue item asks for, per direction and in order.
class BaseItemData : public Korvane::Model::Table {
  FXDECLARE(BaseItemData)
protected:
  FX::FXString ownerTable;
  BaseItemData() {}

public:
  BaseItemData(Korvane::Model::Schema* schema, const FX::FXString& name, const FX::FXString& ownerTable);
  void init() override;
};

class ProductItemData : public BaseItemData {
  FXDECLARE(ProductItemData)
protected:
  ProductItemData() {}

public:
  explicit ProductItemData(Korvane::Model::Schema* schema);
};

class SuiteItemData : public BaseItemData {
  FXDECLARE(SuiteItemData)
protected:
  SuiteItemData() {}

public:
  explicit SuiteItemData(Korvane::Model::Schema* schema);
};

class ServiceItemData : public BaseItemData {
  FXDECLARE(ServiceItemData)
protected:
  ServiceItemData() {}

public:
  explicit ServiceItemData(Korvane::Model::Schema* schema);
};

// Creates the five tables, or adds what they lack, and the quantity variable.
void initDB(TobrelDatabase* db);

}
}
}
}

#endif
