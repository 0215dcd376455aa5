/*
 * Exports a filled invoice into an XML builder through toXml and checks the text it yields by
 * searching for fragments. The long fragments join neighbouring elements, line breaks included, so
 * they fix the order and layout of the output as well as its values.
 */
#include "InvoiceXMLTestSupport.h"

#include "XMLBuilder.h"

#include <gtest/gtest.h>

#include <string>

using Korvane::Invoice;
using KorvaneTest::str;

namespace {

TEST(InvoiceEntityXML, TheExportHoldsTheDocumentDataAndTheLineIds) {
  Invoice document(42);
  KorvaneTest::fillDocument(document);
  document.items[1]->setId(0);
  document.items[2]->setId(-5);
  XMLBuilder::Document builder;
  XMLBuilder::Element* root = builder.createDocumentElement("invoice");
  document.toXml(nullptr, root);
  const std::string xml = str(builder.getXML());

  // Position 0 means that nothing, not even an XML declaration, stands before the root element.
  EXPECT_EQ(0u, xml.find("<invoice xmlns:"));
  EXPECT_NE(std::string::npos, xml.find(" xmlns:szamla=\"urn:korvane:invoice\""));
  EXPECT_NE(std::string::npos, xml.find(" xmlns:partner=\"urn:korvane:partner\""));
  EXPECT_NE(std::string::npos, xml.find(" Id=\"42\"><szamla:szamla><szamla:fejlec><szamla:elado><partner:Partner Id=\"0\">"
                                        "<partner:Name>Saját Kft.</partner:Name>"));
  EXPECT_NE(std::string::npos, xml.find("<szamla:vevo><partner:Partner Id=\"0\"><partner:Name>Vevő &amp; Fia &lt;Bt.&gt;"));
  EXPECT_NE(std::string::npos,
            xml.find("<szamla:szamlainfo><szamla:sorszam>SZ-2024/000007</szamla:sorszam>\n"
                     "<szamla:kialldatum>2024.03.15</szamla:kialldatum>\n<szamla:teljdatum>2024.03.14</szamla:teljdatum>\n"
                     "<szamla:fizhatarido>2024.03.23</szamla:fizhatarido>\n<szamla:fizmod>Átutalás</szamla:fizmod>\n"
                     "<szamla:szamlatipusa>Szerkesztés alatt lévő kimenő számla</szamla:szamlatipusa>\n"
                     "<szamla:penznem>HUF</szamla:penznem>\n<szamla:megjegyzes>Köszönjük &amp; viszlát</szamla:megjegyzes>\n"
                     "</szamla:szamlainfo>\n</szamla:fejlec>\n"));
  EXPECT_NE(std::string::npos, xml.find("<szamla:tetelek><szamla:tetel id=\"11\"/>\n<szamla:tetel id=\"0\"/>\n"
                                        "<szamla:tetel id=\"0\"/>\n</szamla:tetelek>\n</szamla:szamla>\n</invoice>\n"));
  // The lines carry just their ids, so no price element may turn up.
  EXPECT_EQ(std::string::npos, xml.find("nettoar"));
}

}
