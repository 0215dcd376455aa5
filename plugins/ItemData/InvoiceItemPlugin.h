#ifndef KORVANE_PLUGIN_ITEMDATA_INVOICEITEMPLUGIN_H
#define KORVANE_PLUGIN_ITEMDATA_INVOICEITEMPLUGIN_H

#include "EntityPlugin.h"

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ItemData {

// The hooks on document lines: a loaded line of a catalogue item with
// variables gets its item data, which is saved, written to XML and printed
// with the line.
class InvoiceItemPlugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(InvoiceItemPlugin)
public:
  explicit InvoiceItemPlugin(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  bool load(Entity* entity) const override;
  // True for a line without item data; false when a value's statement
  // failed, which undoes the save.
  bool save(Entity* entity) const override;
  bool toXml(Entity* entity, XMLBuilder::Element* element) const override;
  FX::FXString toString(Entity* entity) const override;

private:
  TobrelDatabase* database() const;
};

}
}
}

#endif
