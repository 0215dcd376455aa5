#ifndef KORVANE_NAV_GENERALERRORRESPONSEPARSER_H
#define KORVANE_NAV_GENERALERRORRESPONSEPARSER_H

#include "XMLHelper.h"

#include <fx.h>

namespace Korvane {
namespace NAV {

// Reads the service's error answer: the message is the text of every message
// element, each followed by a line break; the error code that of errorCode.
class GeneralErrorResponseParser : public XMLHelper::SAXParser {
public:
  GeneralErrorResponseParser(FX::FXString* message, FX::FXString* errorCode);
  void endDocument() override;
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  ~GeneralErrorResponseParser() override;

private:
  enum State { OUTSIDE = 0, IN_MESSAGE = 1, IN_ERROR_CODE = 2 };
  State state;
  FX::FXString* message;
  FX::FXString* errorCode;
  FX::FXString messages;
};

}
}

#endif
