#ifndef KORVANE_PLUGIN_PRODUCTDATA_INVOICEITEMHOOK_H
#define KORVANE_PLUGIN_PRODUCTDATA_INVOICEITEMHOOK_H

#include "Entity.h"
#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Invoice {

// One value of a document line's catalogue item.
class ProductData : public EntityMiscData {
public:
  FX::FXString name;
  FX::FXString value;
  bool print = false;
  bool xml = false;

  explicit ProductData(Korvane::Entity* owner) : EntityMiscData(owner) {}
  ~ProductData() override {}

  EntityMiscData* clone(Korvane::Entity* owner) const override;
};

// A line's values under "ProductData"; copied lines carry copies.
class ProductDataList : public OwningListOfEntityMiscData<ProductData> {
public:
  explicit ProductDataList(Korvane::Entity* owner) : OwningListOfEntityMiscData<ProductData>(owner) {}

  EntityMiscData* clone(Korvane::Entity* owner) const override;
};

// The hooks on document lines: a loaded or chosen line carries the current
// values of its catalogue item, writes the XML ones into its element and
// prints the printed ones under itself. Nothing is stored with a document.
class Plugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  bool load(Korvane::Entity* entity) const override;
  bool toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const override;
  FX::FXString toString(Korvane::Entity* entity) const override;
};

}
}
}
}

#endif
