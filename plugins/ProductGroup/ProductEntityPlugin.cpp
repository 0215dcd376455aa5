/*
 * Attaches a product's groups to the product as it loads and writes them into its XML later.
 * load() collects the membership rows in a ProductGroupList, loads each group with its parents and
 * stores the list as misc data under MISCDATA_NAME. toXml() looks the list up there, so an entity
 * that carries none gets no element.
 */
#include "ProductEntityPlugin.h"

#include "CatalogueKind.h"
#include "PluginContainer.h"
#include "Product.h"
#include "ProductGroup.h"
#include "ProductGroupTexts.h"
#include "Statement.h"
#include "Tobrel.h"
#include "XMLBuilder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Entity {

namespace {

// One unloaded group per membership row.
class MembershipLoader : public DataBaseValueLoader {
public:
  explicit MembershipLoader(ProductGroupList* list) : list(list) {}

  // Takes the group id from column 0 and skips a null one.
  int processValue(int column, const char*, const char* value) override {
    if (column == 0 && value) list->append(new ProductGroup(int(strtol(value, nullptr, 10))));
    return 1;
  }

private:
  ProductGroupList* list;
};

}

FXIMPLEMENT_ABSTRACT(Plugin, EntityPlugin, nullptr, 0)

Plugin::Plugin(PluginContainer* container) : EntityPlugin(container) {
  loadWeight = 101;
  saveWeight = 0;
  deleteWeight = 0;
  xmlWeight = 101;
  stringWeight = 0;
}

// load() narrows this further by catalogue kind.
bool Plugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Product));
}

bool Plugin::load(Korvane::Entity* entity) const {
  // Memberships are read for products only.
  const FX::FXString kind = catalogueKindOf(entity);
  if (kind != "product") return true;
  TobrelDatabase* db = container->app->getDB();
  std::unique_ptr<ProductGroupList> list(new ProductGroupList(entity));
  // For the kind "product" this reads t_productproductgroup where t_product_1=%id; the doubled
  // percent sign keeps %id for the statement's own parameter.
  Statement statement(db, FX::FXString().format("select t_productgroup_1 from t_%sproductgroup where t_%s_1=%%id",
                                                kind.text(), kind.text()));
  statement.setInt("id", entity->getId());
  MembershipLoader loader(list.get());
  // A failed query and an empty result end alike: the list is freed here and nothing is attached.
  if (statement.execute(&loader, true) != SQLITE_OK || list->no() == 0) return true;
  for (FX::FXint i = 0; i < list->no(); i++) (*list)[i]->load(db);
  // release() keeps the unique_ptr from deleting the list that the entity now refers to.
  entity->addMiscData(MISCDATA_NAME, list.release());
  return true;
}

bool Plugin::toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const {
  const ProductGroupList* list = entity ? dynamic_cast<ProductGroupList*>(entity->getMiscData(MISCDATA_NAME)) : nullptr;
  if (!list) return false;
  if (XMLBuilder::Document* document = element->getDocument()) document->addNamespace("productgroup", XML_NAMESPACE);
  XMLBuilder::Element* groups = element->createElement("ProductGroups", XML_NAMESPACE);
  for (FX::FXint i = 0; i < list->no(); i++) {
    XMLBuilder::Element* group = groups->createElement("ProductGroup", XML_NAMESPACE);
    group->setAttribute("Path", (*list)[i]->getPath());
    group->setAttribute("Name", (*list)[i]->getName());
  }
  return list->no() > 0;
}

}
}
}
}
