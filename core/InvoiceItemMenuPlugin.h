#ifndef KORVANE_INVOICEITEMMENUPLUGIN_H
#define KORVANE_INVOICEITEMMENUPLUGIN_H

#include "PluginModule.h"

namespace Korvane {
namespace Plugin {

// A command in the pop-up menu of the document editor's item table, with the
// module as target and message id ID_MENU_ITEM.
class InvoiceItemMenuPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(InvoiceItemMenuPlugin)
public:
  enum { ID_MENU_ITEM = 2 };

  FX::FXIcon* icon;
  FX::FXString label;

  explicit InvoiceItemMenuPlugin(PluginContainer* container);

  virtual long onCmdMenuItem(FX::FXObject* sender, FX::FXSelector sel, void* ptr) = 0;
  // Keeps the entry enabled.
  virtual long onUpdMenuItem(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
};

// The same for the editor's action menu; no host code walks this kind.
class InvoiceActionMenuPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(InvoiceActionMenuPlugin)
public:
  enum { ID_MENU_ITEM = 2 };

  FX::FXIcon* icon;
  FX::FXString label;

  explicit InvoiceActionMenuPlugin(PluginContainer* container);

  virtual long onCmdMenuItem(FX::FXObject* sender, FX::FXSelector sel, void* ptr) = 0;
  // Keeps the entry enabled.
  virtual long onUpdMenuItem(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
};

}
}

#endif
