#ifndef XMLBUILDER_H
#define XMLBUILDER_H

#include <fx.h>

// XML writing as a small node tree, serialised in one call. Names are
// qualified from the document's namespace table; no XML declaration is written.
namespace XMLBuilder {

class Document;
class Element;

// The text escaped for XML: the five markup characters become entities, and
// control bytes that XML 1.0 forbids (all below 0x20 except tab, LF, CR) are dropped.
FX::FXString safeXMLContent(const FX::FXString& text);
// The same for an attribute value, with tab, line feed and carriage return
// written as character references, so that they read back unchanged.
FX::FXString safeXMLAttribute(const FX::FXString& text);

class Node : public FX::FXObject {
  friend class Document;
  friend class Element;

public:
  Node();
  virtual ~Node();
  virtual FX::FXString getXML() const = 0;

  // The document at the top of the parent chain, or null when the chain ends elsewhere.
  Document* getDocument() const;

protected:
  // The name with the document's prefix for the URI, when there is a non-empty one.
  FX::FXString qualifiedName(const FX::FXString& name, const FX::FXString& uri) const;

  Node* parent;
};

class Attribute : public Node {
  friend class Element;

public:
  Attribute(const FX::FXString& name, const FX::FXString& value,
            const FX::FXString& uri = FX::FXString::null);
  FX::FXString getXML() const override;

private:
  FX::FXString name;
  FX::FXString value;
  FX::FXString uri;
};

class TextNode : public Node {
public:
  explicit TextNode(const FX::FXString& text);
  void set(const FX::FXString& text);
  FX::FXString getXML() const override;

private:
  FX::FXString text;
};

class Element : public Node {
public:
  // A free-standing element; appendChild places it in a tree.
  Element(Node* parent, const FX::FXString& name, const FX::FXString& uri = FX::FXString::null);
  ~Element() override;
  FX::FXString getXML() const override;
  // Replaces every child by one text node holding the text.
  virtual TextNode* setTextNode(const FX::FXString& text);

  Element* createElement(const FX::FXString& name, const FX::FXString& uri = FX::FXString::null);
  // Takes ownership of the node and appends it as the last child.
  void appendChild(Node* node);
  // Replaces the value of the attribute with that name and URI, or appends a new one.
  Element* setAttribute(const FX::FXString& name, const FX::FXString& value,
                        const FX::FXString& uri = FX::FXString::null);
  // Appends without looking for an existing attribute; takes ownership.
  void appendAttribute(Attribute* attribute);

protected:
  // Whether the element has any child node (a text or an element).
  bool hasChildren() const { return children.no() > 0; }

private:
  void deleteChildren();

  FX::FXString name;
  FX::FXString uri;
  FX::FXObjectListOf<Attribute> attributes;
  FX::FXObjectListOf<Node> children;
};

class Document : public Node {
public:
  Document();
  ~Document() override;
  // The XML of the document element; empty without one.
  FX::FXString getXML() const override;

  // Enters a prefix for the URI (empty: the default namespace); an earlier prefix stays.
  void addNamespace(const FX::FXString& prefix, const FX::FXString& uri);
  // The prefix entered for the URI, or null.
  const FX::FXchar* getNSPrefixForURI(const FX::FXString& uri) const;

  Element* createDocumentElement(const FX::FXString& name, const FX::FXString& uri = FX::FXString::null);
  // Takes ownership of the element and makes it the document element.
  Element* replaceDocumentElement(Element* element);
  Element* getDocumentElement() const;

private:
  friend class Element;
  FX::FXString namespaceDeclarations() const;

  FX::FXStringDict namespaces;
  Element* documentElement;
};

}

#endif
