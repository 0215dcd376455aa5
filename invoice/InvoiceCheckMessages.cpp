#include "InvoiceCheckMessages.h"

#include "Invoice.h"
#include "ListOfMessage.h"

namespace Korvane {

InvoiceCheckMessages::InvoiceCheckMessages(Invoice* document, ListOfMessage& list, const FX::FXString& prefix)
    : document(document), list(list), prefix(prefix) {}

const FX::FXString& InvoiceCheckMessages::label() const {
  if (!labelled) documentLabel = document->getInvoiceLabel();
  labelled = true;
  return documentLabel;
}

FX::FXString InvoiceCheckMessages::located(const char* area) const {
  const FX::FXString text(area);
  if (text.length() >= 2 && text.right(2) == "%s") return FX::FXStringFormat(area, label().text());
  return text + label();
}

void InvoiceCheckMessages::add(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                               const FX::FXString& location) {
  append(new Message(prefix + code, level, text, location), counted);
}

void InvoiceCheckMessages::addForRow(const FX::FXString& code, FX::FXuint level, bool counted, int row,
                                     const FX::FXString& text, const FX::FXString& location) {
  Message* message = new Message(prefix + code, level, text, location);
  message->setIntData(row);
  append(message, counted);
}

void InvoiceCheckMessages::addWithRepairValue(const FX::FXString& code, FX::FXuint level, bool counted,
                                              const FX::FXString& text, const FX::FXString& location,
                                              const FX::FXString& repairValue) {
  Message* message = new Message(prefix + code, level, text, location);
  message->setTextData(repairValue);
  append(message, counted);
}

void InvoiceCheckMessages::append(Message* message, bool counted) {
  if (counted) document->problemCount++;
  list.append(message);
}

}
