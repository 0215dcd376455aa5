/*
 * Ties products and invoices to their shop ids in the plug-in's tables and in XML. The kind string
 * worked out from the entity supplies the table and column names. load and the XML parser attach a
 * WebShopId to the entity, and save and toXml read it from there. Messages to the shop are queued
 * through AfterCommit, whose callbacks capture the container and plain values, not the entity.
 */
#include "WebShopEntityPlugin.h"

#include "AfterCommit.h"
#include "CatalogueKind.h"
#include "DeleteProduct.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "Product.h"
#include "Statement.h"
#include "Tobrel.h"
#include "WebShopContainer.h"
#include "WebShopId.h"
#include "XMLBuilder.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Entity {

FXIMPLEMENT_ABSTRACT(Plugin, EntityPlugin, nullptr, 0)

namespace {

// "product" for t_product, "invoice" for t_invoice; the shop keeps no other kind.
FX::FXString kindOf(const ::Korvane::Entity* entity) {
  // An invoice is recognised by its class before the catalogue lookup is tried. An empty result
  // tells load and saveShopRow that there is nothing to do.
  if (dynamic_cast<const Invoice*>(entity)) return "invoice";
  const FX::FXString kind = catalogueKindOf(entity);
  return kind == "product" ? kind : FX::FXString();
}

}

FX::FXString getTableName(const ::Korvane::Entity* entity) {
  // An empty kind is returned as it is, so that no caller receives the bare prefix "t_webshop" as
  // a table name.
  const FX::FXString kind = kindOf(entity);
  return kind.empty() ? kind : "t_webshop" + kind;
}

Plugin::Plugin(Container* container) : EntityPlugin(container) {
  loadWeight = 102;
  saveWeight = 120;
  deleteWeight = 102;
  xmlWeight = 102;
  stringWeight = 102;
}

bool Plugin::canHandle(const FX::FXMetaClass& entityClass) const {
  return entityClass.isSubClassOf(FXMETACLASS(Product)) || entityClass.isSubClassOf(FXMETACLASS(Invoice));
}

bool Plugin::load(::Korvane::Entity* entity) const {
  const FX::FXString kind = kindOf(entity);
  // An entity without a positive id cannot have a shop row yet, which counts as success and not as
  // a failed load.
  if (kind.empty() || entity->getId() <= 0) return true;
  // For a product this selects webshopid and t_webshopproduct_id where t_product_1 is the entity's
  // id. The column order matters: WebShopIdLoader tells the two apart by position.
  Statement select(container->app->getDB(), FX::FXStringFormat("select webshopid, t_webshop%s_id from t_webshop%s "
                                                               "where t_%s_1=%%pk",
                                                               kind.text(), kind.text(), kind.text()));
  select.setInt("pk", entity->getId());
  WebShopIdLoader loader(entity);
  return select.execute(&loader, 1) == 0;
}

bool Plugin::save(::Korvane::Entity* entity) const {
  // The row comes first, so a failed write returns before any stock message is queued.
  if (!saveShopRow(entity)) return false;
  if (Invoice* document = dynamic_cast<Invoice*>(entity)) {
    // The stock of the document's products, each once, in line order.
    // Shared, not copied: the toolkit's array copies an empty one from a null pointer.
    auto ids = std::make_shared<FX::FXArray<FX::FXint>>();
    std::unique_ptr<FX::FXObjectListOf<InvoiceItem>> items(document->getProductItems());
    for (FX::FXint i = 0; i < items->no(); i++) {
      const FX::FXint product = (*items)[i]->catalogueId;
      // A line without a catalogue id passes as already listed and is skipped. Lines with the ids
      // 7, 0, 7, 9 therefore give 7, 9.
      bool listed = product <= 0;
      for (FX::FXint k = 0; k < ids->no() && !listed; k++) listed = (*ids)[k] == product;
      if (!listed) ids->append(product);
    }
    Container* shop = static_cast<Container*>(container);
    // The shared pointer in the callback keeps the ids alive after save returns. An empty list
    // still arrives as a non-null pointer, which matters because null asks sendStock for every
    // shop product.
    AfterCommit::add(container->app->getDB(), [shop, ids]() { shop->sendStock(ids.get()); });
  }
  return true;
}

bool Plugin::del(::Korvane::Entity* entity) const {
  if (!dynamic_cast<Product*>(entity)) return true;
  bool failed = false;
  // The product's row is gone; its shop row stays and tells the shop's id.
  const FX::FXString webshopId = API::DeleteProduct::shopIdOf(container->app->getDB(), entity->getId(), &failed);
  // The flag keeps a failed read apart from a product that has no shop id; the latter is deleted
  // without telling the shop.
  if (failed) return false;
  if (webshopId.empty()) return true;
  Container* shop = static_cast<Container*>(container);
  AfterCommit::add(container->app->getDB(), [shop, webshopId]() { shop->deleteProduct(webshopId); });
  return true;
}

bool Plugin::saveShopRow(::Korvane::Entity* entity) const {
  const FX::FXString kind = kindOf(entity);
  const WebShopId* id = WebShopId::of(entity);
  // An entity without an id leaves the table untouched, so a row stored earlier is not cleared
  // here.
  if (kind.empty() || !id || id->webshopId.empty()) return true;
  TobrelDatabase* db = container->app->getDB();
  const FX::FXString table = "t_webshop" + kind;
  const FX::FXString reference = "t_" + kind + "_1";
  Statement find(db, FX::FXStringFormat("select t_webshop%s_id from %s where %s=%%pk", kind.text(), table.text(),
                                        reference.text()));
  find.setInt("pk", entity->getId());
  bool failed = false;
  const int rowId = find.queryInt(-1, &failed);
  // Without this check a failed lookup would pass for a missing row and lead to an insert.
  if (failed) return false;
  if (rowId < 1) {
    InsertStatement insert(db, table);
    insert.setString("webshopid", id->webshopId);
    insert.setInt(reference, entity->getId());
    return insert.execute(nullptr, 1) == 0;
  }
  // The row is addressed by the key just looked up, not by id->rowId, which is 0 for an id read
  // from XML.
  UpdateStatement update(db, table, FX::FXStringFormat("t_webshop%s_id=%%pk", kind.text()));
  update.setString("webshopid", id->webshopId);
  update.setInt(reference, entity->getId());
  update.setInt("pk", rowId);
  return update.execute(nullptr, 1) == 0;
}

bool Plugin::toXml(::Korvane::Entity* entity, XMLBuilder::Element* element) const {
  const WebShopId* id = WebShopId::of(entity);
  if (!id || id->webshopId.empty() || !element) return true;
  if (XMLBuilder::Document* document = element->getDocument())
    document->addNamespace("webshop", WebShopIdParser::NAMESPACE);
  element->createElement("Id", WebShopIdParser::NAMESPACE)->setTextNode(id->webshopId);
  return true;
}

XMLParser* Plugin::getParser(const FX::FXMetaClass*, FX::FXDict& context) const { return new WebShopIdParser(context); }

}
}
}
}
