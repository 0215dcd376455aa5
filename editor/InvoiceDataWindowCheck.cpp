/*
 * Runs the document's checks and turns each resulting message into something the user can act on.
 * checkAll withdraws the messages of the previous run, lets the invoice and then the application
 * fill one list, and passes each message of an open document through attachEvents to the main
 * window. attachEvents looks up the message code in the event table and hangs on the focus, repair
 * and re-check events its row names. The outstanding settlement is examined last, outside the
 * list, and can still raise the result.
 */
#include "InvoiceDataWindow.h"

#include "CheckEventTable.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBSmartCombo.h"
#include "DocumentClock.h"
#include "FXDateInput.h"
#include "Invoice.h"
#include "InvoiceItemListTable.h"
#include "InvoiceRepairs.h"
#include "ListOfMessage.h"
#include "Partner.h"
#include "PartnerPanel.h"
#include "SettlementListTable.h"
#include "Tobrel.h"
#include "TobrelWindow.h"

#include <libintl.h>

namespace Korvane {

namespace {

using namespace CheckEventTable;

// The widget of a side's partner panel that a focus names.
FX::FXWindow* panelWidget(PartnerPanel* panel, Focus focus) {
  // Null stands both for a panel that was not built and for a focus that is no panel field;
  // attachEvents then leaves the message without a focus event.
  if (!panel) return nullptr;
  switch (focus) {
    case PANEL_NAME: return panel->getnameInput();
    case PANEL_ZIP: return panel->getzipcodeInput();
    case PANEL_CITY: return panel->getcityInput();
    case PANEL_PLACENAME: return panel->getplacenameInput();
    case PANEL_PLACETYPE: return panel->getplacetypeCombo();
    case PANEL_HOUSENUMBER: return panel->gethousenrInput();
    case PANEL_BANKACCOUNT: return panel->getbankaccountInput();
    case PANEL_TAXNR: return panel->gettaxnumberInput();
    case PANEL_EUTAXNR: return panel->geteutaxnrInput();
    default: return nullptr;
  }
}

// Building an FXString makes == compare the characters instead of two pointers.
bool isWord(const Row* row, const char* word) { return FX::FXString(row->word) == word; }

}

// Registers the event with the window's guard and hands it back, so a caller can allocate,
// register and attach in one expression.
MessageEvent* InvoiceDataWindow::keepEvent(MessageEvent* event) {
  return checkEvents.add(event);
}

void InvoiceDataWindow::attachEvents(Message* message, bool sellerEnabled, bool buyerEnabled) {
  const Row* row = rowFor(message->code);
  // A code without a table row is still shown by checkAll, just with no events.
  if (!row) return;
  TobrelDatabase* db = database();
  // -1 means the message names no line.
  const int line = message->intData ? *message->intData : -1;
  PartnerPanel* panel = row->side == SELLER ? sellerPanel : row->side == BUYER ? buyerPanel : nullptr;
  // A row that belongs to neither side takes the buyer's flag here, which does no harm because its
  // panel is null and panelWidget answers null.
  const bool panelEnabled = row->side == SELLER ? sellerEnabled : buyerEnabled;

  switch (row->focus) {
    case NO_FOCUS: break;
    case DEADLINE_INPUT: message->focusEvent = focusEvents(deadlineInput); break;
    case CREATED_INPUT: message->focusEvent = focusEvents(createdInput); break;
    case FULFILMENT_INPUT: message->focusEvent = focusEvents(fulfilmentInput); break;
    case CURRENCY_COMBO: message->focusEvent = focusEvents(currencyCombo); break;
    case COMMENT_BOX: message->focusEvent = focusEvents(commentBox); break;
    case PAYMENT_COMBO: message->focusEvent = focusEvents(paymentCombo); break;
    case SETTLEMENT_AMOUNT:
      if (settlementTable)
        message->focusEvent = keepEvent(new SettlementEvent(switcher, settlementTable, FXExt::FXDecimal(0, 0, 4),
                                                            invoice->buyer->bankaccount, invoice->buyer->name,
                                                            invoice->reference, false));
      break;
    case LINE_CELL: message->focusEvent = keepEvent(new ItemlistEvent(this, itemTable, line, row->column)); break;
    case LINE_TABLE: message->focusEvent = keepEvent(new ItemlistEvent(this, itemTable, -1, -1)); break;
    default:
      // Inputs of a disabled panel get no focus event, since the user could not type there.
      if (panelEnabled) {
        if (FX::FXWindow* widget = panelWidget(panel, row->focus)) message->focusEvent = focusEvents(widget);
      }
      break;
  }

  const FX::FXString extra = message->textData ? *message->textData : FX::FXString();
  const int side = row->side == SELLER ? 1 : 0;
  switch (row->repair) {
    case NO_REPAIR: break;
    case DEADLINE_DATE:
      // The date is computed now, from the creation date at the time of the check; if that date
      // changes, only another check gives the repair a new one.
      message->repairEvent = keepEvent(
          new IDWEvents::DateCorrector(this, deadlineInput, invoice->getDateWithOffset(db, invoice->created)));
      break;
    case TODAY_CREATED:
      message->repairEvent = keepEvent(new IDWEvents::DateCorrector(this, createdInput, DocumentClock::today()));
      break;
    case LATEST_CREATED:
      message->repairEvent = keepEvent(new IDWEvents::DateCorrector(this, createdInput, invoice->lastGeneratedDate));
      break;
    case FUTURE_DATE: message->repairEvent = keepEvent(new IDWEvents::FutureDateCorrector(this, invoice)); break;
    case ADVANCE_DATE:
      message->repairEvent = keepEvent(new IDWEvents::AdvanceDateCorrector(this, fulfilmentInput, extra));
      break;
    case CURRENCY:
      message->repairEvent = keepEvent(new IDWEvents::CurrencyCorrector(this, invoice, extra, currencyCombo));
      break;
    case ITEM:
      message->repairEvent = keepEvent(new IDWEvents::ItemCorrector(this, invoice, itemTable, line, db));
      // Runs during the check itself, not when the user applies the repair.
      setItemVisibility(line);
      break;
    case ACTOR: {
      // The owner company's own data is only ever loaded from its record.
      const bool owner = (side == 1) == issuedByOwner;
      // The owner is the seller on documents it issues and the buyer on the others: with
      // issuedByOwner false, side 0 gives false == false, so the buyer counts as owner.
      message->repairEvent = keepEvent(new IDWEvents::ActorCorrector(this, invoice, side, db, owner));
      break;
    }
    case ACTOR_TYPE:
      message->repairEvent =
          keepEvent(new IDWEvents::ActorTypeAndPaymentCorrector(this, invoice, unsigned(side), db, row->what));
      break;
    case ACTOR_INSERT: message->repairEvent = keepEvent(new IDWEvents::ActorInserter(this, invoice, side, db)); break;
    case EUTAX_COUNTRY:
      message->repairEvent = keepEvent(new IDWEvents::ActorEutaxAndCountryCorrector(this, invoice, unsigned(side), db));
      break;
  }
  if (row->recheck) message->checkAction = checker;

  // A wrong or missing tax number is for the user to mend before a check online.
  if ((isWord(row, "TO_TAXNR") || isWord(row, "FROM_TAXNR") || isWord(row, "TO_NO_TAXNR")) && partnerCheckCommand)
    partnerCheckCommand->disable();
  // With the seller's panel disabled the number cannot be corrected in this window, so the error
  // text is extended to send the user to the partner settings, naming the seller.
  const bool sellerNumber = isWord(row, "FROM_TAXNR") || isWord(row, "FROM_EUTAXNR") || isWord(row, "FROM_NO_TAXNR");
  if (sellerNumber && message->level == Message::LEVEL_ERROR && !sellerEnabled && sellerPanel &&
      sellerPanel->getnameInput()) {
    message->text += FX::FXString(gettext(" Kérem javítsa ki a \nBeállítások/Partnerek/")) +
                     sellerPanel->getnameInput()->getText() + gettext(" adatait!");
  }
}

int InvoiceDataWindow::checkAll() {
  // Without a document, main window or message key nothing is checked, and the answer is the same
  // 0 as for a document with no messages.
  if (!invoice || !mainWindow || messageKey.empty()) return 0;
  mainWindow->removeMessages(this, messageKey);
  RewritingMessageList messages(application());
  invoice->checkInvoice(database(), messages, messageKey, invoice->status);
  application()->checkInvoice(this, invoice, messages, messageKey);
  // Must come before the loop: attachEvents disables the command again when a tax number message
  // turns up, so a corrected number frees it on the next check.
  if (partnerCheckCommand) partnerCheckCommand->enable();

  int result = 0;
  // Messages of a closed document are not shown and do not count in the result. They are deleted
  // here because no window takes them over.
  if (invoice->isStatusClosed()) {
    for (FX::FXint i = 0; i < messages.no(); i++) delete messages[i];
  } else {
    // A disabled panel disables its inputs.
    const bool sellerEnabled = sellerPanel && sellerPanel->getnameInput()->isEnabled();
    const bool buyerEnabled = buyerPanel && buyerPanel->getnameInput()->isEnabled();
    for (FX::FXint i = 0; i < messages.no(); i++) {
      Message* message = messages[i];
      // An error wins whatever the order: warning then error goes 2, 1, and error then warning
      // stays 1.
      if (message->level == Message::LEVEL_ERROR) result = 1;
      else if (message->level == Message::LEVEL_WARNING && result == 0) result = 2;
      // Events and any added text have to be in place before the message is handed to the main
      // window.
      attachEvents(message, sellerEnabled, buyerEnabled);
      mainWindow->sendMessage(this, message);
    }
  }
  // The pointers were either deleted or handed over above, so the list must let go of them.
  messages.clear();

  // Applies to closed documents too, as long as the window has a settlement table.
  if (settlementTable) {
    // Payable 1000 with settlements of 400 leaves 600. Rounding to two places keeps a tiny
    // remainder such as 0.004 from raising a message, while an overpayment gives a negative amount
    // and does raise one.
    const FXExt::FXDecimal outstanding = (invoice->payable - getSettlements()).round(2);
    if (outstanding != FXExt::FXDecimal(0, 0, 4)) {
      const bool advance = invoice->status == Invoice::OPEN_ADVANCE;
      Message* message = new Message(
          messageKey + "SETTLEMENT", advance ? Message::LEVEL_ERROR : Message::LEVEL_WARNING,
          FX::FXStringFormat(gettext("A számlához %s %s hátralék tartozik!"),
                             Invoice::formatNumber(outstanding.toString()).text(), invoice->currency.text()),
          gettext("Számla /  Kiegyenlítések") + invoice->getInvoiceLabel());
      // An advance invoice of an issued request is paid through the request.
      if (!(advance && invoice->baseStatus == Invoice::ADVANCE_REQUEST))
        message->repairEvent = keepEvent(new SettlementEvent(switcher, settlementTable, outstanding,
                                                             invoice->buyer->bankaccount, invoice->buyer->name,
                                                             invoice->reference, true));
      message->focusEvent = keepEvent(new SettlementEvent(switcher, settlementTable, outstanding,
                                                          invoice->buyer->bankaccount, invoice->buyer->name,
                                                          invoice->reference, false));
      // An unpaid open advance invoice is an error; for other documents the debt is a warning that
      // never lowers an error already found.
      if (advance) result = 1;
      else if (result != 1) result = 2;
      mainWindow->sendMessage(this, message);
    }
  }
  return result;
}

long InvoiceDataWindow::onCheckInvoice(FX::FXObject*, FX::FXSelector, void*) {
  // The check's result doubles as the handler's return value: 0 without messages, otherwise
  // non-zero.
  return checkAll();
}

}
