/*
 * Checks the XML that Invoice::toDavurXml() builds, both against the published xsd and by picking
 * out single elements. The fixture prepares one sample invoice and a database for each test; a
 * test changes the sample, calls calculate() when amounts are affected, and passes it to data(),
 * which serialises a fresh tree. The text is then searched with plain string look-ups or given to
 * xmllint. Modifications also read stored rows, so their base invoice and its lines must be in the
 * database before the tree is built.
 */
#include "InvoiceXMLTestSupport.h"
#include "PeerFiles.h"

#include "VATItem.h"
#include "XMLBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Partner;
using KorvaneTest::str;

namespace {

const std::string SCHEMA = std::string(KORVANE_PEER_DIR) + "/online-invoice-2.0/invoiceData.xsd";
const char* const DATA_NS = "http://schemas.nav.gov.hu/OSA/2.0/data";

// The texts of every element of that name, in document order.
std::vector<std::string> texts(const std::string& xml, const std::string& name) {
  // The opening tag is matched with both brackets, so "number" does not find "lineNumber", and an
  // element written with attributes is not found at all. The search resumes one character after
  // the last hit.
  std::vector<std::string> found;
  const std::string open = "<" + name + ">";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t start = at + open.size();
    // The text is returned raw up to the first closing tag, with line breaks and inner tags kept.
    // Without a closing tag the length wraps to a huge number and substr() stops at the end of the
    // document.
    found.push_back(xml.substr(start, xml.find("</" + name + ">", start) - start));
  }
  return found;
}

// The placeholder keeps a missing element apart from one that is present but empty, which would
// give "".
std::string textOf(const std::string& xml, const std::string& name) {
  std::vector<std::string> found = texts(xml, name);
  return found.empty() ? "(none)" : found[0];
}

bool has(const std::string& xml, const std::string& part) { return xml.find(part) != std::string::npos; }

class InvoiceDavurXMLTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  Invoice sample{7};

  void SetUp() override {
    KorvaneTest::InvoiceDatabaseTest::SetUp();
    // The base SetUp() must run first because this statement needs its database. Payment row 2 is
    // the one the sample points to below, so the reported payment method is read from this value.
    sql("update t_payment set nav='TRANSFER' where t_payment_id=2;");
    KorvaneTest::fillDocument(sample);
    sample.paymentId = 2;
    sample.homeCurrency = "HUF";
  }

  // The document under an "InvoiceData" root in the schema's namespace, as the reporting plug-in builds it.
  std::string data(Invoice& invoice) {
    // A new builder for each call lets a test change the sample and build again without remains of
    // the previous tree. The result of toDavurXml() is not passed on, so a test about refusal
    // calls that method directly.
    XMLBuilder::Document builder;
    builder.addNamespace("", DATA_NS);
    invoice.toDavurXml(db, builder.createDocumentElement("InvoiceData"));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + str(builder.getXML());
  }

  // Whether the tax authority's published schema accepts the text; skips without the schema.
  void expectValid(const std::string& xml, const char* what) {
    const std::string file = KorvaneTest::TempEnvironment::work() + "/invoiceData.xml";
    // A failed ASSERT leaves only this helper, not the calling test. The file name is fixed, so
    // each call replaces the text of the one before.
    ASSERT_TRUE(KorvaneTest::writeFile(file, xml));
    std::string output;
    // xmllint exits with 0 only when the document validates. Its output and the whole XML are
    // added to the failure message, since the exit code alone does not tell which element was
    // refused.
    EXPECT_EQ(0, KorvaneTest::runCommand("xmllint --noout --schema '" + SCHEMA + "' '" + file + "'", output))
        << what << "\n" << output << "\n" << xml;
  }

  bool schemaPresent() { return KorvaneTest::fileExists(SCHEMA); }

  // An issued base invoice with `lines` stored lines.
  void baseInvoice(int id, int lines) {
    document(id, Invoice::INVOICE, "reference='SZ-2024/000001'");
    // Line ids are derived from the invoice id: invoice 3 with three lines gets 130, 131 and 132.
    // Beyond ten lines the ids would run into those of the next invoice id.
    for (int i = 0; i < lines; i++) line(100 + id * 10 + i, id, "productname='Alap'");
  }
};

