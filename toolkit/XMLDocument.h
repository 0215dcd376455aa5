#ifndef XMLHELPER_XMLDOCUMENT_H
#define XMLHELPER_XMLDOCUMENT_H

#include "XMLHelper.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

// A read-only document-object view over libxml2's tree. Nodes are handles into
// their document and stay valid while the document lives.
namespace XMLHelper {

class NodeList;

// Prefix to namespace URI, for the prefixes an XPath expression uses.
typedef std::map<std::string, std::string> Namespaces;

class Node {
public:
  enum Type { None, ElementNode, AttributeNode, TextNode, OtherNode };

  Node() : node(nullptr) {}
  explicit Node(xmlNode* node) : node(node) {}

  bool isNull() const { return node == nullptr; }
  Type getType() const;
  std::string getLocalName() const;
  std::string getNamespaceURI() const;
  // The text of the node and everything under it.
  std::string getTextContent() const;
  Node getParent() const;
  NodeList getChildNodes() const;
  // The nodes the expression selects with this node as the context node; an
  // expression that does not compile throws a ParserException.
  NodeList selectNodes(const std::string& xpath, const Namespaces& namespaces = Namespaces()) const;
  std::string getXMLString() const;

protected:
  xmlNode* node;
};

class Attribute : public Node {
public:
  explicit Attribute(const Node& from) : Node(from.getType() == AttributeNode ? from : Node()) {}
  std::string getValue() const { return getTextContent(); }
};

class Text : public Node {
public:
  explicit Text(const Node& from) : Node(from.getType() == TextNode ? from : Node()) {}
  std::string getData() const { return getTextContent(); }
};

class Element : public Node {
public:
  Element() {}
  explicit Element(const Node& from) : Node(from.getType() == ElementNode ? from : Node()) {}
  bool hasAttribute(const std::string& name, const std::string& uri = std::string()) const;
  // The value of the attribute of that local name (and namespace URI), empty when absent.
  std::string getAttribute(const std::string& name, const std::string& uri = std::string()) const;
  std::vector<Attribute> getAttributes() const;
  std::vector<Element> getChildElements() const;
};

class NodeList {
public:
  std::size_t size() const { return nodes.size(); }
  Node item(std::size_t index) const { return index < nodes.size() ? nodes[index] : Node(); }
  void append(const Node& node) { nodes.push_back(node); }

private:
  std::vector<Node> nodes;
};

class Document {
public:
  explicit Document(xmlDoc* document);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Element getDocumentElement() const;
  NodeList selectNodes(const std::string& xpath, const Namespaces& namespaces = Namespaces()) const;
  // The whole document with its XML declaration, in UTF-8.
  std::string getXMLString() const;

private:
  xmlDoc* document;
};

// Both throw a ParserException with the parser's message when the input is not
// well-formed or cannot be read. No DTD is loaded and nothing fetched from the
// network; a document with a document type declaration is refused.
std::unique_ptr<Document> parseDocument(const std::string& text);
std::unique_ptr<Document> parseDocumentFromFile(const std::string& path);

// Style sheets are not supported: always throws a NotSupportedException.
[[noreturn]] std::unique_ptr<Document> parseStyleSheetFromFile(const std::string& path);

}

#endif
