/*
 * Builds documents with XMLBuilder and compares the exact text written, then reads some of it
 * back. A Document holds the namespace prefixes and the root, elements are created below it, and
 * getXML writes the tree using those prefixes. ReadBack receives the parser's events, so the last
 * tests can compare what arrives with what was set, once also with xmllint as a second reader.
 */
#include "InvoiceXMLTestSupport.h"
#include "TempEnvironment.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using XMLBuilder::Document;
using XMLBuilder::Element;

namespace {

std::string xml(const Document& document) { return document.getXML().text(); }

TEST(XMLBuilder, WritesPrefixesFromTheDocumentAndDeclaresThemOnTheRoot) {
  Document document;
  document.addNamespace("p", "urn:korvane:product");
  // A second prefix for the same URI: the first one entered is used for the names, and it alone is
  // declared on the root.
  document.addNamespace("q", "urn:korvane:product");
  Element* top = document.createDocumentElement("Product", "urn:korvane:product");
  top->setAttribute("Id", "7")->setAttribute("kind", "x", "urn:korvane:product");
  top->createElement("Name", "urn:korvane:product")->setTextNode("A & B");
  top->createElement("Plain", "");
  // A URI that was never entered leaves the name without a prefix and declares nothing.
  top->createElement("Other", "urn:nobody:entered");
  EXPECT_EQ(xml(document),
            "<p:Product xmlns:p=\"urn:korvane:product\" Id=\"7\" p:kind=\"x\"><p:Name>A &amp; B</p:Name>\n"
            "<Plain/>\n<Other/>\n</p:Product>\n");
  EXPECT_STREQ(document.getNSPrefixForURI("urn:korvane:product"), "p");
  EXPECT_EQ(document.getNSPrefixForURI("urn:nobody:entered"), nullptr);
}

TEST(XMLBuilder, TheDefaultNamespaceIsDeclaredWithoutPrefix) {
  Document document;
  document.addNamespace("", "urn:korvane:partner");
  Element* top = document.createDocumentElement("Partners", "urn:korvane:partner");
  top->createElement("Partner", "urn:korvane:partner");
  EXPECT_EQ(xml(document), "<Partners xmlns=\"urn:korvane:partner\"><Partner/>\n</Partners>\n");
}

TEST(XMLBuilder, EscapesEachMarkupCharacterOnceAndDropsForbiddenControlBytes) {
  struct Case {
    std::string text;
    std::string content;
    // Differs from content in tab, line feed and carriage return. An XML reader turns these into
    // spaces when they stand bare in an attribute, so they are written as character references.
    std::string attribute;
  } cases[] = {
      {"\"'&<>", "&quot;&apos;&amp;&lt;&gt;", "&quot;&apos;&amp;&lt;&gt;"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"plain \xC5\x91 \xE2\x82\xAC", "plain \xC5\x91 \xE2\x82\xAC", "plain \xC5\x91 \xE2\x82\xAC"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r", "tab&#9;lf&#10;cr&#13;"},
      {"\r\n", "\r\n", "&#13;&#10;"},
      {std::string("a\x01" "b\x0b\x0c\x1f" "c\0d", 9), "abcd", "abcd"},
      {"\x7f", "\x7f", "\x7f"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The length is passed because one case holds a zero byte: its nine bytes must all arrive for
    // "abcd" to come out, where a plain C string would end after the c.
    FX::FXString text(c.text.data(), static_cast<FX::FXint>(c.text.size()));
    EXPECT_EQ(std::string(XMLBuilder::safeXMLContent(text).text()), c.content) << c.text;
    EXPECT_EQ(std::string(XMLBuilder::safeXMLAttribute(text).text()), c.attribute) << c.text;
    Document document;
    document.createDocumentElement("e", "")->setAttribute("v", text)->setTextNode(text);
    EXPECT_EQ(xml(document), "<e v=\"" + c.attribute + "\">" + c.content + "</e>\n");
  }
}

TEST(XMLBuilder, ShapesOfElementsAndTheirChildren) {
  Document empty;
  EXPECT_EQ(xml(empty), "");

  Document document;
  Element* top = document.createDocumentElement("top", "");
  EXPECT_EQ(xml(document), "<top/>\n");

  // An empty text is not the same as no text: it gives a start and an end tag instead of the short
  // form.
  top->setTextNode("");
  EXPECT_EQ(xml(document), "<top></top>\n");

  Element* child = top->createElement("child", "");
  child->createElement("grandchild", "");
  // Once the element has a text, its children are left out of the output.
  top->setTextNode("only text");
  EXPECT_EQ(xml(document), "<top>only text</top>\n");

  top->setAttribute("a", "1")->setAttribute("a", "2");
  // Name and namespace together decide what is replaced. The second "a" took the place of the
  // first, while this one, in another namespace, is added.
  top->setAttribute("a", "3", "urn:other");
  // Appending does not look for an attribute of the same name, so this one joins the others.
  top->appendAttribute(new XMLBuilder::Attribute("a", "4"));
  EXPECT_EQ(xml(document), "<top a=\"2\" a=\"3\" a=\"4\">only text</top>\n");
}

TEST(XMLBuilder, DocumentElementCanBeReplacedAndFreeElementsAttached) {
  Document document;
  document.addNamespace("i", "urn:korvane:invoice");
  document.createDocumentElement("First", "");
  // Free elements belong to no document, and neither do children attached to them, until the top
  // one becomes the document element.
  Element* replacement = new Element(nullptr, "Second", "urn:korvane:invoice");
  Element* item = new Element(nullptr, "Item", "urn:korvane:invoice");
  replacement->appendChild(item);
  EXPECT_EQ(item->getDocument(), nullptr);
  EXPECT_EQ(document.replaceDocumentElement(replacement), replacement);
  // Putting the current root in its own place must keep it alive, as the lines below go on using
  // it.
  EXPECT_EQ(document.replaceDocumentElement(replacement), replacement);
  EXPECT_EQ(document.getDocumentElement(), replacement);
  // Attaching the top element also gave the document to the elements below it.
  EXPECT_EQ(item->getDocument(), &document);
  EXPECT_EQ(xml(document), "<i:Second xmlns:i=\"urn:korvane:invoice\"><i:Item/>\n</i:Second>\n");

  document.createDocumentElement("Third", "");
  // The declaration comes from the document's own list, so it is written even though no name on
  // the new root uses the prefix.
  EXPECT_EQ(xml(document), "<Third xmlns:i=\"urn:korvane:invoice\"/>\n");
}

// What the builder writes, the reader reads back unchanged.
class ReadBack : public XMLHelper::SAXParser {
public:
  std::vector<std::string> elements;
  std::string text;
  std::string attribute;
  void startElement(const std::string& uri, const std::string& localName, const std::string&,
                    const XMLHelper::AttributeList& attributes) override {
    elements.push_back("{" + uri + "}" + localName);
    // The first attribute of the latest element that has any; elements without attributes leave
    // the earlier value standing.
    if (attributes.size() > 0) attribute = attributes.getAttributeValue(0);
  }
  // One text may arrive in several pieces, so they are joined.
  void characters(const std::string& piece) override { text += piece; }
};

TEST(XMLBuilder, OutputIsWellFormedAndReadsBackAsWritten) {
  std::string every;
  // Starts at 1 because a zero byte would end the C string handed to the builder.
  for (int c = 1; c < 128; ++c) every += static_cast<char>(c);
  every += "\xC5\x91\xE2\x82\xAC &amp; ]]> <![CDATA[";
  std::string expected;
  for (char c : every)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') expected += c;

  Document document;
  document.addNamespace("a", "urn:a");
  document.addNamespace("b", "urn:b");
  document.addNamespace("", "urn:c");
  Element* top = document.createDocumentElement("top", "urn:a");
  Element* child = top->createElement("child", "urn:b");
  child->setAttribute("v", every.c_str(), "urn:c");
  child->setTextNode(every.c_str());
  top->createElement("other", "urn:c");

  ReadBack reader;
  ASSERT_TRUE(XMLHelper::parseWithSAX(xml(document), &reader)) << xml(document);
  EXPECT_EQ(reader.elements, (std::vector<std::string>{"{urn:a}top", "{urn:b}child", "{urn:c}other"}));
  // An attribute value reads back exactly; in text the reader turns every line end into a line feed.
  EXPECT_EQ(reader.attribute, expected);
  std::string textExpected;
  for (std::string::size_type i = 0; i < expected.size(); ++i) {
    // A carriage return before a line feed is dropped and a lone one becomes a line feed, which is
    // how XML reads line ends in text.
    if (expected[i] == '\r' && i + 1 < expected.size() && expected[i + 1] == '\n') continue;
    textExpected += expected[i] == '\r' ? '\n' : expected[i];
  }
  // The two characters cut off are the line feeds the builder writes after each child of the root;
  // they lie inside the root and so arrive as text.
  EXPECT_EQ(reader.text.substr(0, reader.text.size() - 2), textExpected);
}

// A group name of several lines: the program's reader and xmllint both read the attribute as written.
TEST(XMLBuilder, AnAttributeOfSeveralLinesReadsBackThroughBothReaders) {
  const std::string name = "Szersz\xC3\xA1m\n\"A & B\" <k\xC3\xA9zi>\tr\xC3\xA9gi\r\nv\xC3\xA9ge\r";
  Document document;
  document.addNamespace("g", "urn:korvane:productgroup");
  Element* group = document.createDocumentElement("ProductGroup", "urn:korvane:productgroup");
  group->setAttribute("Name", name.c_str());
  group->setTextNode("a\nb");

  ReadBack reader;
  ASSERT_TRUE(XMLHelper::parseWithSAX(xml(document), &reader)) << xml(document);
  EXPECT_EQ(reader.attribute, name);
  EXPECT_EQ(reader.text, "a\nb");

  const std::string file = KorvaneTest::TempEnvironment::work() + "/group.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(file, xml(document)));
  std::string output;
  // With --noout xmllint prints no document, and its exit code tells whether the file is
  // well-formed.
  EXPECT_EQ(0, KorvaneTest::runCommand("xmllint --noout '" + file + "'", output)) << output;
  output.clear();
  EXPECT_EQ(0, KorvaneTest::runCommand("xmllint --xpath 'string(/*/@Name)' '" + file + "'", output)) << output;
  // Only as many bytes as the name has are compared, so a line end printed after the value does no
  // harm.
  EXPECT_EQ(output.substr(0, name.size()), name);
}

}
