#ifndef KORVANE_ENTITYLISTPARSER_H
#define KORVANE_ENTITYLISTPARSER_H

#include "XMLParser.h"

namespace Korvane {

class Tobrel;

// The reader that a list's getParser gives: it keeps its own element path
// and passes every event to the entity reader inside it.
template <class READER, class LIST>
class EntityListParser : public XMLParser {
public:
  EntityListParser(LIST* target, Tobrel* app) : reader(target, app) {}

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    XMLParser::startElement(uri, localName, qName, attributes);
    reader.startElement(uri, localName, qName, attributes);
  }

  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override {
    XMLParser::endElement(uri, localName, qName);
    reader.endElement(uri, localName, qName);
  }

  void characters(const std::string& text) override { reader.characters(text); }

  void endDocument() override { reader.endDocument(); }

private:
  READER reader;
};

}

#endif
