#ifndef KORVANE_PARTNERPARSER_H
#define KORVANE_PARTNERPARSER_H

#include "EntityListParser.h"
#include "Partner.h"
#include "PluginReaders.h"
#include "XMLParser.h"

namespace Korvane {

class Tobrel;

// Reads partner XML: every "Partner" element becomes a new partner, an
// active buyer with id 0. Plug-in readers see every event and find the
// partner being read under "Partner", the element path under "path".
// The partners join the target list only when the document has ended
// well-formed; a broken document leaves the list as it was, and so does a
// text longer than XMLParser::LONGEST_VALUE, refused at once.
class PartnerParser : public XMLParser {
public:
  static const char* const NAMESPACE;
  // The namespace of older partner files, read like the current one.
  static const char* const OLD_NAMESPACE;

  PartnerParser(PartnerList* target, Tobrel* app);

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  void endDocument() override;
  void warning(const XMLHelper::ParserException& exception) override;
  void error(const XMLHelper::ParserException& exception) override;
  void fatalError(XMLHelper::ParserException exception) override;

private:
  static bool isPartnerNamespace(const std::string& uri);
  bool parentIs(const char* parent) const;
  void setField(const std::string& localName, const FX::FXString& value);

  PartnerList* target;
  PartnerList partners;
  Partner* current;
  PluginReaders plugins;
  // The text read since the last tag, and the element it stands in.
  std::string buffer;
  std::string element;
};

class PartnerListParser : public EntityListParser<PartnerParser, PartnerList> {
public:
  using EntityListParser::EntityListParser;
};

}

#endif
