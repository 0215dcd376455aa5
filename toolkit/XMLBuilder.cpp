/*
 * Builds a tree of elements, attributes and texts and writes it as XML by recursion from the
 * document element. Parents own their children and delete them, while the parent pointer of a node
 * serves only to climb to the document. That climb happens at writing time, when names get their
 * prefixes, so a namespace may be added after the nodes that use it. Texts and attribute values
 * are stored raw and escaped only on output.
 */
#include "XMLBuilder.h"

namespace XMLBuilder {

namespace {

// Bytes below 0x20 that XML 1.0 allows: tab, line feed and carriage return.
bool allowedControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

// In an attribute a reader turns a raw tab, line feed or carriage return into a
// blank; as character references they read back as written.
const char* replacementFor(unsigned char c, bool attribute) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\t': return attribute ? "&#9;" : nullptr;
    case '\n': return attribute ? "&#10;" : nullptr;
    case '\r': return attribute ? "&#13;" : nullptr;
    default: return nullptr;
  }
}

// Copies runs of unchanged bytes in one piece and breaks them at each byte to replace or drop. For
// "a<b" it appends "a", then "&lt;", and the rest "b" after the loop.
FX::FXString escaped(const FX::FXString& text, bool attribute) {
  FX::FXString result;
  const FX::FXchar* bytes = text.text();
  FX::FXint length = text.length();
  FX::FXint plain = 0;  // start of the run of bytes copied unchanged
  for (FX::FXint i = 0; i < length; ++i) {
    // Unsigned, so that bytes of multi-byte characters count as above 0x20 and are not dropped as
    // control bytes.
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    const char* replacement = replacementFor(c, attribute);
    if (!replacement && (c >= 0x20 || allowedControl(c))) continue;
    result.append(bytes + plain, i - plain);
    if (replacement) result.append(replacement);
    plain = i + 1;
  }
  // Still 0 only when no byte was replaced or dropped, so the text can be returned as it is.
  if (plain == 0) return text;
  result.append(bytes + plain, length - plain);
  return result;
}

}

FX::FXString safeXMLContent(const FX::FXString& text) { return escaped(text, false); }

FX::FXString safeXMLAttribute(const FX::FXString& text) { return escaped(text, true); }

Node::Node() : parent(nullptr) {}

Node::~Node() {}

Document* Node::getDocument() const {
  const Node* top = this;
  while (top->parent) top = top->parent;
  return dynamic_cast<Document*>(const_cast<Node*>(top));
}

FX::FXString Node::qualifiedName(const FX::FXString& name, const FX::FXString& uri) const {
  if (uri.empty()) return name;
  Document* document = getDocument();
  const FX::FXchar* prefix = document ? document->getNSPrefixForURI(uri) : nullptr;
  // An unknown URI and the default namespace, whose prefix is empty, both leave the name bare.
  if (!prefix || !*prefix) return name;
  return FX::FXString(prefix) + ":" + name;
}

Attribute::Attribute(const FX::FXString& name, const FX::FXString& value, const FX::FXString& uri)
    : name(name), value(value), uri(uri) {}

FX::FXString Attribute::getXML() const {
  // The leading blank separates the attribute from the tag name or the attribute before it.
  FX::FXString result(" ");
  result.append(qualifiedName(safeXMLContent(name), uri));
  result.append("=\"");
  result.append(safeXMLAttribute(value));
  result.append('"');
  return result;
}

TextNode::TextNode(const FX::FXString& text) : text(text) {}

void TextNode::set(const FX::FXString& text) { this->text = text; }

FX::FXString TextNode::getXML() const { return safeXMLContent(text); }

Element::Element(Node* parent, const FX::FXString& name, const FX::FXString& uri)
    : name(name), uri(uri) {
  // Records the parent without entering the element in the parent's list; createElement and
  // createDocumentElement do both.
  this->parent = parent;
}

Element::~Element() {
  deleteChildren();
  for (FX::FXint i = attributes.no() - 1; i >= 0; --i) delete attributes[i];
  attributes.clear();
}

