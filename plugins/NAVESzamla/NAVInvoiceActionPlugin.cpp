/*
 * Decides when the editor's reporting action applies and carries it out. The document's status and
 * its stored sendings settle whether the entry suits it, and the command hands the edited document
 * to the container. The command also leaves a mark in the entry's user data, which the update
 * handler reads to grey the entry out.
 */
#include "NAVInvoiceActionPlugin.h"

#include "NAVContainer.h"
#include "NAVInvoiceModel.h"

#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

FXDEFMAP(NAVInvoiceActionPlugin) NAVInvoiceActionPluginMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, MenuItemPlugin::ID_MENU_COMMAND, NAVInvoiceActionPlugin::onMenuUpdate),
};

FXIMPLEMENT_ABSTRACT(NAVInvoiceActionPlugin, InvoiceActionPlugin, NAVInvoiceActionPluginMap,
                     ARRAYNUMBER(NAVInvoiceActionPluginMap))

NAVInvoiceActionPlugin::NAVInvoiceActionPlugin(PluginContainer* container) : InvoiceActionPlugin(container) {}

bool NAVInvoiceActionPlugin::isDisplayable(void* editor) const {
  const InvoiceDataWindow* window = static_cast<const InvoiceDataWindow*>(editor);
  const Invoice* document = window ? window->getInvoice() : nullptr;
  if (!document) return false;
  switch (document->status) {
    case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION:
      return !Model::invoiceSentSuccessfully(container->app->getDB(), document->getId());
    default:
      return false;
  }
}

long NAVInvoiceActionPlugin::onMenuCommand(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXWindow* entry = dynamic_cast<FX::FXWindow*>(sender);
  // A menu pops up outside the editor's own window tree, so the editor is found by climbing the
  // owners.
  for (FX::FXWindow* w = entry; w; w = w->getOwner()) {
    if (InvoiceDataWindow* editor = dynamic_cast<InvoiceDataWindow*>(w)) {
      // Only a non-null mark is needed; the pointer itself is never used.
      entry->setUserData(entry);
      static_cast<Container*>(container)->sendToNav(editor->getInvoice());
      return 1;
    }
  }
  return 1;
}

long NAVInvoiceActionPlugin::onMenuUpdate(FX::FXObject* sender, FX::FXSelector, void*) {
  FX::FXWindow* entry = dynamic_cast<FX::FXWindow*>(sender);
  if (entry && entry->getUserData()) entry->disable();
  return 1;
}

}
}
}
