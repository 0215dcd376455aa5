/*
 * Opens the item-data dialog for the selected lines of an invoice editor, one row after the other,
 * then asks the editor for a new check. The command finds its table and editor by walking up from
 * the menu entry that sent it.
 */
#include "InvoiceItemMenu.h"

#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "ItemDataDialog.h"
#include "ItemDataTexts.h"

namespace Korvane {
namespace Plugin {
namespace ItemData {

FXIMPLEMENT_ABSTRACT(InvoiceItemMenu, InvoiceItemMenuPlugin, nullptr, 0)

InvoiceItemMenu::InvoiceItemMenu(PluginContainer* container) : InvoiceItemMenuPlugin(container) {
  label = translate("Egyéb tételadatok...\t\t");
  icon = nullptr;
}

long InvoiceItemMenu::onCmdMenuItem(FX::FXObject* sender, FX::FXSelector, void*) {
  // The sender's parent is the pop-up pane and the pane's owner the line table; a break anywhere
  // in that chain ends the command without effect.
  FX::FXWindow* command = dynamic_cast<FX::FXWindow*>(sender);
  FX::FXWindow* pane = command ? command->getParent() : nullptr;
  InvoiceItemListTable* table = pane ? dynamic_cast<InvoiceItemListTable*>(pane->getOwner()) : nullptr;
  InvoiceDataWindow* editor = table ? table->getWindow() : nullptr;
  if (!editor) return 1;
  Invoice* document = editor->getInvoice();
  FX::FXint first = table->getSelStartRow();
  FX::FXint last = table->getSelEndRow();
  // A negative end row means no selection, so the current row alone is taken.
  if (last < 0) first = last = table->getCurrentRow();
  if (document && first >= 0 && first <= last) {
    for (FX::FXint row = first; row <= last; row++) {
      // A selected row past the document's last item has nothing to edit.
      if (row >= document->items.no()) continue;
      ItemDataDialog dialog(editor, document->items[row]);
      dialog.execute(FX::PLACEMENT_CURSOR);
    }
  }
  editor->proposeCheckAll();
  return 1;
}

}
}
}
