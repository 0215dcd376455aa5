#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPID_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPID_H

#include "DataBaseValueLoader.h"
#include "Entity.h"
#include "XMLParser.h"

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace Entity {

// The shop's id of a product or document, attached under "WebShopId", and
// the id of its row in the plug-in's table (0 while none is known).
class WebShopId : public EntityMiscData {
public:
  static constexpr const char* KEY = "WebShopId";

  FX::FXString webshopId;
  int rowId;

  WebShopId(::Korvane::Entity* owner, const FX::FXString& webshopId, int rowId);
  EntityMiscData* clone(::Korvane::Entity* owner) const override;
  // The id attached to the entity, or null.
  static const WebShopId* of(const ::Korvane::Entity* entity);
};

// Attaches a WebShopId from each row (shop id, row id); the last row wins.
class WebShopIdLoader : public DataBaseValueLoader {
public:
  explicit WebShopIdLoader(::Korvane::Entity* entity);
  int processValue(int column, const char* name, const char* value) override;

private:
  ::Korvane::Entity* entity;
  FX::FXString text;
};

// Reads the shop's `Id` element inside a product or inside a document's
// `szamlainfo` and attaches it to the entity being read.
class WebShopIdParser : public XMLParser {
public:
  static constexpr const char* NAMESPACE = "urn:korvane:webshop";

  explicit WebShopIdParser(FX::FXDict& context);
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;

private:
  // The reading program's path when it shares one, else this reader's own.
  bool endsWith(const FX::FXString& suffix) const;

  FX::FXDict& context;
  // While collecting: the context name of the entity the id belongs to.
  const char* target;
  FX::FXString collected;
};

}
}
}
}

#endif