TEST_F(InvoiceDavurXMLTest, InvoicesStornosAndCorrectionsMeetThePublishedSchema) {
  KORVANE_REQUIRE_PEER(schemaPresent(), SCHEMA);
  baseInvoice(3, 3);

  expectValid(data(sample), "HUF invoice");

  sample.currency = "EUR";
  sample.currencyRate = KorvaneTest::dec("392.1234567");
  // The rate is set both on the invoice and in its rate table, and calculate() follows so that the
  // amounts belong to the new currency before the tree is built.
  sample.currencyRates.replace("EUR", sample.currencyRate);
  sample.calculate();
  expectValid(data(sample), "EUR invoice");

  // The steps build on one another: the sample goes back to HUF at rate 1 before it becomes a
  // storno of stored invoice 3.
  sample.currency = "HUF";
  sample.currencyRate = KorvaneTest::dec("1");
  sample.setStatus(Invoice::STORNO);
  sample.baseInvoiceId = 3;
  sample.baseReference = "SZ-2024/000001";
  // A storno carries negated quantities. The correction checked afterwards reuses these negative
  // lines and the same base, so only the status differs between the two.
  for (FX::FXint i = 0; i < sample.items.no(); i++) sample.items[i]->quantity = sample.items[i]->quantity * KorvaneTest::dec("-1");
  sample.calculate();
  expectValid(data(sample), "storno");

  sample.setStatus(Invoice::CORRECTION);
  expectValid(data(sample), "correction");
}

TEST_F(InvoiceDavurXMLTest, EveryExemptionIsReportedAsTheSchemaMeansIt) {
  sample.items[0]->novat = InvoiceItem::NOVAT_AM;
  sample.items[1]->novat = InvoiceItem::NOVAT_KBME;
  sample.items[1]->setVATName("KBMÉ");
  sample.items[2]->novat = InvoiceItem::NOVAT_THK;
  sample.items[2]->setVATName("THK");
  // This line keeps the ordinary 27% key and is exempted through novat alone, which must turn its
  // percentage into the reverse charge mark. The line after it, with the same key and no
  // exemption, must still report 0.27.
  KorvaneTest::addLine(sample, 14, "Bontás", "", "óra", "2", "5000", "27%")->novat = InvoiceItem::NOVAT_FA;
  KorvaneTest::addLine(sample, 15, "Festék", "3208", "l", "4", "1500", "27%");
  sample.calculate();
  const std::string xml = data(sample);

  // The trailing line breaks belong to the expected values because texts() returns everything
  // between the tags unchanged.
  const std::string subjective = "<vatExemption>Alanyi Adómentes</vatExemption>\n";
  const std::string community = "<vatExemption>Közösségen belüli adómentes értékesítés</vatExemption>\n";
  const std::string outside = "<vatOutOfScope>true</vatOutOfScope>\n";
  const std::string reverse = "<vatDomesticReverseCharge>true</vatDomesticReverseCharge>\n";
  const std::string normal = "<vatPercentage>0.27</vatPercentage>\n";
  EXPECT_EQ((std::vector<std::string>{subjective, community, outside, reverse, normal}), texts(xml, "lineVatRate"));
  std::vector<std::string> rows = texts(xml, "vatRate");
  // The lines are compared in document order, but the order of the summary rows is not part of the
  // expectation, so both sides are sorted. Five different treatments must give five rows, even
  // though two lines share the 27% key.
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> expected{subjective, community, outside, reverse, normal};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, rows);
  // The schema is optional here, so the comparisons above also run on a machine that does not have
  // it.
  if (schemaPresent()) expectValid(xml, "exempt lines");
}

