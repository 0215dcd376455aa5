/*
 * Tests the XML export of invoices for the tax authority at three levels. The first test checks
 * how single value elements write, cut or omit their text. The AuditWriterTest cases feed invoices
 * made in memory to the report writer and look for expected pieces of XML. The AuditExportTest
 * cases run the selection and the whole export on a fixture database, check the file against the
 * published schema with xmllint, and make sure that a failed export names its reasons and leaves
 * no file.
 */
#include "AuditExport.h"
#include "DatabaseInvoiceLoader.h"
#include "ExportDatabase.h"
#include "ExportTestSupport.h"
#include "PeerFiles.h"
#include "InvoiceLoader.h"
#include "InvoiceModel.h"
#include "NavReportWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace KorvaneTest;
namespace NAV = Korvane::Plugin::NAVReport;

namespace {

const std::string SCHEMA = peerFile("audit-data-2013/23_2014_szamlasema.xsd");

std::string xmlOf(const XMLBuilder::Node& node) { return str(node.getXML()); }

TEST(AuditDataModelTest, ValueKindsKeepCutOrLeaveOutTheirText) {
  XMLBuilder::Element parent(nullptr, "p");
  const std::string letters150(150, 'a');
  std::string accented;
  for (int i = 0; i < 100; i++) accented += "ő";
  // The limit of 100 counts characters, not bytes. The 150 letters are cut to 100, while 100 times
  // "ő", which is 200 bytes in UTF-8, stays whole. An empty text replaces the earlier one and
  // still writes the element.
  NAV::NAVString cut(&parent, "s");
  cut.setTextNode(letters150.c_str());
  EXPECT_EQ("<s>" + std::string(100, 'a') + "</s>\n", xmlOf(cut));
  cut.setTextNode(accented.c_str());
  EXPECT_EQ("<s>" + accented + "</s>\n", xmlOf(cut));
  cut.setTextNode("");
  EXPECT_EQ("<s></s>\n", xmlOf(cut));
  // This kind is left out until it gets a text, does not cut, and ignores an empty text: the
  // second call leaves the 150 letters in place.
  NAV::NullableNAVString whole(&parent, "n");
  EXPECT_EQ("", xmlOf(whole));
  whole.setTextNode(letters150.c_str());
  whole.setTextNode("");
  EXPECT_EQ("<n>" + letters150 + "</n>\n", xmlOf(whole));
  // An empty text becomes a single space here, so the element never goes out empty.
  NAV::EmptyTextNotAllowedNAVString spaced(&parent, "e");
  spaced.setTextNode("");
  EXPECT_EQ("<e> </e>\n", xmlOf(spaced));
  NAV::NullableElement optional(&parent, "o");
  optional.setTextNode("");
  EXPECT_EQ("", xmlOf(optional));
  optional.setTextNode("a&b");
  EXPECT_EQ("<o>a&amp;b</o>\n", xmlOf(optional));

  // The last argument decides what an element without a value does: with false it is written as an
  // empty tag, with true it is left out.
  NAV::NAVDecimal required(&parent, "d", false);
  NAV::NAVDecimal nullable(&parent, "d", true);
  EXPECT_EQ("<d/>\n", xmlOf(required));
  EXPECT_EQ("", xmlOf(nullable));
  // Amounts are rounded to two decimals with halves going away from zero, so 1234.565 gives
  // 1234.57 and -0.005 gives -0.01. Trailing zeros are then dropped together with a bare decimal
  // point: 12.50 becomes 12.5 and 1000.00 becomes 1000.
  const struct {
    const char* value;
    const char* written;
  } amounts[] = {{"1234.565", "1234.57"}, {"-0.005", "-0.01"}, {"2.10", "2.1"}, {"27", "27"}, {"1000.00", "1000"},
                 {"12.50", "12.5"}};
  for (const auto& c : amounts) {
    nullable.setTextNode(dec(c.value));
    EXPECT_EQ(std::string("<d>") + c.written + "</d>\n", xmlOf(nullable)) << c.value;
  }
}

// Documents made in memory, keyed by id.
class FakeLoader : public NAV::InvoiceLoader {
public:
  // Each entry is a function that fills a fresh invoice when it is loaded. Loading an id without
  // an entry calls an empty std::function, which throws, so a test must register each id it passes
  // to the writer.
  std::map<int, std::function<void(Korvane::Invoice&)>> documents;
  // Numbers of base invoices, kept apart from the documents. A correction can thus name its
  // original without that original being loadable.
  std::map<int, std::string> references;

