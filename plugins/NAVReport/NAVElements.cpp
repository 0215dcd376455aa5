/*
 * Implements the element types that decide, when a text is set or the XML is taken, what reaches
 * the file. Setters shorten, replace, ignore or round their input, and the nullable types give an
 * empty string from getXML while they have no child.
 */
#include "NAVElements.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

namespace {

// The limit counts characters, but left() takes bytes, so offset() converts: 101 letters "á" take
// 202 bytes in UTF-8 and are cut at byte 200, not inside a letter.
FX::FXString firstCharacters(const FX::FXString& text, FX::FXint count) {
  if (text.count() <= count) return text;
  return text.left(text.offset(count));
}

}

NAVString::NAVString(XMLBuilder::Node* parent, const FX::FXString& name) : XMLBuilder::Element(parent, name) {}

XMLBuilder::TextNode* NAVString::setTextNode(const FX::FXString& text) {
  return XMLBuilder::Element::setTextNode(kept(text));
}

FX::FXString NAVString::kept(const FX::FXString& text) { return firstCharacters(text, TEXT_LENGTH); }

EmptyTextNotAllowedNAVString::EmptyTextNotAllowedNAVString(XMLBuilder::Node* parent, const FX::FXString& name)
    : NAVString(parent, name) {}

// The same body as in the base is needed because kept is static: the inherited setter would call
// NAVString::kept and leave an empty text empty.
XMLBuilder::TextNode* EmptyTextNotAllowedNAVString::setTextNode(const FX::FXString& text) {
  return XMLBuilder::Element::setTextNode(kept(text));
}

FX::FXString EmptyTextNotAllowedNAVString::kept(const FX::FXString& text) {
  return NAVString::kept(text.empty() ? FX::FXString(" ") : text);
}

NullableNAVString::NullableNAVString(XMLBuilder::Node* parent, const FX::FXString& name) : NAVString(parent, name) {}

FX::FXString NullableNAVString::getXML() const { return hasChildren() ? NAVString::getXML() : FX::FXString(); }

XMLBuilder::TextNode* NullableNAVString::setTextNode(const FX::FXString& text) {
  // Callers get null here and must not use the result unchecked. A text set earlier stays as it
  // was.
  if (text.empty()) return nullptr;
  return XMLBuilder::Element::setTextNode(text);
}

NullableElement::NullableElement(XMLBuilder::Node* parent, const FX::FXString& name)
    : XMLBuilder::Element(parent, name) {}

FX::FXString NullableElement::getXML() const { return hasChildren() ? XMLBuilder::Element::getXML() : FX::FXString(); }

XMLBuilder::TextNode* NullableElement::setTextNode(const FX::FXString& text) {
  // Without a text node the element keeps no child and is left out of the XML.
  if (text.empty()) return nullptr;
  return XMLBuilder::Element::setTextNode(text);
}

NAVDecimal::NAVDecimal(XMLBuilder::Node* parent, const FX::FXString& name, bool nullable)
    : XMLBuilder::Element(parent, name), nullable(nullable ? 1 : 0) {}

FX::FXString NAVDecimal::getXML() const {
  return hasChildren() || !nullable ? XMLBuilder::Element::getXML() : FX::FXString();
}

// Overridden beside the FXDecimal overload, which would otherwise hide the inherited one. The text
// is taken as given, without rounding.
XMLBuilder::TextNode* NAVDecimal::setTextNode(const FX::FXString& text) { return XMLBuilder::Element::setTextNode(text); }

XMLBuilder::TextNode* NAVDecimal::setTextNode(const FXExt::FXDecimal& value) { return setTextNode(written(value)); }

// For example, 2.345 is written as 2.35 and -2.345 as -2.35.
FX::FXString NAVDecimal::written(const FXExt::FXDecimal& value) { return value.round(2).toString(); }

NAVString* stringNode(XMLBuilder::Element* parent, const FX::FXString& name) {
  NAVString* node = new NAVString(parent, name);
  parent->appendChild(node);
  return node;
}

NAVDecimal* createDecimalElement(XMLBuilder::Element* parent, bool nullable, const FX::FXString& name) {
  NAVDecimal* node = new NAVDecimal(parent, name, nullable);
  parent->appendChild(node);
  return node;
}

}
}
}
