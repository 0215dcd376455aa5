#ifndef KORVANE_XMLPARSER_H
#define KORVANE_XMLPARSER_H

#include "XMLHelper.h"

#include <fx.h>

namespace Korvane {

// A reader that knows where it is: the path of the open elements, one segment
// per element, "/" then "{" URI "}" when namespaced, then the local name.
// Readers that override startElement or endElement call these first.
class XMLParser : public XMLHelper::SAXParser {
public:
  XMLParser();
  void startElement(const std::string& uri, const std::string& localName,
                    const std::string& qName, const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName,
                  const std::string& qName) override;
  ~XMLParser() override;
  virtual FX::FXString getPath() const;

  // True when the path is longer than the suffix and ends with it, byte for byte.
  bool isInPath(const FX::FXString& suffix) const;

protected:
  FX::FXString path;
};

}

#endif
