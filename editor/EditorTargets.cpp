/*
 * Connects the editor's input widgets to the fields of the invoice and its partners, and starts
 * the recalculation or checks that a change calls for. Each target is a FOX data target whose
 * message map catches some ID_VALUE messages; its handler calls the base handler itself, since
 * otherwise the value would not be transferred. Messages that are not mapped go to the base class
 * as usual. The targets refer to the fields and do not copy them, so invoice, partner copies and
 * window must outlive them.
 */
#include "EditorTargets.h"

#include "Address.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBSmartCombo.h"
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "Partner.h"
#include "PartnerPanel.h"
#include "Taxnumber.h"

namespace Korvane {

FXDEFMAP(ComboTarget) ComboTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, ComboTarget::onValueFromWidget),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, ComboTarget::onValueFromWidget),
};

FXIMPLEMENT(ComboTarget, FX::FXDataTarget, ComboTargetMap, ARRAYNUMBER(ComboTargetMap))

ComboTarget::ComboTarget(FX::FXString& text, FX::FXint& id) : FX::FXDataTarget(text), paired(id) {}

long ComboTarget::storeChoice(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // One widget supplies both halves of the choice: the base target asks it for its text, `paired`
  // for its integer value. Both must be called, or text and id would drift apart.
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  paired.onCmdValue(sender, FXSEL(FXSELTYPE(selector), FX::FXDataTarget::ID_VALUE), data);
  return result;
}

long ComboTarget::onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return storeChoice(sender, selector, data);
}

FXDEFMAP(DateTarget) DateTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, DateTarget::onValueFromWidget),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, DateTarget::onValueFromWidget),
};

FXIMPLEMENT(DateTarget, FX::FXDataTarget, DateTargetMap, ARRAYNUMBER(DateTargetMap))

DateTarget::DateTarget(InvoiceDataWindow* window, FX::FXString& date) : FX::FXDataTarget(date), window(window) {}

long DateTarget::onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  // `this->data` is the field bound in the constructor, not the message parameter of the same
  // name. The cast is valid because that constructor accepts only a string.
  const FX::FXString seen = *static_cast<FX::FXString*>(this->data);
  // Typing sends SEL_CHANGED and confirming sends SEL_COMMAND, often with the same text; the
  // comparison keeps the second from calculating again.
  if (seen != lastSeen) {
    lastSeen = seen;
    if (window) window->calculateAll();
  }
  return result;
}

FXDEFMAP(SmartComboTarget) SmartComboTargetMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FX::FXDataTarget::ID_VALUE, SmartComboTarget::onValueFromWidget),
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, SmartComboTarget::onValueFromWidget),
};

FXIMPLEMENT(SmartComboTarget, FX::FXDataTarget, SmartComboTargetMap, ARRAYNUMBER(SmartComboTargetMap))

SmartComboTarget::SmartComboTarget(InvoiceDataWindow* window, Partner* copy, PartnerPanel* panel,
                                   FX::FXDataTarget* accounts, FX::FXDataTarget* account)
    : FX::FXDataTarget(copy->name), window(window), copy(copy), panel(panel), accounts(accounts), account(account) {}

// Tells whether the copy holds edits of the very partner in `record`. A different id answers
// false, since that is a new choice and not an edit. An empty record reads as id 0, so a copy
// without an id but with a filled-in field counts as edited.
bool SmartComboTarget::isDifference(const FX::FXString& record) const {
  auto field = [&record](int index) { return record.section('\t', index); };
  if (FX::FXIntVal(field(0)) != copy->getId()) return false;
  // The numbers are positions in the tab-separated record and must follow the column order in
  // which the name input delivers it.
  const struct { int index; const FX::FXString& value; } texts[] = {
    {1, copy->name},       {4, copy->zip},         {5, copy->city},     {7, copy->placename},
    {8, copy->placetype},  {9, copy->housenumber}, {10, copy->building}, {11, copy->stairway},
    {12, copy->floor},     {13, copy->door},       {14, copy->taxnr},   {16, copy->payment},
  };
  for (const auto& text : texts) {
    if (field(text.index) != text.value) return true;
  }
  const struct { int index; int value; } flags[] = {
    {17, copy->active}, {18, copy->vendor},  {19, copy->buyer},
    {20, copy->contractor}, {21, copy->novat}, {22, copy->entrepreneur},
  };
  for (const auto& flag : flags) {
    if (FX::FXIntVal(field(flag.index)) != flag.value) return true;
  }
  if (field(23) != copy->eutaxnr) return true;
  // Field 15 can hold more than one account, so the copy's account only has to occur in it. An
  // empty account is never a difference.
  return !copy->bankaccount.empty() && field(15).find(copy->bankaccount) < 0;
}