  // Builds a new invoice on each call and keeps no pointer to it. The rates are set before the
  // filler runs, so the lines it adds can refer to them by name, and calculate comes last because
  // the totals depend on the lines.
  Korvane::Invoice* load(int id) override {
    Korvane::Invoice* document = new Korvane::Invoice(id);
    DecimalDict rates;
    rates.insert("27%", dec("0.27"));
    rates.insert("5%", dec("0.05"));
    document->setVatRates(rates);
    documents[id](*document);
    document->calculate();
    return document;
  }
  FX::FXString getReference(int id) override { return references.count(id) ? references[id].c_str() : ""; }
};

// Fills a complete Hungarian party. Tests that need another address or tax number overwrite the
// field after this call, since a later call would reset it.
void party(Korvane::Partner& partner, int id, const char* name, const char* zip) {
  partner.setId(id);
  partner.name = name;
  partner.zip = zip;
  partner.city = "Győr";
  partner.placename = "Fő";
  partner.placetype = "[nincs]";
  partner.taxnr = "12345678-2-08";
}

// The VAT name has to be one of the two rates that FakeLoader sets, "27%" or "5%". The line is
// created with its document and then added to it, so the test keeps no pointer to free.
void addLine(Korvane::Invoice& document, const char* name, const char* quantity, const char* price, const char* vat) {
  Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&document);
  line->setName(name);
  line->setQuantity(dec(quantity));
  line->setItemPrice(dec(price));
  line->setVATName(vat);
  line->setMeasurement("db");
  line->origCurrency = "HUF";
  document.addInvoiceItem(line);
}

class AuditWriterTest : public ::testing::Test {
protected:
  FakeLoader loader;

  // The export date in the header comes from this clock, so a fixed day keeps the expected XML the
  // same whenever the tests run. The clock is shared by the whole process, which is why TearDown
  // must set it back.
  void SetUp() override { Korvane::DocumentClock::fixToday(2024, 3, 15); }
  void TearDown() override { Korvane::DocumentClock::followSystemClock(); }

  // Passes the ids to the writer one by one as column 0 of a query result, the way a database row
  // would arrive, and returns the saved XML. The order of the ids is the order in which the writer
  // receives the documents.
  std::string written(std::initializer_list<int> ids) {
    NAV::NavModelReportWriter writer(&loader);
    for (int id : ids) writer.processValue(0, "t_invoice_id", std::to_string(id).c_str());
    bool saved = false;
    const std::string text = savedText(writer, saved);
    EXPECT_TRUE(saved);
    return text;
  }
};

TEST_F(AuditWriterTest, OneSmallDocumentIsWrittenAsTheGoldenFile) {
  // Number 7 gets a reference but no document. The writer therefore has to fetch the number of the
  // cancelled invoice without loading that invoice.
  loader.references[7] = "2024/000007";
  loader.documents[9] = [](Korvane::Invoice& d) {
    d.setStatus(Korvane::Invoice::STORNO);
    d.reference = "2024/000009";
    d.created = "2024.03.12";
    d.compilance = "2024.03.11";
    d.deadline = "2024.03.20";
    d.payment = "Átutalás";
    d.currency = "HUF";
    d.baseInvoiceId = 7;
    party(*d.seller, 1, "Saját kisadózó Kft.", "9021");
    d.seller->entrepreneur = 1;
    d.seller->companyregno = "ER-1";
    d.seller->bankaccount = "11111111-22222222";
    d.seller->placetype = "utca";
    d.seller->housenumber = "1";
    // Quotes, an ampersand and angle brackets in the name make sure that the golden file covers
    // escaping. The empty street name and tax number after it cover a buyer with values missing.
    party(*d.buyer, 2, "Vevő \"Bt\" & <Társa>", "1051");
    d.buyer->placename = "";
    d.buyer->taxnr = "";
    addLine(d, "Csavar", "-2", "1234.565", "27%");
    addLine(d, "Előleg", "1", "-100", "27%");
    addLine(d, "Könyv", "-1", "400", "5%");
  };
  const std::string expected = readFile(std::string(KORVANE_SOURCE_DIR) + "/tests/exports/data/audit-one-storno.xml");
  // The whole text is compared, so a change in the order of elements, in line breaks or in number
  // format fails here and calls for a new golden file.
  EXPECT_EQ(expected, written({9}));
}

