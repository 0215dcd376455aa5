/*
 * Checks the item data attached to a document's lines and gives each message found a repair step.
 * That step opens the item data dialog for the line and then has the form propose a new check, so
 * the messages can follow the corrected data.
 */
#include "InvoiceCheck.h"

#include "DBForm.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "ItemDataDialog.h"
#include "ItemDataList.h"
#include "ItemDataTexts.h"
#include "ListOfMessage.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(InvoiceCheck, InvoiceCheckPlugin, nullptr, 0)

InvoiceCheck::InvoiceCheck(PluginContainer* container) : InvoiceCheckPlugin(container) {}

int InvoiceCheck::checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString prefix) {
  for (FX::FXint i = 0; i < invoice->items.no(); i++) {
    InvoiceItem* line = invoice->items[i];
    ItemDataList* list = dynamic_cast<ItemDataList*>(line->getMiscData(MISCDATA_NAME));
    if (!list || line->itemType == InvoiceItem::ITEM_NONE) continue;
    // Collected per line first, so the repair events attach only to this line's messages.
    ListOfMessage found;
    list->check(i + 1, found, prefix);
    for (FX::FXint m = 0; m < found.no(); m++) found[m]->adoptRepairEvent(new RepairItemDataMessageEvent(window, line));
    messages.append(found);
  }
  return 1;
}

// Window and line are kept as plain pointers and must outlive the event.
RepairItemDataMessageEvent::RepairItemDataMessageEvent(FX::FXWindow* window, InvoiceItem* line)
    : MessageEvent(MessageEvent::ACTION), window(window), line(line) {}

void RepairItemDataMessageEvent::execute(Message*, int) {
  // Null when the window is no DBForm: the dialog still opens, but no check follows.
  DBForm* form = dynamic_cast<DBForm*>(window);
  // A check while the dialog is open would withdraw this message under it.
  if (form) form->getApp()->removeTimeout(form, DBForm::ID_CHECK);
  {
    ItemDataDialog dialog(window, line);
    dialog.execute(FX::PLACEMENT_CURSOR);
  }
  if (form) form->proposeCheckAll();
}

}
}
}
