#ifndef KORVANE_NAV_ELEMENTTEXTPARSER_H
#define KORVANE_NAV_ELEMENTTEXTPARSER_H

#include "XMLHelper.h"

#include <fx.h>

namespace Korvane {
namespace NAV {

// Reads the text of the last element of one local name into the caller's
// text; an answer without that element leaves the text as it was.
class ElementTextParser : public XMLHelper::SAXParser {
public:
  ElementTextParser(const char* elementName, FX::FXString* target);
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  ~ElementTextParser() override;

private:
  const char* elementName;
  FX::FXString* target;
  bool inElement;
};

// transactionId of a manageInvoice answer.
class ManageInvoiceResponseParser : public ElementTextParser {
public:
  explicit ManageInvoiceResponseParser(FX::FXString* transactionId);
  ~ManageInvoiceResponseParser() override;
};

// invoiceStatus of a queryTransactionStatus answer; of several, the last.
class QueryTransactionStatusResponseParser : public ElementTextParser {
public:
  explicit QueryTransactionStatusResponseParser(FX::FXString* status);
  ~QueryTransactionStatusResponseParser() override;
};

// A queryInvoiceData answer: the caller reads the answer text itself.
class QueryInvoiceDataResponseParser : public XMLHelper::SAXParser {
public:
  ~QueryInvoiceDataResponseParser() override;
};

}
}

#endif
