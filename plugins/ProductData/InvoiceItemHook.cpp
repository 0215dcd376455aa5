/*
 * Hangs the extra values of a catalogue item on document lines and passes them on to XML and
 * printed text. load() runs one query, lets ProductDataLoader build a list and attaches it to the
 * line under MISCDATA_NAME. toXml() and toString() fetch that list through valuesOf() and each
 * pick entries by their own flag.
 */
#include "InvoiceItemHook.h"

#include "CatalogueKind.h"
#include "InvoiceItem.h"
#include "PluginContainer.h"
#include "ProductDataTexts.h"
#include "Statement.h"
#include "Tobrel.h"
#include "XMLBuilder.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Invoice {

namespace {

// One value per row: name, value, print flag, XML flag.
class ProductDataLoader : public DataBaseValueLoader {
public:
  explicit ProductDataLoader(ProductDataList* list) : list(list), current(nullptr) {}

  int processValue(int column, const char*, const char* value) override {
    switch (column) {
      case 0:
        // Column 0 has to arrive first, as it creates the entry the other columns fill. The owning
        // list takes the entry at once, so `current` is only a borrowed pointer.
        current = new ProductData(list->owner);
        current->name = value ? value : "";
        list->append(current);
        break;
      case 1: current->value = value ? value : ""; break;
      // Only the text "1" sets a flag; null or another text leaves it false.
      case 2: current->print = value && FX::FXString(value) == "1"; break;
      case 3: current->xml = value && FX::FXString(value) == "1"; break;
      default: break;
    }
    return 1;
  }

private:
  ProductDataList* list;
  ProductData* current;
};

// The values of the line's catalogue item, by its kind.
const char* const LINE_VALUES =
    "select name, value, print, xml from t_%sproductdata join t_productgroupproductdata on "
    "t_productgroupproductdata_1=t_productgroupproductdata_id  join t_productdata on t_productdata_1 = "
    "t_productdata_id where t_%s_1=%%id";

// Gives null for a null entity and for data of another type, so callers need just one test.
const ProductDataList* valuesOf(Korvane::Entity* entity) {
  return entity ? dynamic_cast<const ProductDataList*>(entity->getMiscData(MISCDATA_NAME)) : nullptr;
}

}

EntityMiscData* ProductData::clone(Korvane::Entity* owner) const {
  ProductData* copy = new ProductData(owner);
  copy->name = name;
  copy->value = value;
  copy->print = print;
  copy->xml = xml;
  return copy;
}

EntityMiscData* ProductDataList::clone(Korvane::Entity* owner) const {
  ProductDataList* copy = new ProductDataList(owner);
  // Each entry is cloned for the new owner as well, so the copy shares none with the original
  // list.
  for (FX::FXint i = 0; i < no(); i++) copy->append(static_cast<ProductData*>((*this)[i]->clone(owner)));
  return copy;
}

FXIMPLEMENT_ABSTRACT(Plugin, EntityPlugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : EntityPlugin(container) {
  loadWeight = 102;
  saveWeight = 0;
  deleteWeight = 0;
  xmlWeight = 102;
  stringWeight = 102;
}

bool Plugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(InvoiceItem));
}

bool Plugin::load(Korvane::Entity* entity) const {
  InvoiceItem* line = dynamic_cast<InvoiceItem*>(entity);
  // A line keeps its values also when it is given another catalogue item.
  if (!line || line->getMiscData(MISCDATA_NAME)) return false;
  // A line of no catalogue item has no values.
  const FX::FXString kind = catalogueKindOf(line);
  if (kind.empty()) return false;
  std::unique_ptr<ProductDataList> list(new ProductDataList(line));
  // The kind goes into both the table and the column name: a kind "abc" would read
  // t_abcproductdata where t_abc_1 matches. "%%id" comes out of the formatting as "%id", the
  // parameter set on the next line.
  Statement statement(container->app->getDB(), FX::FXStringFormat(LINE_VALUES, kind.text(), kind.text()));
  statement.setInt("id", line->catalogueId);
  ProductDataLoader loader(list.get());
  statement.execute(&loader, true);
  // Ownership passes to the line here. An empty list is not attached but freed on return, so a
  // later load() of that line queries again.
  if (list->no() > 0) line->addMiscData(MISCDATA_NAME, list.release());
  return false;
}

bool Plugin::toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const {
  const ProductDataList* list = valuesOf(entity);
  if (!list) return true;
  for (FX::FXint i = 0; i < list->no(); i++) {
    const ProductData* each = (*list)[i];
    if (!each->xml) continue;
    // Done inside the loop, after the flag test, so a line without XML values adds no namespace to
    // the document.
    if (XMLBuilder::Document* document = element->getDocument()) document->addNamespace("productdata", LINE_NAMESPACE);
    XMLBuilder::Element* data = element->createElement("productdata", LINE_NAMESPACE);
    data->setAttribute("name", each->name);
    data->setTextNode(each->value);
  }
  return true;
}

FX::FXString Plugin::toString(Korvane::Entity* entity) const {
  FX::FXString text;
  const ProductDataList* list = valuesOf(entity);
  for (FX::FXint i = 0; list && i < list->no(); i++) {
    const ProductData* each = (*list)[i];
    if (!each->print) continue;
    const FX::FXString piece = each->name + ": " + each->value;
    // The line break goes before every piece but the first, so the text neither starts nor ends
    // with one: "a: 1", break, "b: 2".
    if (!text.empty()) text.append('\n');
    text.append(piece);
  }
  return text;
}

}
}
}
}
