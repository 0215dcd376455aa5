/*
 * Checks the tree reader of XMLHelper: a text or file is parsed into a document, whose nodes are
 * then read by element, attribute and text, selected by XPath and written back as XML. Most tests
 * share the Catalogue text and the Prefixes map. Input that cannot be read is answered with a
 * ParserException.
 */
#include "XMLDocument.h"

#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using KorvaneTest::TempEnvironment;

namespace {

const char* Catalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<c:Catalogue xmlns:c=\"urn:korvane:product\" xmlns:x=\"urn:other\" version=\"2\">"
    "<c:Product id=\"7\" x:id=\"other\"><c:Name>Tűzőgép</c:Name><c:Price>4.7073</c:Price></c:Product>"
    "<c:Product id=\"8\"><c:Name>Kapocs &amp; tű</c:Name><![CDATA[<raw>]]></c:Product>"
    "<!-- no product -->"
    "</c:Catalogue>";

// Prefixes for the XPath expressions only. Catalogue binds the same URI to c, yet p:Product finds
// its elements, because names are matched by URI and not by prefix.
const XMLHelper::Namespaces Prefixes = {{"p", "urn:korvane:product"}, {"o", "urn:other"}};

// Joins the texts of the nodes with a bar, so one string shows both their number and their order;
// an empty list gives an empty string.
std::string joined(const XMLHelper::NodeList& nodes) {
  std::string all;
  for (std::size_t i = 0; i < nodes.size(); ++i) all += (i ? "|" : "") + nodes.item(i).getTextContent();
  return all;
}

TEST(XMLDocument, ReadsElementsAttributesAndTextsWithTheirNamespaces) {
  auto document = XMLHelper::parseDocument(Catalogue);
  XMLHelper::Element root = document->getDocumentElement();
  EXPECT_EQ(root.getLocalName(), "Catalogue");
  EXPECT_EQ(root.getNamespaceURI(), "urn:korvane:product");
  EXPECT_EQ(root.getAttribute("version"), "2");
  // The parent of the root reads as null instead of as the document.
  EXPECT_TRUE(root.getParent().isNull());
  std::vector<XMLHelper::Element> products = root.getChildElements();
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(root.getChildNodes().size(), 3u);  // the comment counts as a node
  EXPECT_EQ(products[0].getAttribute("id"), "7");
  // The URI picks x:id; without one, the line above found the plain id of the same element.
  EXPECT_EQ(products[0].getAttribute("id", "urn:other"), "other");
  EXPECT_FALSE(products[1].hasAttribute("id", "urn:other"));
  // A missing attribute reads like an empty one; hasAttribute tells the two apart.
  EXPECT_EQ(products[1].getAttribute("missing"), "");
  ASSERT_EQ(products[0].getAttributes().size(), 2u);
  EXPECT_EQ(products[0].getAttributes()[1].getNamespaceURI(), "urn:other");
  EXPECT_EQ(products[1].getTextContent(), "Kapocs & tű<raw>");
  // Child 0 is the Name element and child 1 the CDATA section, which is read as a text node.
  XMLHelper::Text cdata(products[1].getChildNodes().item(1));
  EXPECT_EQ(cdata.getData(), "<raw>");
  // Turning a node into a kind it is not gives a null node and no exception.
  EXPECT_TRUE(XMLHelper::Element(cdata).isNull());
  EXPECT_EQ(products[0].getParent().getLocalName(), "Catalogue");
}

TEST(XMLDocument, SelectsNodesByXPathFromTheDocumentOrANode) {
  auto document = XMLHelper::parseDocument(Catalogue);
  struct {
    const char* xpath;
    const char* texts;
  } cases[] = {
      {"/p:Catalogue/p:Product/p:Name", "Tűzőgép|Kapocs & tű"},
      {"//p:Product[@id='8']/p:Name", "Kapocs & tű"},
      {"//p:Product/@o:id", "other"},
      {"//p:Price/text()", "4.7073"},
      {"//Name", ""},  // a name without its namespace selects nothing
      {"count(//p:Product)", ""},  // not a node set
  };
  // A number as the result, as from count, gives an empty node list and no exception.
  for (const auto& c : cases) EXPECT_EQ(joined(document->selectNodes(c.xpath, Prefixes)), c.texts) << c.xpath;
  XMLHelper::Element second = document->getDocumentElement().getChildElements()[1];
  // A relative path starts at the node itself, so the Name of the first product is not found.
  EXPECT_EQ(joined(second.selectNodes("p:Name", Prefixes)), "Kapocs & tű");
  EXPECT_EQ(XMLHelper::Attribute(document->selectNodes("//@version").item(0)).getValue(), "2");
  EXPECT_THROW(document->selectNodes("//p:Product[", Prefixes), XMLHelper::ParserException);
  // The prefix q is not in the map, and that is an error, unlike a path that merely matches
  // nothing.
  EXPECT_THROW(document->selectNodes("//q:Product", Prefixes), XMLHelper::ParserException);
}

TEST(XMLDocument, WritesNodesAndTheDocumentBackAsXML) {
  auto document = XMLHelper::parseDocument(Catalogue);
  XMLHelper::Node name = document->selectNodes("//p:Product[2]/p:Name", Prefixes).item(0);
  EXPECT_EQ(name.getXMLString(), "<c:Name>Kapocs &amp; tű</c:Name>");
  EXPECT_EQ(document->selectNodes("//@version").item(0).getXMLString(), "version=\"2\"");
  // Written, read and written again, the text must stay the same. The comparison is with the first
  // output, since the original may be spelled differently.
  auto again = XMLHelper::parseDocument(document->getXMLString());
  EXPECT_EQ(again->getXMLString(), document->getXMLString());
  EXPECT_EQ(joined(again->selectNodes("//p:Name", Prefixes)), "Tűzőgép|Kapocs & tű");
}

TEST(XMLDocument, RefusesWhatItCannotOrMustNotRead) {
  std::string broken = TempEnvironment::work() + "/broken.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(broken, "<a><b></a>"));
  std::string fine = TempEnvironment::work() + "/fine.xml";
  ASSERT_TRUE(KorvaneTest::writeFile(fine, "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>\xF5</a>"));
  // Byte F5 is ő in the declared ISO-8859-2; the tree gives it back in UTF-8.
  EXPECT_EQ(XMLHelper::parseDocumentFromFile(fine)->getDocumentElement().getTextContent(), "ő");
  // Besides broken texts these hold a document that uses an entity it declares itself and one that
  // names an outside DTD; both are refused.
  const char* texts[] = {"", "<a><b></a>", "<a>&undeclared;</a>",
                         "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>"};
  for (const char* text : texts) EXPECT_THROW(XMLHelper::parseDocument(text), XMLHelper::ParserException) << text;
  // Caught by hand because the message is checked too: it has to name the file.
  try {
    XMLHelper::parseDocumentFromFile(broken);
    ADD_FAILURE() << "a broken file was read";
  } catch (const XMLHelper::ParserException& error) {
    EXPECT_NE(error.getMessage().find(broken), std::string::npos) << error.getMessage();
  }
  EXPECT_THROW(XMLHelper::parseDocumentFromFile(TempEnvironment::work() + "/missing.xml"), XMLHelper::ParserException);
}

TEST(XMLDocument, StyleSheetsAreNotSupportedAndTheParserChoiceIsOnlyKept) {
  try {
    XMLHelper::parseStyleSheetFromFile("any.xsl");
    ADD_FAILURE() << "a style sheet was read";
  } catch (const XMLHelper::NotSupportedException& error) {
    EXPECT_EQ(error.getMessage(), "XSLT processor not compiled into XMLHelper.\ninstall libxslt");
  }
  XMLHelper::setParser(3);
  EXPECT_EQ(XMLHelper::parser, 3);
  // The choice outlives this test, so it is left at 0 for those that follow in the same process.
  XMLHelper::setParser(0);
}

}
