#ifndef KORVANE_EDITORTARGETS_H
#define KORVANE_EDITORTARGETS_H

#include <fx.h>

namespace Korvane {

class Address1;
class Address2;
class DBComboBox;
class DBSmartCombo;
class Invoice;
class InvoiceDataWindow;
class InvoiceItemListTable;
class Partner;
class PartnerPanel;
class Taxnumber;

// A combo box's text bound to a text field and, through its paired target,
// the id of its current item bound to an integer field.
class ComboTarget : public FX::FXDataTarget {
  FXDECLARE(ComboTarget)
public:
  ComboTarget(FX::FXString& text, FX::FXint& id);

  FX::FXDataTarget& getPaired() { return paired; }

  long onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ComboTarget() {}
  // The text and the id of the sender's current item into the fields.
  long storeChoice(FX::FXObject* sender, FX::FXSelector selector, void* data);

private:
  FX::FXDataTarget paired;
};

// A date input bound to a date text of the document: a date that differs
// from the last one seen recalculates the document.
class DateTarget : public FX::FXDataTarget {
  FXDECLARE(DateTarget)
public:
  DateTarget(InvoiceDataWindow* window, FX::FXString& date);

  long onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  DateTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
  FX::FXString lastSeen;
};

// The name of a partner copy: a partner picked by name, or a name typed
// over the picked one, replaces the copy and what depends on it.
class SmartComboTarget : public FX::FXDataTarget {
  FXDECLARE(SmartComboTarget)
public:
  // `accounts` and `account` are the panel's targets of its bank-account
  // combo and input.
  SmartComboTarget(InvoiceDataWindow* window, Partner* copy, PartnerPanel* panel, FX::FXDataTarget* accounts,
                   FX::FXDataTarget* account);

  // Whether `record` is the copy's own partner with other data than the copy.
  bool isDifference(const FX::FXString& record) const;
  // The panel's bank-account widget for the copy's accounts.
  void showBankAccounts();

  long onValueFromWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  SmartComboTarget() {}

private:
  // Removes the lines taken over from one source with their rows.
  void removeTakenOver(int source);

  InvoiceDataWindow* window = nullptr;
  Partner* copy = nullptr;
  PartnerPanel* panel = nullptr;
  FX::FXDataTarget* accounts = nullptr;
  FX::FXDataTarget* account = nullptr;
};

// A field of an address composite whose one-line summary proposes the
// check when it changes.
class Address1Target : public FX::FXDataTarget {
  FXDECLARE(Address1Target)
public:
  Address1Target(InvoiceDataWindow* window, Address1* composite, FX::FXString& field);
  long onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  Address1Target() {}

private:
  InvoiceDataWindow* window = nullptr;
  Address1* composite = nullptr;
};

class Address2Target : public FX::FXDataTarget {
  FXDECLARE(Address2Target)
public:
  Address2Target(InvoiceDataWindow* window, Address2* composite, FX::FXString& field);
  long onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  Address2Target() {}

private:
  InvoiceDataWindow* window = nullptr;
  Address2* composite = nullptr;
};

// The domestic tax number: a change of the summary changes the partner,
// so the exemption class is derived again.
class TaxTarget : public FX::FXDataTarget {
  FXDECLARE(TaxTarget)
public:
  TaxTarget(InvoiceDataWindow* window, Taxnumber* composite, FX::FXString& field);
  long onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  TaxTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
  Taxnumber* composite = nullptr;
};

// The bank-account input: each change proposes the check.
class CheckInputTarget : public FX::FXDataTarget {
  FXDECLARE(CheckInputTarget)
public:
  CheckInputTarget(InvoiceDataWindow* window, FX::FXString& field);
  long onUpdWidget(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  CheckInputTarget() {}

private:
  InvoiceDataWindow* window = nullptr;
};

}

#endif
