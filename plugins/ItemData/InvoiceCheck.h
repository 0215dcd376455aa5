#ifndef KORVANE_PLUGIN_ITEMDATA_INVOICECHECK_H
#define KORVANE_PLUGIN_ITEMDATA_INVOICECHECK_H

#include "InvoiceCheckPlugin.h"
#include "Message.h"

namespace Korvane {

class InvoiceItem;

namespace Plugin {
namespace ItemData {

// The item-data messages of a document's lines, each with its repair.
class InvoiceCheck : public InvoiceCheckPlugin {
  FXDECLARE_ABSTRACT(InvoiceCheck)
public:
  explicit InvoiceCheck(PluginContainer* container);

  int checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString prefix) override;
};

// The help button of an item-data message: opens the line's dialog, then
// asks the editor for a fresh check.
class RepairItemDataMessageEvent : public MessageEvent {
public:
  RepairItemDataMessageEvent(FX::FXWindow* window, InvoiceItem* line);
  void execute(Message* message, int choice) override;

private:
  FX::FXWindow* window;
  InvoiceItem* line;
};

}
}
}

#endif
