#include "XMLParser.h"

#include <cstring>

namespace Korvane {

namespace {

FX::FXint segmentLength(const std::string& uri, const std::string& localName) {
  return static_cast<FX::FXint>(1 + (uri.empty() ? 0 : uri.size() + 2) + localName.size());
}

// Writes "/", "{" URI "}" when namespaced, and the local name at the given place.
void writeSegment(FX::FXchar* at, const std::string& uri, const std::string& localName) {
  *at++ = '/';
  if (!uri.empty()) {
    *at++ = '{';
    std::memcpy(at, uri.data(), uri.size());
    at += uri.size();
    *at++ = '}';
  }
  std::memcpy(at, localName.data(), localName.size());
}

// True when the path ends with the element's segment; start receives where it begins.
bool endsWithSegment(const FX::FXString& path, const std::string& uri, const std::string& localName,
                     FX::FXint& start) {
  start = path.length() - segmentLength(uri, localName);
  if (start < 0) return false;
  const FX::FXchar* at = path.text() + start;
  if (*at++ != '/') return false;
  if (!uri.empty()) {
    if (*at++ != '{' || std::memcmp(at, uri.data(), uri.size()) != 0) return false;
    at += uri.size();
    if (*at++ != '}') return false;
  }
  return std::memcmp(at, localName.data(), localName.size()) == 0;
}

}

XMLParser::XMLParser() {}

XMLParser::~XMLParser() {}

void XMLParser::setDocumentLocator(const XMLHelper::Locator& given) { locator = &given; }

void XMLParser::error(const XMLHelper::ParserException& exception) {
  if (problem.empty()) problem = exception.getMessage().c_str();
}

void XMLParser::fatalError(XMLHelper::ParserException exception) { error(exception); }

void XMLParser::startElement(const std::string& uri, const std::string& localName,
                             const std::string& qName, const XMLHelper::AttributeList& attributes) {
  FX::FXint end = path.length();
  path.length(end + segmentLength(uri, localName));
  writeSegment(&path[end], uri, localName);
}

void XMLParser::endElement(const std::string& uri, const std::string& localName,
                           const std::string& qName) {
  // Elements end in order, so the ending one is nearly always the last segment.
  FX::FXint tail;
  if (endsWithSegment(path, uri, localName, tail)) {
    path.trunc(tail);
    return;
  }
  FX::FXString ending;
  ending.length(segmentLength(uri, localName));
  writeSegment(&ending[0], uri, localName);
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
