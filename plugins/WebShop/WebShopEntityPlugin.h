#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPENTITYPLUGIN_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPENTITYPLUGIN_H

#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {
namespace WebShop {

class Container;

namespace Entity {

// The shop's id of products and documents: loaded with them, written into
// and read from their XML, and stored in the plug-in's tables when they are
// saved. Inside a save or delete only the shop's rows are written; what the
// shop is told (a document's stock, a deleted product) is sent once the
// outermost transaction has committed, and never after a rollback.
class Plugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(Container* container);

  bool load(::Korvane::Entity* entity) const override;
  // False when the shop's row could not be stored.
  bool save(::Korvane::Entity* entity) const override;
  // False when the deleted product's shop id could not be read.
  bool del(::Korvane::Entity* entity) const override;
  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  bool toXml(::Korvane::Entity* entity, XMLBuilder::Element* element) const override;
  XMLParser* getParser(const FX::FXMetaClass* entityClass, FX::FXDict& context) const override;

private:
  bool saveShopRow(::Korvane::Entity* entity) const;
};

// The plug-in's table of the entity's kind ("t_webshopproduct" or
// "t_webshopinvoice"), empty for any other entity.
FX::FXString getTableName(const ::Korvane::Entity* entity);

}
}
}
}

#endif
