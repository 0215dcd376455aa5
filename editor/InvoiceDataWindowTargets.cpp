/*
 * Implements the data targets between the window's widgets and the invoice. Each message map
 * catches the widget's value message ahead of FXDataTarget; the handler stores the value and then
 * starts what depends on it, such as rounding, recalculation or the proposed check. That order
 * matters, because the later steps read the invoice and not the widget. The currency handler may
 * take the choice back again.
 */
#include "InvoiceDataWindowTargets.h"

#include "DBComboBox.h"
#include "Invoice.h"
#include "Partner.h"
#include "PartnerPanel.h"
#include "Tobrel.h"

namespace Korvane {

// Mapping SEL_CHANGED as well as SEL_COMMAND makes the handler run while the value is still
// changing.
FXDEFMAP(InvoiceDataWindow::PaymentTarget) PaymentTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::PaymentTarget::onPaymentWidgetUpd),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::PaymentTarget::onPaymentWidgetUpd),
};

FXIMPLEMENT(InvoiceDataWindow::PaymentTarget, FX::FXDataTarget, PaymentTargetMap, ARRAYNUMBER(PaymentTargetMap))

InvoiceDataWindow::PaymentTarget::PaymentTarget(InvoiceDataWindow* window, FX::FXString& name, FX::FXint& id)
    : ComboTarget(name, id), window(window) {}

long InvoiceDataWindow::PaymentTarget::onPaymentWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const long result = storeChoice(sender, selector, data);
  Invoice* invoice = window->getInvoice();
  TobrelDatabase* db = window->database();
  // Rounding is set only once both payment mode and currency are filled in; the delay and the
  // proposed check follow in either case.
  if (!invoice->payment.empty() && !invoice->currency.empty()) {
    invoice->setRoundType(db);
    window->calculateAll();
  }
  invoice->setPaymentDelay(db);
  window->proposeCheckAll();
  return result;
}

FXDEFMAP(InvoiceDataWindow::CurrencyTarget) CurrencyTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::CurrencyTarget::onCurrencyWidgetUpd),
};

FXIMPLEMENT(InvoiceDataWindow::CurrencyTarget, FX::FXDataTarget, CurrencyTargetMap, ARRAYNUMBER(CurrencyTargetMap))

InvoiceDataWindow::CurrencyTarget::CurrencyTarget(InvoiceDataWindow* window, FX::FXString& code, FX::FXint& id)
    : ComboTarget(code, id), window(window) {}

long InvoiceDataWindow::CurrencyTarget::onCurrencyWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  Invoice* invoice = window->getInvoice();
  // Saved before storeChoice() overwrites both, because the change may have to be undone.
  const FX::FXString oldCode = invoice->currency;
  const FX::FXint oldId = invoice->currencyId;
  // A closed document refuses the choice before anything is stored.
  if (invoice->isStatusClosed()) return 0;
  const int takenOver = invoice->countItemsWithSourceType(InvoiceItem::SOURCE_DELIVERY) +
                        invoice->countItemsWithSourceType(InvoiceItem::SOURCE_ADVANCE);
  const bool advance = invoice->status == Invoice::OPEN_ADVANCE || invoice->status == Invoice::OPEN_ADVANCE_REQUEST;
  const long result = storeChoice(sender, selector, data);
  if (!advance && takenOver > 0) {
    // The check reports the wanted currency; its repair carries the change out.
    invoice->previousCurrency = invoice->currency == oldCode ? FX::FXString() : invoice->currency;
    // With HUF in the document and EUR chosen, previousCurrency becomes "EUR" while currency
    // returns to "HUF" with its old id. Choosing HUF again leaves previousCurrency empty.
    invoice->currency = oldCode;
    invoice->currencyId = oldId;
    window->calculateAll();
    return result;
  }
  invoice->setRoundType(window->database());
  const FXExt::FXDecimal zero(0, 0, 4);
  // A correction, or a storno with a base invoice, keeps its prices and rate, unless its rate is
  // still zero; then it is converted like the others.
  const bool keepsPrices = invoice->status == Invoice::OPEN_CORRECTION ||
                           (invoice->status == Invoice::OPEN_STORNO && invoice->baseInvoiceId > 0);
  if (invoice->currencyRate == zero || !keepsPrices) {
    for (FX::FXint i = 0; i < invoice->items.no(); i++) {
      InvoiceItem* line = invoice->items[i];
      // Runs after storeChoice(), so the invoice already holds the new currency when each line is
      // asked for its base price in it.
      line->setItemPrice(line->getBasePriceInCurrency());
    }
    invoice->currencyRate = invoice->getCurrencyRate(invoice->currency);
  }
  // Only a positive rate is remembered for the currency; zero never replaces one.
  if (invoice->currencyRate > zero) invoice->currencyRates.replace(invoice->currency.text(), invoice->currencyRate);
  window->bankAccountsFollowCurrency();
  window->calculateAll();
  return result;
}

