/*
 * Keeps the name and value pairs recorded for a product on the product object itself, in a
 * ProductDataList stored under MISCDATA_NAME. Plugin::load fills that list from the database,
 * ProductDataParser appends to it from XML, and toXml writes it out again. The XML flag ties the
 * two formats together: toXml passes over values without it, and the parser sets it on what it
 * reads. Nothing here writes to the database.
 */
#include "ProductHook.h"

#include "CatalogueKind.h"
#include "PluginContainer.h"
#include "Product.h"
#include "ProductDataTexts.h"
#include "Statement.h"
#include "Tobrel.h"
#include "XMLBuilder.h"

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Product {

namespace {

// One value per row: name, value, XML flag, position.
class ValueLoader : public DataBaseValueLoader {
public:
  explicit ValueLoader(ProductDataList* list) : list(list), current(nullptr) {}

  // Column 0 has to come first in a row: it creates the value and puts it into the list, and the
  // later columns fill it in through `current`.
  int processValue(int column, const char*, const char* value) override {
    switch (column) {
      case 0:
        current = new ProductData();
        current->name = value ? value : "";
        list->append(current);
        break;
      case 1: current->value = value ? value : ""; break;
      // The flag is set by the exact text "1"; a null or another text leaves it false.
      case 2: current->xml = value && FX::FXString(value) == "1"; break;
      case 3: current->position = value ? int(strtol(value, nullptr, 10)) : 0; break;
      default: break;
    }
    return 1;
  }

private:
  ProductDataList* list;
  ProductData* current;
};

}

EntityMiscData* ProductDataList::clone(Korvane::Entity* owner) const {
  ProductDataList* copy = new ProductDataList(owner);
  // Each value is copied into a new object, so a change to the clone leaves the source list alone.
  for (FX::FXint i = 0; i < no(); i++) copy->append(new ProductData(*(*this)[i]));
  return copy;
}

ProductDataList* setMiscData(Korvane::Product* product) {
  // The cast gives null both when nothing is stored under the name and when it is of another type;
  // either way a new empty list is added.
  ProductDataList* list = dynamic_cast<ProductDataList*>(product->getMiscData(MISCDATA_NAME));
  if (!list) {
    list = new ProductDataList(product);
    product->addMiscData(MISCDATA_NAME, list);
  }
  return list;
}

void ProductDataParser::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                     const XMLHelper::AttributeList& attributes) {
  XMLParser::startElement(uri, localName, qName, attributes);
  // The cast is unchecked, so the context must hold a Korvane::Product under this key.
  Korvane::Product* product = static_cast<Korvane::Product*>(context.find("Product"));
  if (!product || uri != PRODUCT_NAMESPACE || localName != "Data") return;
  const int name = attributes.getAttributeIndexNS("Name", "");
  const int value = attributes.getAttributeIndexNS("Value", "");
  // Both attributes are required, and an element lacking one does not even cause a list to be
  // attached. Position is not read back, so values from XML stay in document order.
  if (name < 0 || value < 0) return;
  ProductData* read = new ProductData();
  read->name = attributes.getAttributeValue(name).c_str();
  read->value = attributes.getAttributeValue(value).c_str();
  // Without the flag, toXml would drop the value when the product is written again.
  read->xml = true;
  setMiscData(product)->append(read);
}

FXIMPLEMENT_ABSTRACT(Plugin, EntityPlugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : EntityPlugin(container) {
  loadWeight = 102;
  saveWeight = 102;
  deleteWeight = 0;
  xmlWeight = 102;
  stringWeight = 0;
}

bool Plugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Korvane::Product));
}

bool Plugin::load(Korvane::Entity* entity) const {
  // The values are kept for products only.
  const FX::FXString kind = catalogueKindOf(entity);
  if (kind != "product") return true;
  std::unique_ptr<ProductDataList> list(new ProductDataList(entity));
  // The kind completes the table and column names: "product" gives t_productproductdata and
  // t_product_1. The doubled percent sign leaves %id in the text after formatting, for setInt to
  // bind.
  Statement statement(container->app->getDB(),
                      FX::FXString().format("select name, value, xml, position from t_%sproductdata join "
                                            "t_productgroupproductdata on "
                                            "t_productgroupproductdata_id=t_productgroupproductdata_1 join "
                                            "t_productdata on t_productdata_1=t_productdata_id where t_%s_1=%%id "
                                            "order by position",
                                            kind.text(), kind.text()));
  statement.setInt("id", entity->getId());
  ValueLoader loader(list.get());
  statement.execute(&loader, true);
  // An empty list is freed with the pointer instead of being attached, so toXml finds no list and
  // answers false at once.
  if (list->no() > 0) entity->addMiscData(MISCDATA_NAME, list.release());
  return true;
}

bool Plugin::save(Korvane::Entity*) const { return true; }

bool Plugin::toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const {
  const ProductDataList* list = entity ? dynamic_cast<ProductDataList*>(entity->getMiscData(MISCDATA_NAME)) : nullptr;
  if (!list) return false;
  if (XMLBuilder::Document* document = element->getDocument()) document->addNamespace("productdata", PRODUCT_NAMESPACE);
  XMLBuilder::Element* values = element->createElement("ProductData", PRODUCT_NAMESPACE);
  for (FX::FXint i = 0; i < list->no(); i++) {
    const ProductData* each = (*list)[i];
    if (!each->xml) continue;
    XMLBuilder::Element* data = values->createElement("Data", PRODUCT_NAMESPACE);
    data->setAttribute("Name", each->name);
    data->setAttribute("Value", each->value);
    data->setAttribute("Position", FX::FXStringVal(each->position));
  }
  return list->no() > 0;
}

XMLParser* Plugin::getParser(const FX::FXMetaClass*, FX::FXDict& context) const {
  // The parser keeps a reference to the context, which therefore has to outlive it.
  return new ProductDataParser(context);
}

}
}
}
}
