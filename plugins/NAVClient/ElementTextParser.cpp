/*
 * Picks the text of one named element out of a SAX event stream: the start event opens the
 * element, character events add to the target, and an end event closes it. The subclasses only fix
 * the element name.
 */
#include "ElementTextParser.h"

namespace Korvane {
namespace NAV {

ElementTextParser::ElementTextParser(const char* elementName, FX::FXString* target)
    : elementName(elementName), target(target), inElement(false) {}

ElementTextParser::~ElementTextParser() {}

void ElementTextParser::startElement(const std::string&, const std::string& localName, const std::string&,
                                     const XMLHelper::AttributeList&) {
  // Names are compared without their prefix. Clearing at each match makes a later element replace
  // an earlier one: "RECEIVED" followed by "DONE" leaves "DONE".
  inElement = localName == elementName;
  if (inElement) target->clear();
}

void ElementTextParser::endElement(const std::string&, const std::string&, const std::string&) { inElement = false; }

// A SAX parser may deliver one text in several pieces, so each is appended.
void ElementTextParser::characters(const std::string& text) {
  if (inElement) target->append(text.data(), static_cast<FX::FXint>(text.size()));
}

ManageInvoiceResponseParser::ManageInvoiceResponseParser(FX::FXString* transactionId)
    : ElementTextParser("transactionId", transactionId) {}

ManageInvoiceResponseParser::~ManageInvoiceResponseParser() {}

QueryTransactionStatusResponseParser::QueryTransactionStatusResponseParser(FX::FXString* status)
    : ElementTextParser("invoiceStatus", status) {}

QueryTransactionStatusResponseParser::~QueryTransactionStatusResponseParser() {}

QueryInvoiceDataResponseParser::~QueryInvoiceDataResponseParser() {}

}
}