// Deleting a child element deletes its whole subtree. Pointers handed out earlier for nodes below
// this one are invalid afterwards.
void Element::deleteChildren() {
  for (FX::FXint i = children.no() - 1; i >= 0; --i) delete children[i];
  children.clear();
}

FX::FXString Element::getXML() const {
  FX::FXString tag = qualifiedName(name, uri);
  FX::FXString result("<");
  result.append(tag);
  // Only an element directly under the document declares the namespaces; deeper elements rely on
  // those declarations.
  Document* document = dynamic_cast<Document*>(parent);
  if (document) result.append(document->namespaceDeclarations());
  for (FX::FXint i = 0; i < attributes.no(); ++i) result.append(attributes[i]->getXML());
  // A text node counts as a child even when its text is empty, so such an element gets a start and
  // an end tag instead of the short form.
  if (children.no() == 0) {
    result.append("/>\n");
    return result;
  }
  result.append('>');
  for (FX::FXint i = 0; i < children.no(); ++i) result.append(children[i]->getXML());
  result.append("</");
  result.append(tag);
  result.append(">\n");
  return result;
}

TextNode* Element::setTextNode(const FX::FXString& text) {
  deleteChildren();
  TextNode* node = new TextNode(text);
  appendChild(node);
  return node;
}

Element* Element::createElement(const FX::FXString& name, const FX::FXString& uri) {
  Element* element = new Element(this, name, uri);
  children.append(element);
  return element;
}

// The node must be heap-allocated and in no other element's list, because each element deletes
// what its list holds.
void Element::appendChild(Node* node) {
  node->parent = this;
  children.append(node);
}

Element* Element::setAttribute(const FX::FXString& name, const FX::FXString& value,
                               const FX::FXString& uri) {
  for (FX::FXint i = 0; i < attributes.no(); ++i) {
    // Name and URI must both match, so attributes with the same local name in different namespaces
    // stay separate.
    if (attributes[i]->name == name && attributes[i]->uri == uri) {
      attributes[i]->value = value;
      return this;
    }
  }
  appendAttribute(new Attribute(name, value, uri));
  return this;
}

void Element::appendAttribute(Attribute* attribute) {
  attribute->parent = this;
  attributes.append(attribute);
}

Document::Document() : documentElement(nullptr) {}

Document::~Document() { delete documentElement; }

FX::FXString Document::getXML() const {
  return documentElement ? documentElement->getXML() : FX::FXString();
}

// Keyed by URI, since names are looked up that way when written; a URI therefore has one prefix at
// most.
void Document::addNamespace(const FX::FXString& prefix, const FX::FXString& uri) {
  namespaces.insert(uri.text(), prefix.text());
}

const FX::FXchar* Document::getNSPrefixForURI(const FX::FXString& uri) const {
  return namespaces.find(uri.text());
}

FX::FXString Document::namespaceDeclarations() const {
  FX::FXString result;
  // The walk follows the dictionary's slots, so the declarations do not come out in the order they
  // were added.
  for (FX::FXint i = namespaces.first(); i < namespaces.size(); i = namespaces.next(i)) {
    const FX::FXchar* prefix = namespaces.data(i);
    result.append(" xmlns");
    // An empty prefix is written as a plain xmlns, which declares the default namespace.
    if (*prefix) {
      result.append(':');
      result.append(prefix);
    }
    result.append("=\"");
    result.append(safeXMLAttribute(namespaces.key(i)));
    result.append('"');
  }
  return result;
}

Element* Document::createDocumentElement(const FX::FXString& name, const FX::FXString& uri) {
  // The former tree goes with its root, so pointers into it must not be used after this.
  delete documentElement;
  documentElement = new Element(this, name, uri);
  return documentElement;
}

Element* Document::replaceDocumentElement(Element* element) {
  // Without this test, passing the current document element would delete it and then store the
  // dangling pointer. A null element just clears the document.
  if (element == documentElement) return element;
  delete documentElement;
  documentElement = element;
  if (element) element->parent = this;
  return element;
}

Element* Document::getDocumentElement() const { return documentElement; }

}
