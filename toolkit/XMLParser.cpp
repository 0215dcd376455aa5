#include "XMLParser.h"

#include <cstring>

namespace Korvane {

namespace {

FX::FXString segment(const std::string& uri, const std::string& localName) {
  FX::FXString result("/");
  if (!uri.empty()) {
    result.append('{');
    result.append(uri.data(), static_cast<FX::FXint>(uri.size()));
    result.append('}');
  }
  result.append(localName.data(), static_cast<FX::FXint>(localName.size()));
  return result;
}

}

XMLParser::XMLParser() {}

XMLParser::~XMLParser() {}

void XMLParser::startElement(const std::string& uri, const std::string& localName,
                             const std::string& qName, const XMLHelper::AttributeList& attributes) {
  path.append(segment(uri, localName));
}

void XMLParser::endElement(const std::string& uri, const std::string& localName,
                           const std::string& qName) {
  FX::FXString ending = segment(uri, localName);
  FX::FXint at = path.rfind(ending.text(), ending.length(), path.length());
  if (at >= 0) path.trunc(at);
}

FX::FXString XMLParser::getPath() const { return path; }

bool XMLParser::isInPath(const FX::FXString& suffix) const {
  FX::FXString current = getPath();
  FX::FXint tail = current.length() - suffix.length();
  return tail > 0 && std::memcmp(current.text() + tail, suffix.text(), suffix.length()) == 0;
}

}
