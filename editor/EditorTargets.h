#ifndef KORVANE_EDITORTARGETS_H
#define KORVANE_EDITORTARGETS_H

#include <fx.h>

namespace Korvane {

class InvoiceDataWindow;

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

}

#endif