TEST_F(InvoiceDavurXMLTest, AHomeCurrencyInvoiceRepeatsItsAmountsAsHomeAmounts) {
  const std::string xml = data(sample);
  EXPECT_EQ("SZ-2024/000007", textOf(xml, "invoiceNumber"));
  EXPECT_EQ("2024-03-15", textOf(xml, "invoiceIssueDate"));
  EXPECT_EQ("2024-03-14", textOf(xml, "invoiceDeliveryDate"));
  EXPECT_EQ("2024-03-23", textOf(xml, "paymentDate"));
  EXPECT_EQ("1.0", textOf(xml, "exchangeRate"));
  EXPECT_EQ("TRANSFER", textOf(xml, "paymentMethod"));
  // The totals agree with the lines: 3001.25 + 24000 + 4990 = 31991.25, and adding the VAT of
  // 7539.84 gives 39531.09.
  EXPECT_EQ("31991.25", textOf(xml, "invoiceNetAmount"));
  EXPECT_EQ("31991.25", textOf(xml, "invoiceNetAmountHUF"));
  EXPECT_EQ("7539.84", textOf(xml, "invoiceVatAmount"));
  EXPECT_EQ("7539.84", textOf(xml, "invoiceVatAmountHUF"));
  EXPECT_EQ("39531.09", textOf(xml, "invoiceGrossAmount"));
  EXPECT_EQ("39531.09", textOf(xml, "invoiceGrossAmountHUF"));
  EXPECT_EQ((std::vector<std::string>{"3001.25", "24000", "4990"}), texts(xml, "lineNetAmountHUF"));
  EXPECT_EQ("1200.5", texts(xml, "unitPrice")[0]);
  EXPECT_FALSE(has(xml, "invoiceReference"));
  // The document's own dates keep their dots.
  EXPECT_EQ("2024.03.15", str(sample.created));
}

TEST_F(InvoiceDavurXMLTest, AForeignCurrencyInvoiceGivesItsRateAndHomeAmounts) {
  sample.currency = "EUR";
  sample.currencyRate = KorvaneTest::dec("392.1234567");
  sample.currencyRates.replace("EUR", sample.currencyRate);
  sample.calculate();
  const std::string xml = data(sample);
  // The rate is reported with six decimals, so 392.1234567 is rounded up to 392.123457.
  EXPECT_EQ("392.123457", textOf(xml, "exchangeRate"));
  EXPECT_EQ("EUR", textOf(xml, "currencyCode"));
  // 3001.25 EUR at the rate, rounded to two decimals.
  EXPECT_EQ("1176860.52", texts(xml, "lineNetAmountHUF")[0]);
  EXPECT_EQ(str(sample.getMNBValue().round(2).toString()), textOf(xml, "invoiceNetAmountHUF"));
  EXPECT_EQ("31991.25", textOf(xml, "invoiceNetAmount"));
}

TEST_F(InvoiceDavurXMLTest, AModificationNamesItsBaseAndContinuesItsLineNumbers) {
  baseInvoice(3, 3);
  sample.setStatus(Invoice::STORNO);
  sample.baseInvoiceId = 3;
  sample.baseReference = "SZ-2024/000001";
  // Two lines remain. They are numbered 1 and 2 within the document, while their references go on
  // after the three stored lines of the base, as 4 and 5.
  sample.eraseItem(2);
  sample.setId(9);
  sample.calculate();
  std::string xml = data(sample);
  EXPECT_TRUE(has(xml, "<invoiceReference><originalInvoiceNumber>SZ-2024/000001</originalInvoiceNumber>\n"
                       "<modifyWithoutMaster>false</modifyWithoutMaster>\n<modificationIndex>1</modificationIndex>\n"));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), texts(xml, "lineNumber"));
  EXPECT_EQ((std::vector<std::string>{"4", "5"}), texts(xml, "lineNumberReference"));
  EXPECT_EQ((std::vector<std::string>{"CREATE", "CREATE"}), texts(xml, "lineOperation"));

  // An earlier issued correction of the same base makes this the second
  // modification; the document itself and later ones do not count.
  document(5, Invoice::CORRECTION, "t_invoice_1=3");
  document(9, Invoice::STORNO, "t_invoice_1=3");
  document(12, Invoice::CORRECTION, "t_invoice_1=3");
  // The sample has id 9. Of the modifications 5, 9 and 12 only number 5 comes before it, which
  // gives 1 + 1 = 2.
  EXPECT_EQ("2", textOf(data(sample), "modificationIndex"));

  // Status and reference text stay as they were, so this shows that the base id alone decides
  // whether the reference elements are written.
  sample.baseInvoiceId = 0;
  xml = data(sample);
  EXPECT_FALSE(has(xml, "invoiceReference"));
  EXPECT_FALSE(has(xml, "lineModificationReference"));
}

