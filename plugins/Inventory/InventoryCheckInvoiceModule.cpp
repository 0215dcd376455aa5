/*
 * Keeps documents from being finalised while a stock-taking is pending. Each check asks the
 * database anew; if one is open, it appends one error naming the invoice and returns 1, otherwise
 * it returns 0 and leaves the list alone.
 */
#include "InventoryCheckInvoiceModule.h"

#include "InventoryCheckData.h"
#include "InventoryTexts.h"
#include "Invoice.h"
#include "ListOfMessage.h"
#include "PluginContainer.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Inventory {

FXIMPLEMENT_ABSTRACT(InventoryCheckInvoiceModule, InvoiceCheckPlugin, nullptr, 0)

InventoryCheckInvoiceModule::InventoryCheckInvoiceModule(PluginContainer* container) : InvoiceCheckPlugin(container) {}

int InventoryCheckInvoiceModule::checkInvoice(FX::FXWindow*, Invoice* invoice, ListOfMessage& messages,
                                              FX::FXString caller) {
  if (!Model::hasOpenedInventoryCheck(container->app->getDB())) return 0;
  // The texts are filled by hand: a translation cannot bring conversions of its own.
  FX::FXString location(translate("Számla: %s \n"));
  const FX::FXint at = location.find("%s");
  // A translation without the placeholder is shown as it is, without the reference.
  if (at >= 0) location.replace(at, 2, invoice->reference);
  messages.append(new Message(caller + "_INVENTORYOPENED", Message::LEVEL_ERROR,
                              translate("A számla nem véglegesíthető, mert egy leltár folyamatban van!"), location));
  return 1;
}

}
}
}
