#ifndef KORVANE_XMLPARSER_H
#define KORVANE_XMLPARSER_H

#include "XMLHelper.h"

#include <fx.h>

#include <string>

namespace Korvane {

// A reader that knows where it is: the path of the open elements, one segment
// per element, "/" then "{" URI "}" when namespaced, then the local name.
// Readers that override startElement or endElement call these first. It
// keeps the first error the parser reported, and knows the current line.
class XMLParser : public XMLHelper::SAXParser {
public:
  XMLParser();
  void setDocumentLocator(const XMLHelper::Locator& locator) override;
  void error(const XMLHelper::ParserException& exception) override;
  void fatalError(XMLHelper::ParserException exception) override;
  void startElement(const std::string& uri, const std::string& localName,
                    const std::string& qName, const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName,
                  const std::string& qName) override;
  ~XMLParser() override;
  virtual FX::FXString getPath() const;

  // True when the path is longer than the suffix and ends with it, byte for byte.
  bool isInPath(const FX::FXString& suffix) const;

  // The parser's first error ("source:line: text"); empty when none.
  const FX::FXString& getProblem() const { return problem; }
  // The line of the current event; 0 after the parse.
  int lineNumber() const { return locator ? locator->getLineNumber() : 0; }

  // The longest value a reader takes, in bytes.
  static const std::size_t LONGEST_VALUE;
  // Appends a piece of the value of element `name`; a value that would grow
  // past LONGEST_VALUE ends the parse at once with a parser exception that
  // names the element and the bound, before the whole text is kept.
  static void appendValue(std::string& value, const std::string& piece, const char* name);

protected:
  // The path for readers that share it by pointer; in step with every
  // element unless the reader builds it on request.
  FX::FXString path;
  // For a reader whose `path` nobody reads: it stays empty, and getPath
  // builds the path when asked, which spares an allocation per element.
  void buildPathOnRequest();

private:
  std::string trail;
  bool pathInStep = true;
  FX::FXString problem;
  const XMLHelper::Locator* locator = nullptr;
};

}

#endif