// A look-up that fails is no empty answer: the tree is refused, not sent
// without its payment method, its modification index or its line numbers.
TEST_F(InvoiceDavurXMLTest, AFailedLookUpRefusesTheTree) {
  baseInvoice(3, 3);
  sample.setStatus(Invoice::CORRECTION);
  sample.baseInvoiceId = 3;
  sample.baseReference = "SZ-2024/000001";
  sample.calculate();
  XMLBuilder::Document whole;
  // The build must succeed while all tables are in place; otherwise the refusals below could have
  // another cause than the hidden table.
  EXPECT_TRUE(sample.toDavurXml(db, whole.createDocumentElement("InvoiceData")));
  for (const char* hidden : {"t_payment", "t_invoice", "t_invoiceitem"}) {
    SCOPED_TRACE(hidden);
    sql(std::string("alter table ") + hidden + " rename to hidden;");
    XMLBuilder::Document builder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sample.toDavurXml(db, builder.createDocumentElement("InvoiceData")));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("no such table"));
    // The table gets its name back before the next round, so that one look-up fails at a time and
    // the name "hidden" is free again.
    sql(std::string("alter table hidden rename to ") + hidden + ";");
  }
}

TEST_F(InvoiceDavurXMLTest, PartnersAreDescribedByTheirTaxNumberAndAddress) {
  Partner& seller = *sample.seller;
  Partner& buyer = *sample.buyer;
  seller.taxnr = "12345678-2-41";
  // The postal code is trimmed, put in upper case and cut to eight characters: "h-1111 budapest
  // xyz" becomes "H-1111 B".
  seller.zip = "  h-1111 budapest xyz";
  buyer.taxnr = "";
  std::string xml = data(sample);
  EXPECT_TRUE(has(xml, "<supplierTaxNumber><taxpayerId>12345678</taxpayerId>\n<vatCode>2</vatCode>\n"
                       "<countyCode>41</countyCode>\n</supplierTaxNumber>"));
  EXPECT_FALSE(has(xml, "customerTaxNumber"));
  EXPECT_EQ("H-1111 B", texts(xml, "postalCode")[0]);
  EXPECT_TRUE(has(xml, "<detailedAddress><countryCode>HU</countryCode>"));
  EXPECT_EQ("Fő", textOf(xml, "streetName"));
  EXPECT_EQ("utca", textOf(xml, "publicPlaceCategory"));
  EXPECT_EQ("1", textOf(xml, "number"));
  EXPECT_FALSE(has(xml, "<staircase>"));
  EXPECT_EQ("Kossuth 5 2", textOf(xml, "additionalAddressDetail"));
  EXPECT_EQ("HU11111111", textOf(xml, "communityVatNumber"));
  EXPECT_EQ("11111111-22222222", textOf(xml, "supplierBankAccountNumber"));
  EXPECT_FALSE(has(xml, "customerBankAccountNumber"));
  EXPECT_EQ("false", textOf(xml, "individualExemption"));
  EXPECT_EQ(1u, texts(xml, "individualExemption").size());

  // An empty tax number is treated differently by side: the buyer's element was left out above,
  // whereas the seller's stays with empty parts.
  seller.taxnr = "";
  seller.novat = 1;
  xml = data(sample);
  EXPECT_TRUE(has(xml, "<supplierTaxNumber><taxpayerId></taxpayerId>\n<vatCode></vatCode>\n<countyCode></countyCode>\n"));
  EXPECT_EQ("true", textOf(xml, "individualExemption"));
}

TEST_F(InvoiceDavurXMLTest, LineDescriptionsAreOneLineOfAtMost255Bytes) {
  struct Case {
    std::string name;
    std::string description;
  } cases[] = {
    {"első\n\rmásodik\nharmadik\rnegyedik", "első második harmadik negyedik"},
    {std::string(300, 'a'), std::string(255, 'a')},
    {std::string(254, 'a') + "ő", std::string(254, 'a')},
    {std::string(253, 'a') + "ő", std::string(253, 'a') + "ő"},
  };
  for (const Case& c : cases) {
    sample.items[0]->setName(c.name.c_str());
    EXPECT_EQ(c.description, texts(data(sample), "lineDescription")[0]) << c.name.size();
  }
}

}