FXDEFMAP(InvoiceDataWindow::RoundTypeTarget) RoundTypeTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::RoundTypeTarget::onRoundTypeWidgetUpd),
};

FXIMPLEMENT(InvoiceDataWindow::RoundTypeTarget, FX::FXDataTarget, RoundTypeTargetMap, ARRAYNUMBER(RoundTypeTargetMap))

InvoiceDataWindow::RoundTypeTarget::RoundTypeTarget(InvoiceDataWindow* window, void* roundType) : window(window) {
  // Sets the inherited members directly, as FXDataTarget has no constructor for an untyped
  // pointer. roundType must point to storage of unsigned-int size that outlives the target.
  data = roundType;
  type = DT_UINT;
}

long InvoiceDataWindow::RoundTypeTarget::onRoundTypeWidgetUpd(FX::FXObject* sender, FX::FXSelector selector,
                                                             void* data) {
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  window->calculateAll();
  return result;
}

FXDEFMAP(InvoiceDataWindow::CommentTarget) CommentTargetMap[] = {
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::CommentTarget::onCommentWidgetUpd),
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::CommentTarget::onUpdWidget),
};

FXIMPLEMENT(InvoiceDataWindow::CommentTarget, FX::FXDataTarget, CommentTargetMap, ARRAYNUMBER(CommentTargetMap))

InvoiceDataWindow::CommentTarget::CommentTarget(InvoiceDataWindow* window, FX::FXString& comment)
    : FX::FXDataTarget(comment), window(window) {}

long InvoiceDataWindow::CommentTarget::onCommentWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // Handles a change message with the command handler, so the comment is stored as it is typed.
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  window->proposeCheckAll();
  return result;
}

long InvoiceDataWindow::CommentTarget::onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXString shown;
  // Asks the widget for its present text. The parameter data hides the inherited member, hence
  // this->data below.
  sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_GETSTRINGVALUE), &shown);
  if (shown == *static_cast<FX::FXString*>(this->data)) return 1;
  return FX::FXDataTarget::onUpdValue(sender, selector, data);
}

FXDEFMAP(InvoiceDataWindow::BankComboTarget) BankComboTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, InvoiceDataWindow::BankComboTarget::onBankComboWidgetUpd),
};

FXIMPLEMENT(InvoiceDataWindow::BankComboTarget, FX::FXDataTarget, BankComboTargetMap, ARRAYNUMBER(BankComboTargetMap))

InvoiceDataWindow::BankComboTarget::BankComboTarget(PartnerPanel* panel, Partner* copy) : panel(panel), copy(copy) {}

long InvoiceDataWindow::BankComboTarget::onBankComboWidgetUpd(FX::FXObject*, FX::FXSelector, void*) {
  DBComboBox* combo = panel->getbankaccountCombo();
  const FX::FXString line = combo->getText();
  // The last ": " counts, so a label may contain one itself: in "Main: EUR: 123-456" it is found
  // at 9 and the number is "123-456". A line without a separator is taken whole.
  const FX::FXint separator = line.rfind(": ");
  const FX::FXString number = separator < 0 ? line : line.mid(separator + 2, line.length());
  copy->bankaccount = number;
  if (combo->getNumItems() > 0) {
    // Item 0 then shows the bare number, the same text as in the copy. Choosing it later finds no
    // label to strip, and FALSE keeps this selection from sending another command.
    combo->setItemText(0, number);
    combo->setCurrentItem(0, FALSE);
  }
  return 1;
}

}
