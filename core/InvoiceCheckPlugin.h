#ifndef KORVANE_INVOICECHECKPLUGIN_H
#define KORVANE_INVOICECHECKPLUGIN_H

#include "PluginModule.h"

namespace Korvane {

class Invoice;
class ListOfMessage;

namespace Plugin {

// A document check of a plug-in, run after the document's own checks.
class InvoiceCheckPlugin : public PluginModule {
  FXDECLARE_ABSTRACT(InvoiceCheckPlugin)
public:
  explicit InvoiceCheckPlugin(PluginContainer* container);

  // Appends check messages whose codes begin with `caller`; a negative answer
  // stops the walk over the remaining check modules.
  virtual int checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString caller) = 0;
};

}
}

#endif