void SmartComboTarget::removeTakenOver(int source) {
  Invoice* invoice = window->getInvoice();
  const FX::FXArray<int> removed = invoice->clearInvoiceItems(InvoiceItem::ITEM_SOURCE_TYPE(source));
  // Each deletion moves the later rows up by one, and `- k` makes up for that: for removed items 2
  // and 5 it deletes row 2 and then row 4. This relies on ascending indexes counted before the
  // removal.
  for (FX::FXint k = 0; k < removed.no(); k++) window->getItemTable()->deleteRow(unsigned(removed[k] - k));
}

void SmartComboTarget::showBankAccounts() {
  DBComboBox* combo = panel->getbankaccountCombo();
  DBBankAccount* input = panel->getbankaccountInput();
  const FX::FXString lines = copy->getMultipleBank();
  // The chooser appears only when the stored accounts offer something beyond the current one;
  // otherwise the plain input takes its place.
  if (!lines.empty() && lines != copy->bankaccount) {
    input->hide();
    combo->clearItems();
    // The current account is always item 0, and onValueFromWidget() relies on that when it
    // replaces the text.
    combo->appendItem(copy->bankaccount);
    // One line break means two lines, hence the + 1. Blank lines are skipped.
    for (FX::FXint i = 0; i < lines.contains('\n') + 1; i++) {
      const FX::FXString line = lines.section('\n', i);
      if (!line.empty()) combo->appendItem(line);
    }
    combo->setNumVisible(combo->getNumItems() < 10 ? combo->getNumItems() : 10);
    // Selected without notification, so filling the list does not write back into the document.
    combo->setCurrentItem(0, FALSE);
    combo->setTarget(accounts);
    combo->setSelector(FX::FXDataTarget::ID_VALUE);
    combo->show();
    combo->enable();
  } else {
    combo->hide();
    input->setJustify(FX::JUSTIFY_LEFT);
    input->setTarget(account);
    input->setSelector(FX::FXDataTarget::ID_VALUE);
    input->show();
  }
  // Showing and hiding lay out nothing by themselves.
  combo->getParent()->recalc();
}

long SmartComboTarget::onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  Invoice* invoice = window->getInvoice();
  const bool open = !invoice->isStatusClosed();
  if (open) {
    const FX::FXString record = panel->getnameInput()->getSelectedRecord();
    // Edited details of the same partner are kept. In the other cases the partner is loaded again,
    // which overwrites the copy.
    if (!isDifference(record)) {
      removeTakenOver(InvoiceItem::SOURCE_DELIVERY);
      // Advance requests and advance invoices keep their advance lines when the partner changes.
      if (invoice->status != Invoice::OPEN_ADVANCE_REQUEST && invoice->status != Invoice::OPEN_ADVANCE)
        removeTakenOver(InvoiceItem::SOURCE_ADVANCE);
      // The id must be in place before load(). An empty record stands for a partner that is not
      // stored and gives 0.
      copy->setId(record.empty() ? 0 : FX::FXIntVal(record.section('\t', 0)));
      copy->load(window->database());
      showBankAccounts();
      // An account kept for the document's currency takes precedence over the one just loaded, so
      // it also replaces item 0 of the chooser.
      const FX::FXString kept = copy->getBankAccount(invoice->currencyId);
      if (!kept.empty()) {
        copy->bankaccount = kept;
        DBComboBox* combo = panel->getbankaccountCombo();
        if (combo->getNumItems() > 0) {
          combo->setItemText(0, kept);
          combo->setCurrentItem(0, FALSE);
        }
      }
    }
    if (invoice->status != Invoice::OPEN_STORNO) {
      const int s = invoice->status;
      const bool supplierSide = s == Invoice::OPEN_INCOMING || s == Invoice::OPEN_INCOMING_DELIVERY ||
                                s == Invoice::OPEN_ORDER || s == Invoice::OPEN_ORDER_CONFIRMATION;
      // On the supplier-side kinds the other party is the seller, on the rest it is the buyer.
      const Partner* counterparty = supplierSide ? invoice->seller : invoice->buyer;
      if (counterparty->payment == copy->payment && !copy->payment.empty()) {
        DBComboBox* payment = window->getPaymentCombo();
        const FX::FXint index = payment->getItemIndexByDataText(copy->payment);
        // TRUE notifies the combo's target, so the payment mode also reaches the document and not
        // just the display.
        if (index >= 0) payment->setCurrentItem(index, TRUE);
      }
      window->setTranslatorIfNotSelected(counterparty->language);
    }
  }
  // The text is transferred after the load, so what stands in the widget has the last word on the
  // name.
  const long result = FX::FXDataTarget::onCmdValue(sender, selector, data);
  window->proposeCheckAll();
  if (open) {
    // The flag must be raised before the calculation, which would otherwise run without knowing of
    // the new partner.
    window->setPartnerChanged();
    window->calculateAll();
  }
  return result;
}

