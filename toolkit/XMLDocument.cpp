/*
 * Parses XML text or files with libxml2 and offers the tree through light handles. Both parse
 * functions create a context, let libxml2 read the input and pass context and tree to one
 * finishing step, which either throws or returns a Document that owns the tree. Handles hold a
 * bare pointer into that tree and free nothing, so the Document must outlive them. Queries from a
 * node and from the document share one XPath routine, and a null handle answers with empty
 * results.
 */
#include "XMLDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace XMLHelper {

namespace {

std::string text(const xmlChar* value) {
  return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

const xmlChar* xml(const std::string& value) { return reinterpret_cast<const xmlChar*>(value.c_str()); }

// For strings libxml2 allocated for the caller: copies the text, then frees the original. Null
// gives an empty string.
std::string takeText(xmlChar* value) {
  std::string result = text(value);
  xmlFree(value);
  return result;
}

// An expression that does not compile is reported by the exception alone.
void ignoreError(void*, xmlErrorPtr) {}

NodeList select(xmlDoc* document, xmlNode* context, const std::string& xpath, const Namespaces& namespaces) {
  NodeList found;
  if (!document) return found;
  xmlXPathContextPtr evaluation = xmlXPathNewContext(document);
  if (!evaluation) throw ParserException("Out of memory");
  // Relative paths in the expression start from this node.
  evaluation->node = context;
  evaluation->error = ignoreError;
  // Prefixes must be registered before the evaluation; an expression using an unknown prefix
  // fails.
  for (const auto& name : namespaces) xmlXPathRegisterNs(evaluation, xml(name.first), xml(name.second));
  xmlXPathObjectPtr result = xmlXPathEvalExpression(xml(xpath), evaluation);
  xmlXPathFreeContext(evaluation);
  if (!result) throw ParserException("Invalid XPath expression: " + xpath);
  // An expression that yields a number, string or boolean, such as count(//a), gives an empty
  // list.
  if (result->type == XPATH_NODESET && result->nodesetval) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) found.append(Node(result->nodesetval->nodeTab[i]));
  }
  xmlXPathFreeObject(result);
  return found;
}

// Takes over both the context and the tree: every path frees the context, and the tree is freed or
// handed to the Document.
std::unique_ptr<Document> finish(xmlParserCtxtPtr context, xmlDoc* document, const std::string& source) {
  if (!document || !context->wellFormed) {
    const xmlError* error = xmlCtxtGetLastError(context);
    // The error belongs to the context, so its message is copied before the context is freed.
    std::string message = source + ": " + (error && error->message ? error->message : "not well-formed\n");
    if (document) xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    // libxml2 ends its messages with a line feed, which an exception text should not carry.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    throw ParserException(message);
  }
  xmlFreeParserCtxt(context);
  // Declared entities would be expanded when a text is read: a document type is refused.
  if (document->intSubset || document->extSubset) {
    xmlFreeDoc(document);
    throw ParserException(source + ": a document type declaration is not accepted");
  }
  return std::unique_ptr<Document>(new Document(document));
}

// Untrusted input: no network, no DTD loading, no entity substitution, no messages of the parser's own.
const int ReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlParserCtxtPtr newContext() {
  xmlCheckVersion(20901);
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) throw ParserException("Out of memory");
  return context;
}

}

// CDATA sections count as text. The Attribute, Text and Element constructors rely on this type and
// become null handles when given a node of another kind.
Node::Type Node::getType() const {
  if (!node) return None;
  switch (node->type) {
    case XML_ELEMENT_NODE: return ElementNode;
    case XML_ATTRIBUTE_NODE: return AttributeNode;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: return TextNode;
    default: return OtherNode;
  }
}

std::string Node::getLocalName() const { return node ? text(node->name) : std::string(); }

std::string Node::getNamespaceURI() const {
  return node && node->ns && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE)
             ? text(node->ns->href)
             : std::string();
}

std::string Node::getTextContent() const { return node ? takeText(xmlNodeGetContent(node)) : std::string(); }

// The document node is reported as a null handle, so a climb through parents ends after the
// document element.
Node Node::getParent() const {
  return node && node->parent && node->parent->type != XML_DOCUMENT_NODE ? Node(node->parent) : Node();
}

