#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATABLES_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATATABLES_H

#include "Model.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Model {

// One variable: its name, type, print and XML flags and parameter.
class ProductData : public Korvane::Model::Table {
  FXDECLARE(ProductData)
protected:
  ProductData() {}

public:
  explicit ProductData(Korvane::Model::Schema* schema);
  void init() override;
};

// One attachment of a variable to a product group, with its position.
class ProductGroupProductData : public Korvane::Model::Table {
  FXDECLARE(ProductGroupProductData)
protected:
  ProductGroupProductData() {}

public:
  explicit ProductGroupProductData(Korvane::Model::Schema* schema);
  void init() override;
};

// One recorded value of a catalogue item, through an attachment.
class ItemProductData : public Korvane::Model::Table {
  FXDECLARE(ItemProductData)
protected:
  FX::FXString ownerTable;
  ItemProductData() {}

public:
  ItemProductData(Korvane::Model::Schema* schema, const FX::FXString& name, const FX::FXString& ownerTable);
  void init() override;
};

class ProductProductData : public ItemProductData {
  FXDECLARE(ProductProductData)
protected:
  ProductProductData() {}

public:
  explicit ProductProductData(Korvane::Model::Schema* schema);
};

class ServiceProductData : public ItemProductData {
  FXDECLARE(ServiceProductData)
protected:
  ServiceProductData() {}

public:
  explicit ServiceProductData(Korvane::Model::Schema* schema);
};

class SuiteProductData : public ItemProductData {
  FXDECLARE(SuiteProductData)
protected:
  SuiteProductData() {}

public:
  explicit SuiteProductData(Korvane::Model::Schema* schema);
};

// Creates the five tables, or adds the columns and indexes they lack.
void init(TobrelDatabase* db);

}
}
}
}

#endif
