/*
 * Puts a product issue and a goods intake behind two menu entries. Each command does nothing
 * without a main window; otherwise it reads the configured values from the container at that
 * moment and opens a new window with them. The issue loads the whole partner from the database,
 * while the intake passes on only ids and the partner's name.
 */
#include "QuickUIModules.h"

#include "IncomingProductWindow.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "Partner.h"
#include "QuickUIContainer.h"
#include "QuickUITexts.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

namespace Korvane {
namespace Plugin {
namespace QuickUI {

OutgoingProductModule::OutgoingProductModule(QuickUIContainer* container) : PlusMenuPlugin(container) {}

FX::FXString OutgoingProductModule::getMenuName() const { return translate("Termék kiadása"); }

FX::FXIcon* OutgoingProductModule::getIcon16() const { return container->app->icon_outgoingproduct; }

long OutgoingProductModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  TobrelWindow* mainWindow = container->mainWindow;
  if (!mainWindow) return 1;
  Invoice* document = new Invoice(0);
  // The constructor accepts only a QuickUIContainer, so this cast down holds, as does the one in
  // the other module.
  Partner partner(static_cast<QuickUIContainer*>(container)->getPartnerId());
  partner.load(container->app->getDB());
  // The document's own buyer is deleted before its replacement goes in. It gets a clone because
  // partner ends with this method.
  delete document->buyer;
  document->buyer = partner.clone();
  InvoiceDataWindow* editor = new InvoiceDataWindow(mainWindow, nullptr, Invoice::PRODUCT_ISSUE, -5, document);
  editor->id = -1;
  editor->create();
  editor->setFocus();
  return 1;
}

IncomingProductModule::IncomingProductModule(QuickUIContainer* container) : PlusMenuPlugin(container) {}

FX::FXString IncomingProductModule::getMenuName() const { return translate("Termék bevételezés"); }

FX::FXIcon* IncomingProductModule::getIcon16() const { return container->app->icon_incoming; }

long IncomingProductModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  TobrelWindow* mainWindow = container->mainWindow;
  if (!mainWindow) return 1;
  const QuickUIContainer* quick = static_cast<QuickUIContainer*>(container);
  UI::IncomingProductWindow* window = new UI::IncomingProductWindow(
      mainWindow, quick->getPartnerId(), quick->getPartnerName(), quick->getMeasurementId(), quick->getVatRateId());
  window->setIcon(container->app->icon_incoming);
  window->create();
  window->setFocus();
  return 1;
}

}
}
}
