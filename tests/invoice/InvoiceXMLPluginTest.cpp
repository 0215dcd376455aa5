/*
 * Runs the invoice XML writer and parser with two plug-ins installed and checks what they add in
 * each direction. The fixture registers two LineData plug-ins and puts a proxy of its own into
 * app.entityHooks for the length of a test. On writing, each plug-in adds an element and a text to
 * a line; on reading, each supplies a LineReader that notes in the file-wide vector seen what the
 * shared dictionary held when a line began. That vector outlives a test, so SetUp empties it.
 */
#include "InvoiceXMLTestSupport.h"

#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "Invoice1Parser.h"
#include "InvoiceXML.h"
#include "PluginContainer.h"
#include "XMLBuilder.h"
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Invoice;
using KorvaneTest::str;

namespace {

// What the plug-in readers saw: at each "tetel", the document being read and the path.
std::vector<std::pair<const void*, std::string>> seen;

class LineReader : public Korvane::XMLParser {
public:
  // The dictionary is kept by reference and asked only when a line starts, so it must outlive the
  // reader and shows the document current at that moment.
  explicit LineReader(FX::FXDict& shared) : shared(shared) {}
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override {
    XMLParser::startElement(uri, localName, qName, attributes);
    if (localName != "tetel") return;
    const FX::FXString* readerPath = static_cast<const FX::FXString*>(shared.find("path"));
    // The document is kept as a bare address, for comparison only; a missing path is noted as an
    // empty text.
    seen.emplace_back(shared.find("Invoice"), readerPath ? str(*readerPath) : "");
  }

private:
  FX::FXDict& shared;
};

// A plug-in that adds an element to every line, a text to every line and reads documents.
class LineData : public Korvane::Plugin::EntityPlugin {
public:
  LineData(Korvane::Plugin::PluginContainer* container, const char* text) : EntityPlugin(container), text(text) {
    xmlWeight = 150;
    stringWeight = 150;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return entityClass.getClassName() == std::string("Invoice") || entityClass.getClassName() == std::string("InvoiceItem");
  }
  bool toXml(Korvane::Entity* entity, XMLBuilder::Element* element) const override {
    // canHandle lets invoices through as well, so the cast picks out the lines; an invoice element
    // stays as it was.
    if (dynamic_cast<Korvane::InvoiceItem*>(entity)) element->createElement("adat", "urn:test:lines")->setTextNode(text);
    return true;
  }
  FX::FXString toString(Korvane::Entity*) const override { return text; }
  Korvane::XMLParser* getParser(const FX::FXMetaClass* entityClass, FX::FXDict& shared) const override {
    return entityClass == FXMETACLASS(Invoice) ? new LineReader(shared) : nullptr;
  }

  FX::FXString text;
};

class InvoiceXMLPluginTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  Korvane::Plugin::EntityPluginProxy* hooks = nullptr;
  Korvane::Plugin::EntityPluginProxy* before = nullptr;

  void SetUp() override {
    KorvaneTest::InvoiceDatabaseTest::SetUp();
    seen.clear();
    for (const char* name : {"Első", "Második"}) {
      Korvane::Plugin::PluginContainer* container = new Korvane::Plugin::PluginContainer(&app, name, name, "1", "");
      container->modules.append(new LineData(container, name));
      app.plugins.append(container);
    }
    before = app.entityHooks;
    hooks = new Korvane::Plugin::EntityPluginProxy(&app);
    app.entityHooks = hooks;
  }

  void TearDown() override {
    // The earlier proxy goes back before ours is deleted, so that app does not point at a freed
    // object while the base class tears down.
    app.entityHooks = before;
    delete hooks;
    KorvaneTest::InvoiceDatabaseTest::TearDown();
  }
};

TEST_F(InvoiceXMLPluginTest, PlugInsWriteTheirLineElementsAndTexts) {
  Invoice document(1);
  KorvaneTest::fillDocument(document);
  const std::string xml = str(document.getXML());
  // "Első" was registered first, so its element and its text come first, after the line's own last
  // element.
  EXPECT_NE(std::string::npos, xml.find("<szamlaExt1:megjegyzes></szamlaExt1:megjegyzes>\n<adat>Első</adat>\n"
                                        "<adat>Második</adat>\n</tetel>"));
  EXPECT_EQ("Első\nMásodik", str(document.items[0]->toString(&app)));
}

TEST_F(InvoiceXMLPluginTest, PlugInReadersSeeTheDocumentBeingRead) {
  const std::string ns = Korvane::InvoiceXML::NAMESPACE;
  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Korvane::Partner> partners;
  ASSERT_TRUE(Korvane::parseInvoice("<szamlak xmlns=\"" + ns + "\"><szamla><tetelek><tetel/></tetelek></szamla>"
                                    "<szamla><tetelek><tetel/></tetelek></szamla></szamlak>",
                                    &documents, &partners, &app));
  ASSERT_EQ(2, documents.no());
  // Two readers, each at both documents.
  ASSERT_EQ(4u, seen.size());
  // Notes come document by document: entries 0 and 1 are both readers at the first line, 2 and 3
  // at the second. Entry 2 also shows that the path starts afresh with the second "szamla".
  EXPECT_EQ(documents[0], seen[0].first);
  EXPECT_EQ(documents[0], seen[1].first);
  EXPECT_EQ(documents[1], seen[2].first);
  EXPECT_EQ(documents[1], seen[3].first);
  EXPECT_EQ("/{" + ns + "}szamlak/{" + ns + "}szamla/{" + ns + "}tetelek/{" + ns + "}tetel", seen[2].second);
  for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
}

}
