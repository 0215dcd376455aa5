#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEACTIONPLUGIN_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEACTIONPLUGIN_H

#include "MenuItemPlugin.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// The editor's action that reports the edited document at once; offered on
// an issued invoice, storno or correction that has no successful sending,
// and used once per menu entry.
class NAVInvoiceActionPlugin : public InvoiceActionPlugin {
  FXDECLARE_ABSTRACT(NAVInvoiceActionPlugin)
public:
  explicit NAVInvoiceActionPlugin(PluginContainer* container);

  bool isDisplayable(void* editor) const override;
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onMenuUpdate(FX::FXObject* sender, FX::FXSelector selector, void* data);
};

}
}
}

#endif
