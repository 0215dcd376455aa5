/*
 * Opens a fresh editor window on a document made from the one being edited. The button handlers
 * hand a command id to followUp, which looks up the matching rule, derives the document, shows it
 * and then closes the current window through onClose. The settlement path works differently:
 * offerSettledFollowUp first asks the user, copies the invoice itself under an open status, and
 * fills in and locks fields of the new editor without closing this one.
 */
#include "InvoiceDataWindow.h"

#include "DBComboBox.h"
#include "DocumentClock.h"
#include "FXDateInput.h"
#include "FXPrompt.h"
#include "FollowUps.h"
#include "Invoice.h"
#include "InvoiceItemListTable.h"
#include "PartnerPanel.h"
#include "SavingRules.h"
#include "Tobrel.h"

#include <libintl.h>

namespace Korvane {

// A command without an entry in FollowUps returns 1 before anything is allocated. Otherwise the
// handler's result is whatever onClose returns, so the new window has to be up and focused before
// that last call.
long InvoiceDataWindow::followUp(FX::FXSelector command) {
  const FollowUps::FollowUp* made = FollowUps::forCommand(command);
  if (!made) return 1;
  Invoice* document = FollowUps::derive(*invoice, *made);
  InvoiceDataWindow* editor = new InvoiceDataWindow(mainWindow, listWindow, unsigned(made->status), invoice->getId(),
                                                    document);
  editor->id = -1;
  editor->create();
  editor->setFocus();
  return onClose();
}

long InvoiceDataWindow::onNewButtonClicked(FX::FXObject*, FX::FXSelector, void*) { return followUp(ID_NEW_INVOICE); }

long InvoiceDataWindow::onOfferButtonClicked(FX::FXObject*, FX::FXSelector, void*) { return followUp(ID_NEW_OFFER); }

long InvoiceDataWindow::onCorrectionButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_CORRECTION);
}

long InvoiceDataWindow::onStornoButtonClicked(FX::FXObject*, FX::FXSelector, void*) { return followUp(ID_NEW_STORNO); }

long InvoiceDataWindow::onNewIncomingButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_INCOMING);
}

long InvoiceDataWindow::onDeliveryInvoiceButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_DELIVERY);
}

long InvoiceDataWindow::onNewIncomingDeliveryButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_INCOMING_DELIVERY);
}

long InvoiceDataWindow::onNewOrderButtonClicked(FX::FXObject*, FX::FXSelector, void*) { return followUp(ID_NEW_ORDER); }

long InvoiceDataWindow::onNewOrderConfirmButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_ORDER_CONFIRMATION);
}

long InvoiceDataWindow::onNewProFormaButtonClicked(FX::FXObject*, FX::FXSelector, void*) {
  return followUp(ID_NEW_PROFORMA);
}

void InvoiceDataWindow::callProforma() { offerSettledFollowUp(false); }

void InvoiceDataWindow::callAdvanceRequest() { offerSettledFollowUp(true); }

// Two statuses are in play: documents already issued from this invoice are counted under ADVANCE
// or INVOICE, while the new one starts as OPEN_ADVANCE or OPEN_INVOICE.
void InvoiceDataWindow::offerSettledFollowUp(bool advanceRequest) {
  const Invoice::STATUS_TYPE issued = advanceRequest ? Invoice::ADVANCE : Invoice::INVOICE;
  const FX::FXString today = DocumentClock::today();
  const SavingRules::SettledOffer offer = SavingRules::settledOffer(
      advanceRequest, invoice->payable, getSettlements(),
      invoice->countInvoiceWithStatusFromBaseid(database(), invoice->getId(), issued), getLastSettlementDate(), today);
  if (!offer.ask) return;
  // Closing the prompt counts as a refusal, because anything but Yes returns. Neither the document
  // nor the editor exists yet, so there is nothing to undo.
  if (FXExt::FXPrompt::warning(this, FX::MBOX_YES_NO, gettext("Számlakiállítás (figyelmeztetés)"), "%s",
                               offer.text.text()) != FX::MBOX_CLICKED_YES)
    return;
  const Invoice::STATUS_TYPE status = advanceRequest ? Invoice::OPEN_ADVANCE : Invoice::OPEN_INVOICE;
  Invoice* document = new Invoice(*invoice, status);
  InvoiceDataWindow* editor = new InvoiceDataWindow(mainWindow, listWindow, unsigned(status), invoice->getId(), document);
  editor->id = -1;
  editor->create();
  editor->setFocus();
  // For an invoice, offer.late decides whether the sentence starts on a new line; the advance
  // request starts on a new line in either case.
  const char* settled = offer.late ? "\nA számla pénzügyi rendezést nem igényel." : "A számla pénzügyi rendezést nem igényel.";
  document->comment += advanceRequest ? FX::FXString("\nA számla pénzügyi rendezést nem igényel.")
                                      : FX::FXString(document->tr(settled, nullptr));
  document->compilance = offer.fulfilment;
  document->deadline = today;
  document->created = today;
  FX::FXWindow* fixed[] = {editor->fulfilmentInput, editor->deadlineInput, editor->paymentCombo, editor->currencyCombo,
                           editor->roundCombo,      editor->itemTable,     editor->buyerPanel};
  // The editor may lack some of these widgets, so a null entry is skipped.
  for (FX::FXWindow* widget : fixed)
    if (widget) widget->disable();
  // The creation date stays editable on an advance request and is locked on an invoice.
  if (!advanceRequest && editor->createdInput) editor->createdInput->disable();
}

}
