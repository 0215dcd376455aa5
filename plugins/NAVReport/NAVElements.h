#ifndef KORVANE_PLUGIN_NAVREPORT_NAVELEMENTS_H
#define KORVANE_PLUGIN_NAVREPORT_NAVELEMENTS_H

#include "FXDecimal.h"
#include "XMLBuilder.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The most characters of the schema's texts.
const FX::FXint TEXT_LENGTH = 100;

// A text element that keeps the first 100 characters of its text.
class NAVString : public XMLBuilder::Element {
public:
  NAVString(XMLBuilder::Node* parent, const FX::FXString& name);
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
  // The part of `text` that is written.
  static FX::FXString kept(const FX::FXString& text);
};

// An empty text is written as one space.
class EmptyTextNotAllowedNAVString : public NAVString {
public:
  EmptyTextNotAllowedNAVString(XMLBuilder::Node* parent, const FX::FXString& name);
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
  static FX::FXString kept(const FX::FXString& text);
};

// Written only with a text; an empty text is ignored, any other is kept whole.
class NullableNAVString : public NAVString {
public:
  NullableNAVString(XMLBuilder::Node* parent, const FX::FXString& name);
  FX::FXString getXML() const override;
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
};

// Written only with a child node; an empty text is ignored.
class NullableElement : public XMLBuilder::Element {
public:
  NullableElement(XMLBuilder::Node* parent, const FX::FXString& name);
  FX::FXString getXML() const override;
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
};

// An amount rounded half away from zero to two decimals; a nullable one is
// written only with a value.
class NAVDecimal : public XMLBuilder::Element {
  FX::FXuchar nullable;

public:
  NAVDecimal(XMLBuilder::Node* parent, const FX::FXString& name, bool nullable);
  FX::FXString getXML() const override;
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
  virtual XMLBuilder::TextNode* setTextNode(const FXExt::FXDecimal& value);
  // The text written for `value`.
  static FX::FXString written(const FXExt::FXDecimal& value);
};

// New children appended as the parent's last child.
NAVString* stringNode(XMLBuilder::Element* parent, const FX::FXString& name);
NAVDecimal* createDecimalElement(XMLBuilder::Element* parent, bool nullable, const FX::FXString& name);

}
}
}

#endif
