#ifndef KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTENTITYPLUGIN_H
#define KORVANE_PLUGIN_PRODUCTGROUP_PRODUCTENTITYPLUGIN_H

#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Entity {

// The hooks on products: a loaded product carries its groups, each loaded
// with its parents, and writes them into its XML.
class Plugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  bool load(Korvane::Entity* entity) const override;
  // False, writing nothing, for a product without groups.
  bool toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const override;
};

}
}
}
}

#endif
