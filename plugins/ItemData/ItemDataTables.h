#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATATABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ItemData {
namespace Model {

// One recorded value of an item variable on a document line.
class InvoiceItemData : public Korvane::Model::Table {
  FXDECLARE(InvoiceItemData)
protected:
  InvoiceItemData() {}

public:
  explicit InvoiceItemData(Korvane::Model::Schema* schema);
  void init() override;
};

// One item variable: its label, type, recording mode, flag and parameter.
class ItemVariable : public Korvane::Model::Table {
  FXDECLARE(ItemVariable)
protected:
  ItemVariable() {}

public:
  explicit ItemVariable(Korvane::Model::Schema* schema);
  void init() override;
};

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
