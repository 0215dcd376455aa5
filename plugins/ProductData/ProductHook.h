#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTHOOK_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTHOOK_H

#include "Entity.h"
#include "EntityPlugin.h"
#include "XMLParser.h"

namespace Korvane {

class Product;

namespace Plugin {
namespace ProductData {
namespace Product {

// One value of a product.
class ProductData : public FX::FXObject {
public:
  FX::FXString name;
  FX::FXString value;
  // The variable's XML flag; true for a value read from XML.
  bool xml = false;
  // The attachment's position; 0 for a value read from XML.
  int position = 0;

  ~ProductData() override {}
};

// A product's values under "ProductData", in the order of their positions.
class ProductDataList : public OwningListOfEntityMiscData<ProductData> {
public:
  explicit ProductDataList(Korvane::Entity* owner) : OwningListOfEntityMiscData<ProductData>(owner) {}

  // Copies of every value, in order.
  EntityMiscData* clone(Korvane::Entity* owner) const override;
};

// The product's list, attached empty when it has none.
ProductDataList* setMiscData(Korvane::Product* product);

// Reads the values of product XML onto the product being read (the
// product-list reader keeps it under "Product").
class ProductDataParser : public XMLParser {
public:
  explicit ProductDataParser(FX::FXDict& context) : context(context) {}

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;

private:
  FX::FXDict& context;
};

// The hooks on products: a loaded product carries its values, writes those
// of XML variables into its XML and reads them back.
class Plugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  bool load(Korvane::Entity* entity) const override;
  // Writes nothing and never refuses: the values are the editor page's to store.
  bool save(Korvane::Entity* entity) const override;
  // False, writing nothing, for a product without values.
  bool toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const override;
  XMLParser* getParser(const FX::FXMetaClass* entityClass, FX::FXDict& context) const override;
};

}
}
}
}

#endif
