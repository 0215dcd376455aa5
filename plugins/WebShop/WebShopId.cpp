/*
 * Carries a shop id from a database row or an XML element to the entity it belongs to, as misc
 * data under one key. The loader builds it from two columns of a row. The parser decides by the
 * element path whether an Id belongs to a product or a document, collects its text, and looks the
 * entity up in the shared context when the element ends.
 */
#include "WebShopId.h"

#include "InvoiceXML.h"
#include "ProductParser.h"

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Entity {

namespace {

// Builds one path step, for example "/{urn:korvane:webshop}Id".
FX::FXString segment(const char* uri, const char* name) { return FX::FXString("/{") + uri + "}" + name; }

FX::FXString productPath() { return segment(ProductParser::NAMESPACE, "Product"); }

FX::FXString documentDataPath() {
  return segment(InvoiceXML::NAMESPACE, "szamla") + segment(InvoiceXML::NAMESPACE, "fejlec") +
         segment(InvoiceXML::NAMESPACE, "szamlainfo");
}

FX::FXString idSegment() { return segment(WebShopIdParser::NAMESPACE, "Id"); }

}

WebShopId::WebShopId(::Korvane::Entity* owner, const FX::FXString& webshopId, int rowId)
    : EntityMiscData(owner), webshopId(webshopId), rowId(rowId) {}

EntityMiscData* WebShopId::clone(::Korvane::Entity* copy) const { return new WebShopId(copy, webshopId, rowId); }

const WebShopId* WebShopId::of(const ::Korvane::Entity* entity) {
  // The cast also yields null when the object stored under the key is of another type.
  return dynamic_cast<const WebShopId*>(entity->getMiscData(KEY));
}

WebShopIdLoader::WebShopIdLoader(::Korvane::Entity* entity) : entity(entity) {}

int WebShopIdLoader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // The shop id has to wait in text until the row id arrives in column 1, where the object is
  // built. A null shop id becomes an empty string.
  if (column == 0) {
    text = value ? value : "";
  } else if (column == 1) {
    entity->addMiscData(WebShopId::KEY, new WebShopId(entity, text, value ? std::atoi(value) : 0));
  }
  return 1;
}

WebShopIdParser::WebShopIdParser(FX::FXDict& context) : context(context), target(nullptr) {}

bool WebShopIdParser::endsWith(const FX::FXString& suffix) const {
  const FX::FXString* shared = static_cast<const FX::FXString*>(context.find("path"));
  const FX::FXString& current = shared ? *shared : path;
  // The path must be longer than the suffix, so a match needs at least one enclosing element.
  return current.length() > suffix.length() && current.right(suffix.length()) == suffix;
}

void WebShopIdParser::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                   const XMLHelper::AttributeList& attributes) {
  XMLParser::startElement(uri, localName, qName, attributes);
  if (uri != NAMESPACE || localName != "Id") return;
  collected = "";
  if (endsWith(productPath() + idSegment())) target = "Product";
  else if (endsWith(documentDataPath() + idSegment())) target = "Invoice";
  else target = nullptr;
}

void WebShopIdParser::characters(const std::string& text) {
  // Text may arrive in several pieces, so it is appended; target doubles as the sign that an Id is
  // being collected.
  if (target) collected.append(text.data(), static_cast<FX::FXint>(text.size()));
}

void WebShopIdParser::endElement(const std::string& uri, const std::string& localName, const std::string& qName) {
  XMLParser::endElement(uri, localName, qName);
  if (!target || uri != NAMESPACE || localName != "Id") return;
  // The element began where the entity's id belongs (see startElement).
  ::Korvane::Entity* entity = static_cast<::Korvane::Entity*>(context.find(target));
  // Cleared even when the context holds no entity, so that later text is not collected.
  target = nullptr;
  if (entity) entity->addMiscData(WebShopId::KEY, new WebShopId(entity, collected, 0));
}

}
}
}
}
