/*
 * Collects messages and the error code from an error answer with a three-way state that element
 * starts set and element ends reset. Messages gather in a member and reach the caller at the end
 * of the document, while the error code is appended to the caller's string directly, so that
 * string must start empty.
 */
#include "GeneralErrorResponseParser.h"

namespace Korvane {
namespace NAV {

GeneralErrorResponseParser::GeneralErrorResponseParser(FX::FXString* message, FX::FXString* errorCode)
    : state(OUTSIDE), message(message), errorCode(errorCode) {}

GeneralErrorResponseParser::~GeneralErrorResponseParser() {}

void GeneralErrorResponseParser::endDocument() { *message = messages; }

void GeneralErrorResponseParser::startElement(const std::string&, const std::string& localName, const std::string&,
                                              const XMLHelper::AttributeList&) {
  if (localName == "message") state = IN_MESSAGE;
  else if (localName == "errorCode") state = IN_ERROR_CODE;
  else state = OUTSIDE;
}

void GeneralErrorResponseParser::endElement(const std::string&, const std::string&, const std::string&) {
  // Two messages "a" and "b" give "a", a line break, "b" and a line break.
  if (state == IN_MESSAGE) messages.append('\n');
  state = OUTSIDE;
}

void GeneralErrorResponseParser::characters(const std::string& text) {
  if (state == IN_MESSAGE) messages.append(text.data(), static_cast<FX::FXint>(text.size()));
  else if (state == IN_ERROR_CODE) errorCode->append(text.data(), static_cast<FX::FXint>(text.size()));
}

}
}
