#include "InvoiceCheckMessages.h"

#include "Invoice.h"
#include "ListOfMessage.h"

namespace Korvane {

InvoiceCheckMessages::InvoiceCheckMessages(Invoice* document, ListOfMessage& list, const FX::FXString& prefix)
    : document(document), list(list), prefix(prefix), documentLabel(document->getInvoiceLabel()) {}

FX::FXString InvoiceCheckMessages::located(const char* area) const {
  const FX::FXString text(area);
  if (text.length() >= 2 && text.right(2) == "%s") return FX::FXStringFormat(area, documentLabel.text());
  return text + documentLabel;
}

Message* InvoiceCheckMessages::add(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                                   const FX::FXString& location) {
  Message* message = new Message(prefix + code, level, text, location);
  list.append(message);
  if (counted) document->problemCount++;
  return message;
}

Message* InvoiceCheckMessages::addForRow(const FX::FXString& code, FX::FXuint level, bool counted, int row,
                                         const FX::FXString& text, const FX::FXString& location) {
  Message* message = add(code, level, counted, text, location);
  message->setIntData(row);
  return message;
}

}