TEST_F(AuditWriterTest, TheHeaderRangesSpanTheDocumentsInAnyOrder) {
  // No document holds all the limits: the earliest date is on number 2, the latest on number 1,
  // and the highest number is 3. The range must therefore be found separately for dates and
  // numbers, and not taken from the first and last document processed.
  const struct {
    int id;
    const char* reference;
    const char* created;
  } documents[] = {{3, "2015/000003", "2015.01.10"}, {1, "2015/000001", "2015.02.01"}, {2, "2015/000002", "2015.01.05"}};
  for (const auto& c : documents) {
    loader.documents[c.id] = [c](Korvane::Invoice& d) {
      d.setStatus(Korvane::Invoice::INVOICE);
      d.reference = c.reference;
      d.created = d.compilance = d.deadline = c.created;
      party(*d.seller, 1, "Eladó", "9000");
      // Seller and buyer share id 1, which is what makes the writer mark the document as
      // self-billed with onszamla.
      party(*d.buyer, 1, "Eladó", "9000");
      addLine(d, "Előleg", "1", "100", "27%");
    };
  }
  const std::string xml = written({3, 1, 2});
  EXPECT_NE(std::string::npos, xml.find("<export_szla_db>3</export_szla_db>\n<kezdo_ido>2015-01-05</kezdo_ido>\n"
                                        "<zaro_ido>2015-02-01</zaro_ido>\n<kezdo_szla_szam>2015/000001</kezdo_szla_szam>\n"
                                        "<zaro_szla_szam>2015/000003</zaro_szla_szam>\n"));
  EXPECT_NE(std::string::npos, xml.find("<zaradekok><onszamla>true</onszamla></zaradekok><nem_kotelezo>"));
  EXPECT_EQ(std::string::npos, xml.find("<modosito_szla>"));
  EXPECT_EQ(std::string::npos, xml.find("<kisadozo>"));
  EXPECT_NE(std::string::npos, xml.find("<eloleg>1</eloleg>"));
}

