#ifndef XMLHELPER_H
#define XMLHELPER_H

#include <stdexcept>
#include <string>

// Event-driven XML reading over libxml2. Texts are UTF-8 in standard strings.
namespace XMLHelper {

// Thrown by handlers to end a parse; it reaches the caller of the parse functions.
class ParserException : public std::runtime_error {
public:
  explicit ParserException(const std::string& message) : std::runtime_error(message) {}
  std::string getMessage() const { return what(); }
};

class NotSupportedException : public std::runtime_error {
public:
  explicit NotSupportedException(const std::string& message) : std::runtime_error(message) {}
  std::string getMessage() const { return what(); }
};

// Where the parser is in its input, for the handler's messages.
class Locator {
public:
  // The line of the event being delivered, counted from 1; 0 when unknown.
  virtual int getLineNumber() const = 0;
  virtual ~Locator() {}
};

// The attributes of one start tag, valid only during the startElement call.
class AttributeList {
public:
  virtual int size() const = 0;
  virtual std::string getAttributeName(int index) const = 0;
  virtual std::string getAttributeNS(int index) const = 0;
  virtual std::string getAttributeValue(int index) const = 0;
  // Index of the first attribute with that local name and namespace URI, else -1.
  virtual int getAttributeIndexNS(const std::string& localName, const std::string& uri) const = 0;
  // Index of the first attribute with that local name in any namespace, else -1.
  virtual int getAttributeIndex(const std::string& name) const = 0;
  virtual ~AttributeList() {}
  virtual std::string getAttributeValue(const char* name, const char* defaultValue) const;
  virtual std::string getAttributeNSValue(const char* localName, const char* uri,
                                          const char* defaultValue) const;
};

// Base of every reader: each event does nothing unless overridden. The parse
// functions deliver setDocumentLocator (first), startDocument, endDocument,
// startElement, endElement, characters and getEntity, and libxml2's
// diagnostics as warning, error and fatalError ("source:line: text"); the
// other events are never called.
class SAXParser {
public:
  virtual std::string resolveEntity(const std::string& publicId, const std::string& systemId) {
    return std::string();
  }
  virtual void notationDecl(const std::string& name, const std::string& publicId,
                            const std::string& systemId) {}
  virtual void unparsedEntityDecl(const std::string& name, const std::string& publicId,
                                  const std::string& systemId, const std::string& notationName) {}
  virtual void setDocumentLocator(const Locator& locator) {}
  virtual void startDocument() {}
  virtual void endDocument() {}
  virtual void startPrefixMapping(const std::string& prefix, const std::string& uri) {}
  virtual void endPrefixMapping(const std::string& prefix) {}
  virtual void startElement(const std::string& uri, const std::string& localName,
                            const std::string& qName, const AttributeList& attributes) {}
  virtual void endElement(const std::string& uri, const std::string& localName,
                          const std::string& qName) {}
  // Character data, possibly in several pieces per element.
  virtual void characters(const std::string& text) {}
  virtual void ignorableWhitespace(const std::string& text) {}
  virtual void processingInstruction(const std::string& target, const std::string& data) {}
  virtual void skippedEntity(const std::string& name) {}
  // Replacement text for an entity the parser does not know, or null.
  virtual const char* getEntity(const std::string& name) { return nullptr; }
  virtual void warning(const ParserException& exception) {}
  virtual void error(const ParserException& exception) {}
  virtual void fatalError(ParserException exception) {}
  virtual void startDTD(const std::string& name, const std::string& publicId,
                        const std::string& systemId) {}
  virtual void endDTD() {}
  virtual void startEntity(const std::string& name) {}
  virtual void endEntity(const std::string& name) {}
  virtual void startCDATA() {}
  virtual void endCDATA() {}
  virtual void comment(const std::string& text) {}
  virtual void elementDecl(const std::string& name, const std::string& model) {}
  virtual void attributeDecl(const std::string& elementName, const std::string& attributeName,
                             const std::string& type, const std::string& defaultKind,
                             const std::string& defaultValue) {}
  virtual void internalEntityDecl(const std::string& name, const std::string& value) {}
  virtual void externalEntityDecl(const std::string& name, const std::string& publicId,
                                  const std::string& systemId) {}
  virtual ~SAXParser() {}
};

// Both parse the whole input and return whether it was well-formed. Parser
// messages go to the handler, nothing is printed; after a well-formedness
// error no further events arrive. An exception thrown by the handler ends the parse and is
// rethrown here. No DTD is loaded, no entity declared in the document is
// expanded, and nothing is fetched from the network.
bool parseWithSAX(const std::string& text, SAXParser* handler);
bool parseWithSAXFromFile(const std::string& path, SAXParser* handler);
// Reads from the descriptor's position to its end; the descriptor stays the
// caller's. `name` names the input in the parser's messages.
bool parseWithSAXFromDescriptor(int descriptor, const std::string& name, SAXParser* handler);

// The implementation chosen by setParser; libxml2 is the only one, so nothing reads it.
extern int parser;
void setParser(int choice);

}

#endif