// Includes texts, comments and other nodes as well as elements; for anything but an element the
// list is empty.
NodeList Node::getChildNodes() const {
  NodeList children;
  if (node && node->type == XML_ELEMENT_NODE)
    for (xmlNode* child = node->children; child; child = child->next) children.append(Node(child));
  return children;
}

NodeList Node::selectNodes(const std::string& xpath, const Namespaces& namespaces) const {
  return node ? select(node->doc, node, xpath, namespaces) : NodeList();
}

std::string Node::getXMLString() const {
  if (!node) return std::string();
  if (node->type == XML_ATTRIBUTE_NODE) return getLocalName() + "=\"" + getTextContent() + "\"";
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return std::string();
  // Level 0 and format 0 write the node without added indentation.
  xmlNodeDump(buffer, node->doc, node, 0, 0);
  std::string result = text(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  return result;
}

bool Element::hasAttribute(const std::string& name, const std::string& uri) const {
  if (!node) return false;
  // Without a URI only an attribute in no namespace matches: "href" does not find xlink:href.
  return uri.empty() ? xmlHasNsProp(node, xml(name), nullptr) != nullptr
                     : xmlHasNsProp(node, xml(name), xml(uri)) != nullptr;
}

std::string Element::getAttribute(const std::string& name, const std::string& uri) const {
  if (!node) return std::string();
  // An absent attribute and one with an empty value both give an empty string; hasAttribute tells
  // them apart.
  return takeText(uri.empty() ? xmlGetNoNsProp(node, xml(name)) : xmlGetNsProp(node, xml(name), xml(uri)));
}

std::vector<Attribute> Element::getAttributes() const {
  std::vector<Attribute> attributes;
  if (node)
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
      attributes.emplace_back(Node(reinterpret_cast<xmlNode*>(attribute)));
  return attributes;
}

std::vector<Element> Element::getChildElements() const {
  std::vector<Element> elements;
  if (node)
    for (xmlNode* child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE) elements.emplace_back(Node(child));
  return elements;
}

// Takes ownership of the tree, which the destructor frees; copying is disabled because two owners
// would free it twice.
Document::Document(xmlDoc* document) : document(document) {}

Document::~Document() { xmlFreeDoc(document); }

// Without a root element the pointer is null and the result is a null handle.
Element Document::getDocumentElement() const { return Element(Node(xmlDocGetRootElement(document))); }

NodeList Document::selectNodes(const std::string& xpath, const Namespaces& namespaces) const {
  // The document itself serves as the context node, so a relative path such as "a/b" starts above
  // the document element.
  return select(document, reinterpret_cast<xmlNode*>(document), xpath, namespaces);
}

std::string Document::getXMLString() const {
  xmlChar* dump = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(document, &dump, &size, "UTF-8");
  // Stays null when the dump fails, which gives an empty string. The buffer is libxml2's and is
  // released with xmlFree.
  std::string result = dump ? std::string(reinterpret_cast<const char*>(dump), size) : std::string();
  xmlFree(dump);
  return result;
}

std::unique_ptr<Document> parseDocument(const std::string& text) {
  xmlParserCtxtPtr context = newContext();
  xmlDoc* document = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, nullptr, ReadOptions);
  return finish(context, document, "XML text");
}

std::unique_ptr<Document> parseDocumentFromFile(const std::string& path) {
  // Opened here, so that a file name is never taken for an address.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ParserException(path + ": " + std::strerror(errno));
  xmlParserCtxtPtr context;
  try {
    context = newContext();
  } catch (...) {
    ::close(fd);
    // No object owns the descriptor yet, so it is closed by hand before the exception goes on.
    throw;
  }
  // libxml2 reads from the descriptor but leaves it open, hence the close that follows. The path
  // serves as the document's URL and, in the finishing step, as the start of error messages.
  xmlDoc* document = xmlCtxtReadFd(context, fd, path.c_str(), nullptr, ReadOptions);
  ::close(fd);
  return finish(context, document, path);
}

std::unique_ptr<Document> parseStyleSheetFromFile(const std::string&) {
  throw NotSupportedException("XSLT processor not compiled into XMLHelper.\ninstall libxslt");
}

}
