#ifndef KORVANE_INVOICEDATAWINDOWTARGETS_H
#define KORVANE_INVOICEDATAWINDOWTARGETS_H

#include "EditorTargets.h"
#include "InvoiceDataWindow.h"

namespace Korvane {

// The payment mode: its rounding rule, payment delay and the check follow.
class InvoiceDataWindow::PaymentTarget : public ComboTarget {
  FXDECLARE(InvoiceDataWindow::PaymentTarget)
public:
  PaymentTarget(InvoiceDataWindow* window, FX::FXString& name, FX::FXint& id);
  long onPaymentWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  PaymentTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
};

// The currency: converted at once, or held while lines taken over from
// delivery notes or advance invoices are in the document.
class InvoiceDataWindow::CurrencyTarget : public ComboTarget {
  FXDECLARE(InvoiceDataWindow::CurrencyTarget)
public:
  CurrencyTarget(InvoiceDataWindow* window, FX::FXString& code, FX::FXint& id);
  long onCurrencyWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  CurrencyTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
};

// The round type of the document; a choice recalculates.
class InvoiceDataWindow::RoundTypeTarget : public FX::FXDataTarget {
  FXDECLARE(InvoiceDataWindow::RoundTypeTarget)
public:
  // The round type is an enumeration held as an unsigned integer.
  RoundTypeTarget(InvoiceDataWindow* window, void* roundType);
  long onRoundTypeWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  RoundTypeTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
};

// The comment; every change proposes the check.
class InvoiceDataWindow::CommentTarget : public FX::FXDataTarget {
  FXDECLARE(InvoiceDataWindow::CommentTarget)
public:
  CommentTarget(InvoiceDataWindow* window, FX::FXString& comment);
  long onCommentWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Shows the comment only when the box holds another text, so that the
  // cursor stays where the user types.
  long onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  CommentTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
};

// The bank-account combo of a partner with several accounts: the number of
// the chosen line goes into the copy.
class InvoiceDataWindow::BankComboTarget : public FX::FXDataTarget {
  FXDECLARE(InvoiceDataWindow::BankComboTarget)
public:
  BankComboTarget(PartnerPanel* panel, Partner* copy);
  long onBankComboWidgetUpd(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  BankComboTarget() {}

private:
  PartnerPanel* panel = nullptr;
  Partner* copy = nullptr;
};

}

#endif