TEST_F(AuditWriterTest, KindsPartiesAndLinesMapAsTheDocumentSays) {
  loader.references[5] = "D-1";
  // Each row changes a few inputs and lists the text that must or must not appear. A base id of -1
  // stands for no base document, and a base on a plain invoice does not produce a modosito_szla
  // element. The small taxpayer mark depends on the seller's name in any case but with its
  // accents, so KISADOZO is not recognised, and a buyer's name has no effect. An advance line is
  // recognised only with its capital letter. Parties that both have id 0 count as the same party.
  const struct {
    const char* what;
    Korvane::Invoice::STATUS_TYPE status;
    int base;
    const char* seller;
    const char* buyer;
    int sellerId, buyerId;
    const char* line;
    std::vector<std::string> present, absent;
  } cases[] = {
    {"an invoice made from a pro forma", Korvane::Invoice::INVOICE, 5, "Eladó", "Vevő", 1, 2, "Áru",
     {"<szlatipus>1</szlatipus>"}, {"<modosito_szla>", "<zaradekok>"}},
    {"an advance invoice without a base", Korvane::Invoice::ADVANCE, -1, "Eladó", "Vevő", 1, 2, "Áru",
     {"<szlatipus>1</szlatipus>"}, {"<modosito_szla>"}},
    {"a correction", Korvane::Invoice::CORRECTION, 5, "Eladó", "Vevő", 1, 2, "Áru",
     {"<szlatipus>3</szlatipus>", "<modosito_szla><eredeti_sorszam>D-1</eredeti_sorszam>\n</modosito_szla>"}, {}},
    {"a kind the schema has no code for", Korvane::Invoice::PROFORMA, -1, "Eladó", "Vevő", 1, 2, "Áru",
     {"<szlatipus></szlatipus>"}, {"<modosito_szla>"}},
    {"a small taxpayer in capitals", Korvane::Invoice::INVOICE, -1, "Minta KISADÓZÓ", "Vevő", 1, 2, "Áru",
     {"<kisadozo>true</kisadozo>"}, {}},
    {"small taxpayer without accents", Korvane::Invoice::INVOICE, -1, "KISADOZO Bt.", "Vevő", 1, 2, "Áru", {},
     {"<kisadozo>"}},
    {"a small-taxpayer buyer", Korvane::Invoice::INVOICE, -1, "Eladó", "Vevő kisadózó", 1, 2, "Áru", {}, {"<kisadozo>"}},
    {"an advance line in lower case", Korvane::Invoice::INVOICE, -1, "Eladó", "Vevő", 1, 2, "előleg", {},
     {"<eloleg>"}},
    {"parties without ids", Korvane::Invoice::INVOICE, -1, "Eladó", "Vevő", 0, 0, "Áru",
     {"</osszesites>\n", "<zaradekok><onszamla>true</onszamla></zaradekok><nem_kotelezo>"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The filler captures the row by reference, which works because the document is loaded within
    // the same pass. Assigning to key 1 replaces the filler of the previous row.
    loader.documents[1] = [&c](Korvane::Invoice& d) {
      d.setStatus(c.status);
      d.reference = "2024/000001";
      d.created = d.compilance = d.deadline = "2024.03.01";
      d.baseInvoiceId = c.base;
      party(*d.seller, c.sellerId, c.seller, "9000");
      party(*d.buyer, c.buyerId, c.buyer, "9000");
      addLine(d, c.line, "1", "100", "27%");
    };
    const std::string xml = written({1});
    for (const std::string& text : c.present) EXPECT_NE(std::string::npos, xml.find(text)) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(std::string::npos, xml.find(text)) << text;
  }
}

TEST_F(AuditWriterTest, NoDocumentGivesTheHeaderWithEmptyRanges) {
  // With no documents the date and number ranges are written as empty elements, and the count is
  // 0. Only the export date has a value, taken from the fixed clock.
  const std::string xml = written({});
  EXPECT_EQ("<szamlak xmlns=\"http://schemas.nav.gov.hu/2013/szamla\" xmlns:korvane=\"urn:korvane\">"
            "<export_datuma>2024-03-15</export_datuma>\n<export_szla_db>0</export_szla_db>\n<kezdo_ido></kezdo_ido>\n"
            "<zaro_ido></zaro_ido>\n<kezdo_szla_szam></kezdo_szla_szam>\n<zaro_szla_szam></zaro_szla_szam>\n"
            "</szamlak>\n",
            xml);
  std::string complaint;
  EXPECT_TRUE(wellFormed(xml, complaint)) << complaint;
}

class AuditExportTest : public ExportDatabaseTest {
protected:
  // An empty bound means no limit on that side, so calling this without arguments selects
  // everything. The path is the same on each call, so a file left from one export would be seen by
  // the checks of the next.
  NAV::ReportData data(const char* minInvoice = "", const char* maxInvoice = "", const char* minDate = "",
                       const char* maxDate = "") {
    return {(TempEnvironment::work() + "/nav.xml").c_str(), minInvoice, maxInvoice, minDate, maxDate};
  }

  // Runs just the selection, without writing a file, and turns each id into its invoice number.
  // The order of the selection is kept, so the comparisons check sorting as well as filtering.
  std::vector<std::string> numbers(const NAV::ReportData& bounds) {
    RowCollector rows;
    EXPECT_EQ(0, NAV::selectionStatement(db, bounds).execute(&rows, true));
    std::vector<std::string> result;
    for (const auto& row : rows.rows) result.push_back(query("select reference from t_invoice where t_invoice_id=" + row[0]));
    return result;
  }
};

TEST_F(AuditExportTest, TheFixtureDatabaseExportMeetsThePublishedSchema) {
  issueFixture();
  const NAV::ExportResult result = NAV::exportAuditData(db, data());
  ASSERT_TRUE(result.done) << str(result.error);
  EXPECT_EQ(8, result.count);
  const std::string xml = readFile(str(result.path));
  // Numbers are ordered as texts, so E-2024/000001 comes after each number that begins with a
  // digit and ends the range.
  EXPECT_NE(std::string::npos, xml.find("<kezdo_szla_szam>2024/000001</kezdo_szla_szam>\n"
                                        "<zaro_szla_szam>E-2024/000001</zaro_szla_szam>"));
  EXPECT_NE(std::string::npos, xml.find("<szlasorszam>2024/000003</szlasorszam>\n<szlatipus>4</szlatipus>"));
  EXPECT_NE(std::string::npos, xml.find("<modosito_szla><eredeti_sorszam>2024/000001</eredeti_sorszam>\n</modosito_szla>"));
  EXPECT_NE(std::string::npos, xml.find("<penznem>EUR</penznem>\n"));
  EXPECT_NE(std::string::npos, xml.find("<nettoarossz>50</nettoarossz>\n<afaertekossz>13.5</afaertekossz>\n"
                                        "<bruttoarossz>63.5</bruttoarossz>"));
  // The tax is rounded on its own before it is added: 27% of -12.5 is -3.375, which gives -3.38,
  // and the gross is -12.5 - 3.38 = -15.88.
  EXPECT_NE(std::string::npos, xml.find("<nettoarossz>-12.5</nettoarossz>\n<afaertekossz>-3.38</afaertekossz>\n"
                                        "<bruttoarossz>-15.88</bruttoarossz>"));
  EXPECT_NE(std::string::npos, xml.find("<termeknev>Előleg</termeknev>\n<eloleg>2</eloleg>"));
  // Placed after the text checks, so those have already run when the schema file is not available.
  KORVANE_REQUIRE_PEER(fileExists(SCHEMA), SCHEMA);
  std::string output;
  EXPECT_EQ(0, runCommand("xmllint --noout --schema '" + SCHEMA + "' '" + str(result.path) + "'", output)) << output;
}

TEST_F(AuditExportTest, NumberAndDateBoundsCompareTextsAndAnEmptyBoundIsNone) {
  issueFixture();
  const std::vector<std::string> all = {"2024/000001", "2024/000002", "2024/000003", "2024/000004",
                                        "2024/000005", "2024/000006", "2024/000007", "E-2024/000001"};
  EXPECT_EQ(all, numbers(data()));
  // Both bounds are inclusive: the documents numbered exactly 2 and 3 are selected.
  EXPECT_EQ((std::vector<std::string>{"2024/000002", "2024/000003"}), numbers(data("2024/000002", "2024/000003")));
  EXPECT_EQ((std::vector<std::string>{"2024/000006", "2024/000007", "E-2024/000001"}), numbers(data("2024/000006")));
  // The bound 2024/0000035 lies between two numbers. As a text it sorts after 2024/000003, which
  // is its beginning, and before 2024/000004, so the selection starts at 4.
  EXPECT_EQ((std::vector<std::string>{"2024/000004", "2024/000005", "2024/000006", "2024/000007", "E-2024/000001"}),
            numbers(data("2024/0000035", "")));
  EXPECT_EQ((std::vector<std::string>{"2024/000002", "2024/000005", "2024/000006", "E-2024/000001"}),
            numbers(data("", "", "2024.03.05", "2024.03.14")));
}

TEST_F(AuditExportTest, ADocumentWithoutARequiredValueFailsTheExportAndLeavesNoFile) {
  issueFixture();
  // The changed line is the second one of document 3, and the message counts lines from 1. One
  // missing unit is enough to stop the export of the other documents too.
  sql("update t_invoiceitem set measurement='' where productname='Könyv' and t_invoice_1=3;");
  const NAV::ExportResult result = NAV::exportAuditData(db, data());
  EXPECT_FALSE(result.done);
  ASSERT_EQ(1u, result.missing.size());
  EXPECT_EQ("2024/000003: a(z) 2. tétel mennyiségi egysége", str(result.missing[0]));
  EXPECT_FALSE(fileExists(str(result.path)));
}

// One stored document broken one way per row (B, 2024/000002, unless the row
// says otherwise): each value the schema refuses is named with its document
// and no file is written; every file reported done meets the schema.
TEST_F(AuditExportTest, EveryValueTheSchemaRefusesIsNamedAndADoneFileMeetsIt) {
  // Checked before the loop here, because each row that ends in a finished file is validated
  // against the schema.
  KORVANE_REQUIRE_PEER(fileExists(SCHEMA), SCHEMA);
  issueFixture();
  const std::string b = "update t_invoice set ";
  const std::string ofB = " where t_invoice_id=2;";
  const std::string lineOfB = "update t_invoiceitem set ";
  const std::string lineOfBEnd = " where t_invoice_1=2;";
  // Blanking a buyer value takes two steps. The link to the partner is cleared along with the
  // document's own column, so that the partner's row cannot supply the value instead.
  const std::string noBuyerRow = "update t_invoice set t_partner_2=NULL where t_invoice_id=2;";
  const std::string long101 = std::string(101, 'h');
  const std::string long100 = std::string(100, 'h');
  // Rows come in pairs around a limit where possible: a postal code of 10 characters passes and
  // one of 11 is refused. Lengths count characters, and a long value is quoted by its first 40
  // characters and an ellipsis. Digits count on both sides of the point, so 1234567890.12 has 12
  // and passes while 1234567890123 has 13. The quantity rows set the price to 0 so that the
  // amounts stay small and the quantity is the only fault. A text of control bytes alone is
  // reported as unwritable, not as missing.
  const struct {
    const char* what;
    std::string sql;
    std::vector<std::string> faults;  // none: the export is done
    // Bounds narrow the export to the changed document where a change touches something shared.
    // The registry number belongs to partner 1, who can be the seller of other documents, and
    // their faults would otherwise join the list. Rows without bounds export the whole fixture,
    // which is how the overlong number shows up twice: once on document 2 and once on document 4,
    // which corrects it.
    const char* from = "";
    const char* to = "";
  } cases[] = {
    {"a line without a name", lineOfB + "productname=''" + lineOfBEnd, {"2024/000002: a(z) 1. tétel neve"}},
    {"a line name of control bytes only", lineOfB + "productname=char(1, 2)" + lineOfBEnd,
     {"2024/000002: a(z) 1. tétel neve XML-ben nem írható karaktert tartalmaz: \"\""}},
    {"a buyer tax number of 6 characters", b + "totax='123456'" + ofB,
     {"2024/000002: a vevő adószáma túl rövid (6 karakter, legalább 8 kell): \"123456\""}},
    {"a buyer tax number of 8 characters", b + "totax='12345678'" + ofB, {}},
    {"a buyer without a tax number", noBuyerRow + b + "totax=''" + ofB, {}},
    {"a seller tax number of 21 characters", b + "fromtax='123456789012345678901'" + ofB,
     {"2024/000002: az eladó adószáma túl hosszú (21 karakter, legfeljebb 20 lehet): \"123456789012345678901\""}},
    {"a seller without a tax number", "update t_partner set taxnr='' where t_partner_id=1;" + b + "fromtax=''" + ofB,
     {"2024/000002: az eladó adószáma"}},
    {"a postal code of 11 characters", b + "tozip='12345678901'" + ofB,
     {"2024/000002: a vevő irányítószáma túl hosszú (11 karakter, legfeljebb 10 lehet): \"12345678901\""}},
    {"a postal code of 10 characters", b + "tozip='1234567890'" + ofB, {}},
    {"a postal code of 3 characters", b + "fromzip='123'" + ofB,
     {"2024/000002: az eladó irányítószáma túl rövid (3 karakter, legalább 4 kell): \"123\""}},
    {"a buyer without a name", noBuyerRow + b + "toname=''" + ofB, {"2024/000002: a vevő neve"}},
    {"a buyer name past 100 characters, which is cut", b + "toname='" + long101 + "'" + ofB, {}},
    {"a buyer without a city", noBuyerRow + b + "tocity=''" + ofB, {"2024/000002: a vevő települése"}},
    {"a house number longer than the schema's field", b + "tohousenumber='" + long101 + "'" + ofB,
     {"2024/000002: a vevő házszáma túl hosszú (101 karakter, legfeljebb 100 lehet): \"" + std::string(40, 'h') +
      "…\""}},
    {"a house number of 100 characters", b + "tohousenumber='" + long100 + "'" + ofB, {}},
    {"a door of control bytes only", b + "todoor=char(7)" + ofB,
     {"2024/000002: a vevő ajtaja XML-ben nem írható karaktert tartalmaz: \"\""}},
    {"a buyer name that is not UTF-8", b + "toname=cast(x'56657683ff' as text)" + ofB,
     {"2024/000002: a vevő neve XML-ben nem írható karaktert tartalmaz: \"Vev\""}},
    {"a registry number past 100 characters",
     "update t_partner set entrepreneur=1, companyregno='" + long101 + "' where t_partner_id=1;",
     {"2024/000002: az eladó egyéni vállalkozói nyilvántartási száma túl hosszú (101 karakter, legfeljebb 100 "
      "lehet): \"" + std::string(40, 'h') + "…\""},
     "2024/000002", "2024/000002"},
    {"a unit past 100 characters", lineOfB + "measurement='" + long101 + "'" + lineOfBEnd,
     {"2024/000002: a(z) 1. tétel mennyiségi egysége túl hosszú (101 karakter, legfeljebb 100 lehet): \"" +
      std::string(40, 'h') + "…\""}},
    {"a code past 100 characters", lineOfB + "vtsz_szj='" + long101 + "'" + lineOfBEnd,
     {"2024/000002: a(z) 1. tétel besorolási száma túl hosszú (101 karakter, legfeljebb 100 lehet): \"" +
      std::string(40, 'h') + "…\""}},
    {"a quantity of 13 digits", lineOfB + "quantity=1234567890123, itemprice=0" + lineOfBEnd,
     {"2024/000002: a(z) 1. tétel mennyisége túl sok számjegyű (13 jegy, legfeljebb 12 lehet): 1234567890123"}},
    {"a quantity of 12 digits, 10 before the point", lineOfB + "quantity=1234567890.12, itemprice=0" + lineOfBEnd,
     {}},
    {"a document without lines", "delete from t_invoiceitem where t_invoice_1=2;",
     {"2024/000002: a számla tételei"}},
    {"an issue date that does not exist", b + "created='2024-02-30'" + ofB,
     {"2024/000002: a számla kelte nem érvényes dátum: \"2024-02-30\""}},
    {"a fulfilment date that is not one", b + "compilance='tegnap'" + ofB,
     {"2024/000002: a teljesítés dátuma nem érvényes dátum: \"tegnap\""}},
    {"no fulfilment date", b + "compilance=NULL" + ofB, {"2024/000002: a teljesítés dátuma"}},
    {"a deadline in month 13", b + "deadline='2024-13-01'" + ofB,
     {"2024/000002: a fizetési határidő nem érvényes dátum: \"2024-13-01\""}},
    {"no deadline", b + "deadline=NULL" + ofB, {}},
    {"a leap day", b + "created='2024-02-29', compilance='2024-02-29'" + ofB, {}, "2024/000002", "2024/000002"},
    {"a number past 100 characters, which its correction names too",
     b + "reference='2024/" + std::string(96, '0') + "'" + ofB,
     {"2024/" + std::string(35, '0') + "…: a számla sorszáma túl hosszú (101 karakter, legfeljebb 100 lehet): \"2024/" +
      std::string(35, '0') + "…\"",
      "2024/000004: az eredeti számla sorszáma túl hosszú (101 karakter, legfeljebb 100 lehet): \"2024/" +
      std::string(35, '0') + "…\""}},
    {"a number that sorts above every first letter", b + "reference='Ü-2024/000002'" + ofB, {}, "Ü", "Üzz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from the same fixture, because its change is undone at the end of the pass.
    // The export runs inside the savepoint and therefore reads the changed values.
    sql("savepoint broken;");
    sql(c.sql);
    const NAV::ExportResult result = NAV::exportAuditData(db, data(c.from, c.to));
    std::vector<std::string> faults;
    for (const FX::FXString& fault : result.missing) faults.push_back(str(fault));
    // The lists are compared whole and in order, so an additional fault fails the row just as a
    // missing one does.
    EXPECT_EQ(c.faults, faults);
    EXPECT_EQ(c.faults.empty(), result.done) << str(result.error);
    if (result.done) {
      std::string output;
      EXPECT_EQ(0, runCommand("xmllint --noout --schema '" + SCHEMA + "' '" + str(result.path) + "'", output)) << output;
      // The next row exports to the same path. A file left here would make a refused export look
      // as if it had written one.
      std::remove(str(result.path).c_str());
    } else {
      EXPECT_FALSE(fileExists(str(result.path)));
    }
    // In SQLite, rolling back to a savepoint undoes the changes but keeps the savepoint open, so
    // it must be released before the next pass opens one with the same name.
    sql("rollback to broken; release broken;");
  }
}

TEST_F(AuditExportTest, AFullDeviceOrAFailedSelectionFailsAndLeavesNoFile) {
  issueFixture();
  // Runs once with all documents and once with a single one, so both a larger and a smaller output
  // meet the write error.
  for (const NAV::ReportData& bounds : {data(), data("2024/000002", "2024/000002")}) {
    NAV::ReportData full = bounds;
    // On Linux this device can be opened like a file, but writing to it fails with a "no space
    // left" error. That tests a failure after a successful open.
    full.file = "/dev/full";
    const NAV::ExportResult result = NAV::exportAuditData(db, full);
    EXPECT_FALSE(result.done) << str(bounds.minInvoice);
    EXPECT_FALSE(str(result.error).empty());
    // Clearing up after a failed export must not delete a target that is a device.
    EXPECT_TRUE(fileExists("/dev/full"));
  }
  // Renaming the column makes the selection query itself fail. The export has to report this as an
  // error and not as a successful export of no documents.
  sql("alter table t_invoice rename column t_invoicestatus_1 to status;");
  const NAV::ExportResult result = NAV::exportAuditData(db, data());
  EXPECT_FALSE(result.done);
  EXPECT_FALSE(str(result.error).empty());
  EXPECT_FALSE(fileExists(str(result.path)));
}

TEST_F(AuditExportTest, MissingValuesAndOddTextsKeepTheXMLWellFormed) {
  document(1, 151, "reference='R&<1>', toname='Zoë ☃ Ügyfél' || char(9) || '\"Társa\" & <fiai>' || char(7), "
                   "tozip=NULL, t_partner_2=NULL, created=NULL, compilance=NULL, deadline=NULL, t_payment_1=NULL, "
                   "t_currency_1=NULL, t_invoice_1=NULL");
  line(1, 1, "productname='Zoë' || char(1) || ' <&>', quantity=NULL, measurement=NULL, itemprice=NULL, vatrate=NULL");
  NAV::DatabaseInvoiceLoader loader(db);
  // Uses the writer directly with the database loader, because exportAuditData would refuse a
  // document with so many missing values. The XML must stay well formed even when it would not
  // meet the schema.
  NAV::NavModelReportWriter writer(&loader);
  writer.processValue(0, "t_invoice_id", "1");
  bool saved = false;
  const std::string xml = savedText(writer, saved);
  EXPECT_TRUE(saved);
  std::string complaint;
  EXPECT_TRUE(wellFormed(xml, complaint)) << complaint << xml;
  // The tab survives while byte 7 is dropped: XML 1.0 permits tab, line feed and carriage return
  // but no other control characters below the space. Quotes, ampersands and angle brackets are
  // escaped, and the characters outside ASCII are kept.
  EXPECT_NE(std::string::npos, xml.find("<nev>Zoë ☃ Ügyfél\t&quot;Társa&quot; &amp; &lt;fiai&gt;</nev>"));
  EXPECT_NE(std::string::npos, xml.find("<szlasorszam>R&amp;&lt;1&gt;</szlasorszam>"));
}

}
