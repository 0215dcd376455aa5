#ifndef KORVANE_PLUGIN_ITEMDATA_INVOICEITEMMENU_H
#define KORVANE_PLUGIN_ITEMDATA_INVOICEITEMMENU_H

#include "InvoiceItemMenuPlugin.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

// "Egyéb tételadatok..." in the line table's pop-up: the item-data dialog
// of each chosen line, one after the other.
class InvoiceItemMenu : public InvoiceItemMenuPlugin {
  FXDECLARE_ABSTRACT(InvoiceItemMenu)
public:
  explicit InvoiceItemMenu(PluginContainer* container);

  long onCmdMenuItem(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

}
}
}

#endif