FXDEFMAP(Address1Target) Address1TargetMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, Address1Target::onUpdWidget),
};

FXIMPLEMENT(Address1Target, FX::FXDataTarget, Address1TargetMap, ARRAYNUMBER(Address1TargetMap))

Address1Target::Address1Target(InvoiceDataWindow* window, Address1* composite, FX::FXString& field)
    : FX::FXDataTarget(field), window(window), composite(composite) {}

long Address1Target::onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // FOX sends SEL_UPDATE again and again while the interface is idle. Comparing the composed
  // address before and after the refresh limits the checks to real changes.
  const FX::FXString before = composite->getAddress();
  const long result = FX::FXDataTarget::onUpdValue(sender, selector, data);
  composite->refresh();
  if (composite->getAddress() != before) window->proposeCheckAll();
  return result;
}

FXDEFMAP(Address2Target) Address2TargetMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, Address2Target::onUpdWidget),
};

FXIMPLEMENT(Address2Target, FX::FXDataTarget, Address2TargetMap, ARRAYNUMBER(Address2TargetMap))

Address2Target::Address2Target(InvoiceDataWindow* window, Address2* composite, FX::FXString& field)
    : FX::FXDataTarget(field), window(window), composite(composite) {}

long Address2Target::onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // Same scheme as Address1Target, for the other address composite.
  const FX::FXString before = composite->getAddress();
  const long result = FX::FXDataTarget::onUpdValue(sender, selector, data);
  composite->refresh();
  if (composite->getAddress() != before) window->proposeCheckAll();
  return result;
}

FXDEFMAP(TaxTarget) TaxTargetMap[] = {
  FXMAPFUNC(FX::SEL_UPDATE, FX::FXDataTarget::ID_VALUE, TaxTarget::onUpdWidget),
};

FXIMPLEMENT(TaxTarget, FX::FXDataTarget, TaxTargetMap, ARRAYNUMBER(TaxTargetMap))

TaxTarget::TaxTarget(InvoiceDataWindow* window, Taxnumber* composite, FX::FXString& field)
    : FX::FXDataTarget(field), window(window), composite(composite) {}

long TaxTarget::onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  const FX::FXString before = composite->getTax();
  const long result = FX::FXDataTarget::onUpdValue(sender, selector, data);
  composite->refresh();
  if (composite->getTax() != before) {
    // A new tax number can change the exemption class, so it counts as a partner change: the flag
    // first, then the calculation, and the checks last on the new figures.
    window->setPartnerChanged();
    window->calculateAll();
    window->proposeCheckAll();
  }
  return result;
}

FXDEFMAP(CheckInputTarget) CheckInputTargetMap[] = {
  FXMAPFUNC(FX::SEL_CHANGED, FX::FXDataTarget::ID_VALUE, CheckInputTarget::onUpdWidget),
};

FXIMPLEMENT(CheckInputTarget, FX::FXDataTarget, CheckInputTargetMap, ARRAYNUMBER(CheckInputTargetMap))

CheckInputTarget::CheckInputTarget(InvoiceDataWindow* window, FX::FXString& field)
    : FX::FXDataTarget(field), window(window) {}

long CheckInputTarget::onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  FX::FXDataTarget::onCmdValue(sender, selector, data);
  window->proposeCheckAll();
  return 1;
}

}
