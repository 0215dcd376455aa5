/*
 * Tests the XML text that getXML writes for an invoice: byte for byte against a stored file, by
 * searching it for expected fragments, and by parsing it back and comparing fields. The tests fill
 * a document with the support functions, change it, calculate it again where amounts or VAT data
 * were touched, and then write it. They share no changing state, so their order does not matter.
 */
#include "InvoiceXMLTestSupport.h"

#include "Invoice1Parser.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using KorvaneTest::str;

namespace {

const std::string GOLDEN = std::string(KORVANE_SOURCE_DIR) + "/tests/invoice/data/invoice-2005.xml";

// The plain SAXParser is a handler whose events are ignored, so the result tells whether the parse
// succeeded and nothing about the content.
bool wellFormed(const std::string& xml) {
  XMLHelper::SAXParser nothing;
  return XMLHelper::parseWithSAX(xml, &nothing);
}

// The text between the first `from` and the next `to`, both included.
std::string section(const std::string& xml, const std::string& from, const std::string& to) {
  const size_t start = xml.find(from);
  // A missing marker gives an empty string, which fails the caller's comparison; substr with npos
  // as its start would throw instead.
  if (start == std::string::npos) return "";
  const size_t end = xml.find(to, start);
  // In "<a>x<b>" from "<a>" to "<b>" the start is 0 and the end 4, so 4 + 3 - 0 = 7 characters are
  // taken.
  return end == std::string::npos ? "" : xml.substr(start, end + to.size() - start);
}

// The read-back documents of a written text; they own their partners and lines.
struct ReadBack {
  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Korvane::Partner> partners;
  // Must stay below the two lists: members are initialised in the order of their declaration, and
  // parseInvoice fills the lists while this one is initialised.
  bool wellFormed;
  explicit ReadBack(const std::string& xml) : wellFormed(Korvane::parseInvoice(xml, &documents, &partners, nullptr)) {}
  ~ReadBack() {
    // The partners list is left alone, because deleting partners that the documents own would free
    // them twice.
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
  }
};

TEST(InvoiceXMLWriter, ASmallCalculatedDocumentMatchesItsGoldenFile) {
  Invoice document(7);
  KorvaneTest::fillDocument(document);
  const std::string written = str(document.getXML());
  // The comparison is exact, so even a changed space or line break in the writer needs a changed
  // golden file.
  EXPECT_EQ(KorvaneTest::readFile(GOLDEN), written);
  EXPECT_TRUE(wellFormed(written));
}

TEST(InvoiceXMLWriter, MarkupInTextsAndCodesIsEscapedAndReadBackUnchanged) {
  Invoice document(1);
  KorvaneTest::fillDocument(document);
  document.seller->name = "A<&>\"B' Kft.";
  document.seller->countrycode = "H\"U<";
  document.currency = "E&R";
  document.comment = "1 < 2 && 3 > 2";
  document.items[0]->setVATName("2\"7%&");
  document.items[0]->groupName = "a&b\"c";
  document.calculate();
  const std::string written = str(document.getXML());
  ASSERT_TRUE(wellFormed(written)) << written;
  // Reading back would accept other spellings of the same characters; this pins the entities
  // themselves.
  EXPECT_NE(std::string::npos, written.find("<nev>A&lt;&amp;&gt;&quot;B&apos; Kft.</nev>"));

  ReadBack back(written);
  ASSERT_TRUE(back.wellFormed);
  ASSERT_EQ(1, back.documents.no());
  const Invoice* read = back.documents[0];
  EXPECT_EQ("A<&>\"B' Kft.", str(read->seller->name));
  EXPECT_EQ("H\"U<", str(read->seller->countrycode));
  EXPECT_EQ("E&R", str(read->currency));
  EXPECT_EQ("1 < 2 && 3 > 2", str(read->comment));
  ASSERT_EQ(3, read->items.no());
  EXPECT_EQ("2\"7%&", str(read->items[0]->getVATName(true)));
  EXPECT_EQ("a&b\"c", str(read->items[0]->groupName));
}

TEST(InvoiceXMLWriter, ADocumentWithoutLinesWritesAnEmptyLineBlock) {
  Invoice document(1);
  KorvaneTest::fillSeller(*document.seller);
  KorvaneTest::fillBuyer(*document.buyer);
  document.calculate();
  const std::string written = str(document.getXML());
  EXPECT_NE(std::string::npos,
            written.find("</fejlec>\n<tetelek xmlns:szamlaExt1=\"urn:korvane:szamlaExt1\"/>\n\n<osszesites>\n<vegosszeg>\n"));
  EXPECT_TRUE(wellFormed(written));
}

TEST(InvoiceXMLWriter, ASubjectivelyExemptDocumentWritesOneSummaryRow) {
  Invoice document(1);
  KorvaneTest::fillDocument(document);
  document.setStatus(Invoice::OPEN_STORNO);
  document.novat = Invoice::NOVAT_SUBJECTIVE;
  document.items[1]->novat = InvoiceItem::NOVAT_AM;
  document.items[2]->novat = InvoiceItem::NOVAT_FA;
  document.calculate();
  const std::string written = str(document.getXML());
  EXPECT_NE(std::string::npos, written.find("<szamlatipusa>normál</szamlatipusa>\n"));
  // The section ends at the first total, so a second VAT row would land in it and break the
  // equality. The amounts come from the document's own totals.
  EXPECT_EQ("<osszesites>\n<afarovat id=\"0\">\n<afakulcs szamlaExt1:felirat=\"AM\">0</afakulcs>\n"
            "<nettoar>" + str(document.value.toString()) + "</nettoar>\n<afaertek>" + str(document.vatValue.toString()) +
                "</afaertek>\n<bruttoar>" + str(document.grossValue.toString()) + "</bruttoar>\n</afarovat>\n<vegosszeg>",
            section(written, "<osszesites>", "<vegosszeg>"));
  EXPECT_NE(std::string::npos, written.find("<afakulcs szamlaExt1:felirat=\"AM\">27</afakulcs>"));
  EXPECT_NE(std::string::npos, written.find("<afakulcs szamlaExt1:felirat=\"FA\">5</afakulcs>"));
}

TEST(InvoiceXMLWriter, UnsavedLinesAreToldApartAndStoredOnesCarryTheirId) {
  Invoice document(1);
  KorvaneTest::fillDocument(document);
  document.items[0]->setId(0);
  document.items[1]->setId(-1);
  const std::string written = str(document.getXML());
  std::set<std::string> ids;
  // The space after the tag name keeps the enclosing "<tetelek" from matching.
  for (size_t at = written.find("<tetel "); at != std::string::npos; at = written.find("<tetel ", at + 1)) {
    // The 5 skips the five characters of the searched text, so start is the first character of the
    // value.
    const size_t start = written.find(" id=\"", at) + 5;
    ids.insert(written.substr(start, written.find('"', start) - start));
  }
  // A set drops duplicates, so three entries mean that the three lines got different ids.
  EXPECT_EQ(3u, ids.size());
  EXPECT_EQ(1u, ids.count("13"));
  EXPECT_EQ(0u, ids.count("0"));
  EXPECT_EQ(0u, ids.count("-1"));
}

}
