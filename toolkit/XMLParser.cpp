/*
 * Tracks the open elements of an XML document as one text path while parse events arrive. Each
 * start event appends a segment to `trail`, and the matching end event cuts it off again. `trail`
 * is the authority: `path` is a copy refreshed after those changes unless switched off, and
 * getPath and isInPath work from `trail`. The first reported error is kept beside it.
 */
#include "XMLParser.h"

#include <cstring>
#include <libintl.h>

namespace Korvane {

namespace {

// Appends "/", "{" URI "}" when namespaced, and the local name.
void appendSegment(std::string& into, const std::string& uri, const std::string& localName) {
  const std::string::size_type end = into.size();
  // Sized once, then filled in place: URI "u" and name "a" need 1 + 3 + 1 = 5 bytes for "/{u}a".
  into.resize(end + 1 + (uri.empty() ? 0 : uri.size() + 2) + localName.size());
  char* at = &into[end];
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
bool endsWithSegment(const std::string& path, const std::string& uri, const std::string& localName,
                     std::string::size_type& start) {
  const std::string::size_type length = 1 + (uri.empty() ? 0 : uri.size() + 2) + localName.size();
  if (path.size() < length) return false;
  start = path.size() - length;
  const char* at = path.data() + start;
  // Requiring the slash here keeps name "b" from matching the end of "/ab".
  if (*at++ != '/') return false;
  if (!uri.empty()) {
    if (*at++ != '{' || std::memcmp(at, uri.data(), uri.size()) != 0) return false;
    at += uri.size();
    if (*at++ != '}') return false;
  }
  return std::memcmp(at, localName.data(), localName.size()) == 0;
}

}

// Far above any real value of the program's formats; a longer one refuses
// the file before it fills the memory.
const std::size_t XMLParser::LONGEST_VALUE = 64 * 1024;

void XMLParser::appendValue(std::string& value, const std::string& piece, const char* name) {
  // Checked before appending, so a refused piece leaves the value unchanged; exactly 65536 bytes
  // still pass.
  if (value.size() + piece.size() > LONGEST_VALUE) {
    const FX::FXString message = FX::FXStringFormat(gettext("A(z) %s elem értéke túl hosszú (legfeljebb %u bájt lehet)."),
                                                    name, unsigned(LONGEST_VALUE));
    throw XMLHelper::ParserException(message.text());
  }
  value.append(piece);
}

XMLParser::XMLParser() {}

XMLParser::~XMLParser() {}

// Only the address is kept, so the locator must outlive any lineNumber call that uses it.
void XMLParser::setDocumentLocator(const XMLHelper::Locator& given) { locator = &given; }

void XMLParser::error(const XMLHelper::ParserException& exception) {
  if (problem.empty()) problem = exception.getMessage().c_str();
}

// Goes through the virtual error, so an override of that receives both kinds.
void XMLParser::fatalError(XMLHelper::ParserException exception) { error(exception); }

void XMLParser::startElement(const std::string& uri, const std::string& localName,
                             const std::string& qName, const XMLHelper::AttributeList& attributes) {
  appendSegment(trail, uri, localName);
  if (pathInStep) path.assign(trail.data(), FX::FXint(trail.size()));
}

void XMLParser::endElement(const std::string& uri, const std::string& localName,
                           const std::string& qName) {
  // Elements end in order, so the ending one is nearly always the last segment.
  std::string::size_type tail;
  if (endsWithSegment(trail, uri, localName, tail)) {
    trail.resize(tail);
  } else {
    std::string ending;
    appendSegment(ending, uri, localName);
    // Cutting at the last occurrence also drops every segment after it; with no occurrence the
    // path stays as it was.
    tail = trail.rfind(ending);
    if (tail == std::string::npos) return;
    trail.resize(tail);
  }
  if (pathInStep) path.assign(trail.data(), FX::FXint(trail.size()));
}

void XMLParser::buildPathOnRequest() {
  pathInStep = false;
  path.clear();
}

FX::FXString XMLParser::getPath() const { return FX::FXString(trail.data(), FX::FXint(trail.size())); }

bool XMLParser::isInPath(const FX::FXString& suffix) const {
  FX::FXString current = getPath();
  FX::FXint tail = current.length() - suffix.length();
  // The tail test comes first so that a longer suffix never gives a negative offset. In "/a/b",
  // "/b" gives tail 2 and matches.
  return tail > 0 && std::memcmp(current.text() + tail, suffix.text(), suffix.length()) == 0;
}

}
