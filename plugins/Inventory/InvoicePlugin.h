#ifndef KORVANE_PLUGIN_INVENTORY_INVOICEPLUGIN_H
#define KORVANE_PLUGIN_INVENTORY_INVOICEPLUGIN_H

#include "EntityPlugin.h"

class TobrelDatabase;

namespace Korvane {

class Invoice;

namespace Plugin {
namespace Inventory {

// The hooks on documents and their lines: a saved document moves the stock
// of its products, a line keeps its reservation, and a deleted document
// releases the reservations of its lines.
class InvoicePlugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(InvoicePlugin)
public:
  explicit InvoicePlugin(PluginContainer* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  // A line's reservation comes with the line.
  bool load(Entity* entity) const override;
  // False when a statement failed: the save is undone.
  bool save(Entity* entity) const override;
  // Answers false, which leaves the later before-delete hooks out.
  bool del(Entity* entity) const override;

  // Moves the stock of the document's products, once: on the save that
  // brings it into a status that moves stock. False at the first failing
  // statement.
  static bool moveStock(TobrelDatabase* db, Invoice* document);

private:
  TobrelDatabase* database() const;
};

}
}
}

#endif
