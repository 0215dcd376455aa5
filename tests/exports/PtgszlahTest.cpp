/*
 * Tests a monthly XML report of issued documents at two levels: the writer alone, fed with
 * hand-made query cells, and the whole export run against a database. The writer tests push cells
 * in the column order of the month query, save the result and compare field codes with their
 * values as ordered lists. The database tests issue further documents on top of a fixture, then
 * check the query rows, the exported file and the outcome of refused or failed runs. Field codes
 * carry positions: 0B0003C0001AA belongs to the first document on page three, and a page holds the
 * documents of one issue day.
 */
#include "ExportDatabase.h"
#include "ExportTestSupport.h"
#include "PtgszlahExport.h"
#include "PtgszlahReportWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KorvaneTest;
namespace PTG = Korvane::Plugin::Ptgszlah;

namespace {

// One document row of the month query; address parts from the postal code to the door.
struct Row {
  // Dates arrive as 2024-05-03 and are written as 20240503. Rows with the same date share a page.
  const char* created;
  const char* reference;
  const char* status;
  // Reference of the document that a storno or correction refers to. Null and the empty string
  // both leave the CA field out.
  const char* base;
  const char* name;
  // May be shorter than the nine address columns; written() pads the rest with nulls, so {"9000",
  // "Győr"} stands for a postal code and a city alone.
  std::vector<const char*> address;
  const char* currency;
  const char* amount;
};

// Runs the writer without a database. Each test may change the prepared data or owner before it
// calls written(), which builds a fresh writer every time.
class PtgszlahWriterTest : public ::testing::Test {
protected:
  Korvane::Partner owner;
  PTG::ReportData data;

  void SetUp() override {
    // The line feed and the carriage return are there on purpose: each must come out as a space,
    // which is why the expected name ends in a blank.
    owner.name = "Saját\nKft.\r";
    owner.taxnr = "11111111-2-41";
    owner.zip = "1111";
    owner.city = "Budapest";
    owner.placename = "Fő";
    owner.placetype = "utca";
    owner.housenumber = "1";
    owner.building = "A";
    owner.floor = "2";
    owner.door = "3";
    owner.lzip = "1112";
    owner.lcity = "Budapest";
    owner.lplacename = "Posta";
    owner.lplacetype = "köz";
    owner.lhousenumber = "9";
    owner.contact = "Kiss Anna";
    owner.phone = "+36 1 234 5678";
    // The day part does not narrow the report: the period fields still run from 20240501 to
    // 20240531.
    data.month = "2024.05.01";
    data.locationName = "Bolt";
    data.zip = "9000";
    data.city = "Győr";
    data.placeName = "Baross";
    data.placeType = "út";
    data.houseNr = "4";
    // Only a pointer is stored, so what the writer does to the owner is visible in the fixture
    // afterwards, and a test can set it to null.
    data.owner = &owner;
  }

  // Plays the part of the query: hands each row to the writer one cell at a time with its column
  // index, then returns the saved text. An empty list sends no cell at all, as a month without
  // documents would.
  std::string written(const std::vector<Row>& rows) {
    PTG::PtgszlahReportWriter writer(data);
    for (const Row& row : rows) {
      std::vector<const char*> cells = {row.created, row.reference, row.status, row.base, row.name};
      std::vector<const char*> address = row.address;
      // Keeps the later columns in place: the address always fills indexes 5 to 13, so currency
      // lands on 14 and amount on 15 however few parts a row gives.
      address.resize(9, nullptr);
      cells.insert(cells.end(), address.begin(), address.end());
      cells.push_back(row.currency);
      cells.push_back(row.amount);
      // A cell past the last known column, index 16, must be accepted like the others and leave no
      // trace in the output.
      cells.push_back("ignored");
      // The writer takes the meaning of a cell from its index; all cells get the same column name
      // here. A return of 1 is expected for every cell, null ones included.
      for (size_t i = 0; i < cells.size(); i++) EXPECT_EQ(1, writer.processValue(int(i), "cell", cells[i]));
    }
    bool saved = false;
    const std::string text = savedText(writer, saved);
    EXPECT_TRUE(saved);
    return text;
  }
};

TEST_F(PtgszlahWriterTest, NoRowsGiveTheHeaderThePeriodAndNoPage) {
  data.month = "2024.12.05";
  const std::string xml = written({});
  EXPECT_EQ(readFile(std::string(KORVANE_SOURCE_DIR) + "/tests/exports/data/ptgszlah-no-documents.xml"), xml);
  // The line breaks are replaced in the owner object itself, not just in the written text.
  EXPECT_EQ("Saját Kft. ", str(owner.name));
  std::string complaint;
  EXPECT_TRUE(wellFormed(xml, complaint)) << complaint;
}

TEST_F(PtgszlahWriterTest, EachIssueDayIsAPageOfItsDocuments) {
  // Three documents on one day and one on a later day, so both the change of page and the restart
  // of the document numbers are covered. Status 101 has no kind, which is why the last document
  // gets no BA field.
  const std::vector<Row> rows = {
    {"2024-05-03", "2024/000011", "151", nullptr, "Első", {"9000", "Győr"}, "HUF", "1270"},
    {"2024-05-03", "2024/000012", "152", "2024/000002", "Második", {}, "HUF", "-635"},
    {"2024-05-03", "2024/000013", "153", "2024/000003", "Harmadik", {}, "EUR", "-12.5"},
    {"2024-05-05", "2024/000014", "101", nullptr, "Negyedik", {}, "HUF", "100"},
  };
  const std::string xml = written(rows);
  // The order counts as well as the values. Rows without an address have no EA field, and -12.5 in
  // EUR is written as -12.50 while HUF amounts stay whole.
  const std::vector<std::string> page1 = {
    "0B0001B001A=20240503", "0B0001B002A=1", "0B0001B006A=Saját Kft. ", "0B0001B003A=11111111-2-41",
    "0B0001B005A=Bolt", "0B0001B007A=9000", "0B0001B008A=Győr", "0B0001B009A=Baross", "0B0001B010A=út",
    "0B0001B011A=4",
    "0B0001C0001AA=2024/000011", "0B0001C0001BA=NOR", "0B0001C0001DA=Első", "0B0001C0001EA=9000 Győr",
    "0B0001C0001FA=HUF", "0B0001C0001GA=1270",
    "0B0001C0002AA=2024/000012", "0B0001C0002BA=SZN", "0B0001C0002CA=2024/000002", "0B0001C0002DA=Második",
    "0B0001C0002FA=HUF", "0B0001C0002GA=-635",
    "0B0001C0003AA=2024/000013", "0B0001C0003BA=SZN", "0B0001C0003CA=2024/000003", "0B0001C0003DA=Harmadik",
    "0B0001C0003FA=EUR", "0B0001C0003GA=-12.50",
  };
  EXPECT_EQ(page1, fieldsOf(xml, "0B0001"));
  // The page number goes up to 2, the document number starts again at C0001, and the seller and
  // shop fields are repeated.
  const std::vector<std::string> page2 = {
    "0B0002B001A=20240505", "0B0002B002A=2", "0B0002B006A=Saját Kft. ", "0B0002B003A=11111111-2-41",
    "0B0002B005A=Bolt", "0B0002B007A=9000", "0B0002B008A=Győr", "0B0002B009A=Baross", "0B0002B010A=út",
    "0B0002B011A=4", "0B0002C0001AA=2024/000014", "0B0002C0001DA=Negyedik", "0B0002C0001FA=HUF", "0B0002C0001GA=100",
  };
  EXPECT_EQ(page2, fieldsOf(xml, "0B0002"));
  // D005A is the number of pages, 2 here, not the number of documents, which is 4.
  EXPECT_EQ((std::vector<std::string>{"0A0001D001A=20240501", "0A0001D002A=20240531", "0A0001D005A=2"}),
            fieldsOf(xml, "0A0001D"));
  // Nothing may follow the last document of the last page.
  EXPECT_EQ(fieldsOf(xml).back(), page2.back());
}

TEST_F(PtgszlahWriterTest, AmountsAddressesAndKindsTakeTheirForms) {
  // Each case is one row on its own page. Amounts are rounded by currency: 1234.7 gives 1235 in
  // HUF but 1234.70 in EUR, and a missing amount without currency gives 0.00. Address separators
  // appear only between parts that exist, so an empty postal code and street type give "Pécs, Fő
  // 12.". Text that already holds an entity is escaped again, because the input counts as plain
  // text.
  const struct {
    const char* what;
    Row row;
    std::vector<std::string> fields;  // the document's fields after AA
  } cases[] = {
    {"a HUF fraction has no decimals", {"2024-05-03", "1", "151", "", "V", {}, "HUF", "1234.7"},
     {"BA=NOR", "DA=V", "FA=HUF", "GA=1235"}},
    {"another currency has two", {"2024-05-03", "1", "154", "", "V", {}, "EUR", "1234.7"},
     {"BA=NOR", "DA=V", "FA=EUR", "GA=1234.70"}},
    {"no amount and no currency", {"2024-05-03", "1", "151", nullptr, nullptr, {}, nullptr, nullptr},
     {"BA=NOR", "GA=0.00"}},
    {"an unknown kind writes no kind", {"2024-05-03", "1", "999", nullptr, "V", {}, "HUF", "5"},
     {"DA=V", "FA=HUF", "GA=5"}},
    {"only a city", {"2024-05-03", "1", "151", nullptr, "V", {nullptr, "Pécs"}, "HUF", "5"},
     {"BA=NOR", "DA=V", "EA=Pécs", "FA=HUF", "GA=5"}},
    {"a house number takes a dot", {"2024-05-03", "1", "151", nullptr, "V", {"", "Pécs", "Fő", "", "12"}, "HUF", "5"},
     {"BA=NOR", "DA=V", "EA=Pécs, Fő 12.", "FA=HUF", "GA=5"}},
    {"every part", {"2024-05-03", "1", "152", "B", "V", {"1051", "Budapest", "Árpád", "út", "7", "C", "II", "3", "12"},
                    "HUF", "5"},
     {"BA=SZN", "CA=B", "DA=V", "EA=1051 Budapest, Árpád út 7. C II 3 12", "FA=HUF", "GA=5"}},
    {"markup is escaped", {"2024-05-03", "1", "151", nullptr, "Kis &amp; <Nagy> \"Bt\"", {}, "HUF", "5"},
     {"BA=NOR", "DA=Kis &amp;amp; &lt;Nagy&gt; &quot;Bt&quot;", "FA=HUF", "GA=5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = written({c.row});
    std::vector<std::string> fields;
    // Cuts the eleven characters of 0B0001C0001, leaving short forms such as GA=1235.
    for (const std::string& f : fieldsOf(xml, "0B0001C0001")) fields.push_back(f.substr(11));
    // AA is the first field of every document, so it is added here instead of being repeated in
    // each case.
    std::vector<std::string> expected = {std::string("AA=") + c.row.reference};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(expected, fields);
  }
}

TEST_F(PtgszlahWriterTest, OddTextsAndAMissingOwnerKeepTheFileWellFormed) {
  data.owner = nullptr;
  // This placeholder counts as no street type, so B010A is absent from the expected fields.
  data.placeType = "[nincs]";
  // Mixes control characters XML 1.0 forbids with a tab, which it allows, a character outside the
  // Hungarian alphabet and all five characters that need escaping. The forbidden ones must vanish
  // and the rest survive.
  data.locationName = "Üzlet\t\x01\x1f ☃ & <x> 'y' \"z\"";
  const std::string xml =
    written({{nullptr, nullptr, nullptr, nullptr, "Zoë ☃ Ügyfél\t\x07\"Társa\" & <fiai>", {"\x02", "Győr"}, nullptr, nullptr}});
  std::string complaint;
  EXPECT_TRUE(wellFormed(xml, complaint)) << complaint << xml;
  EXPECT_EQ((std::vector<std::string>{"0A0001D001A=20240501", "0A0001D002A=20240531", "0A0001D005A=1"}),
            fieldsOf(xml, "0A"));
  // Without an owner the header keeps its name and tax number elements, both empty.
  EXPECT_NE(std::string::npos, xml.find("<adozo><nev></nev>\n<adoszam></adoszam>\n</adozo>"));
  EXPECT_EQ((std::vector<std::string>{"0B0001B002A=1", "0B0001B005A=Üzlet\t ☃ &amp; &lt;x&gt; &apos;y&apos; &quot;z&quot;",
                                      "0B0001B007A=9000", "0B0001B008A=Győr", "0B0001B009A=Baross", "0B0001B011A=4",
                                      "0B0001C0001DA=Zoë ☃ Ügyfél\t&quot;Társa&quot; &amp; &lt;fiai&gt;",
                                      "0B0001C0001EA= Győr", "0B0001C0001GA=0.00"}),
            fieldsOf(xml, "0B"));
}

// An empty value yields a null element and adds nothing to the parent, so only the second call
// shows in the XML. There the page number 12 is padded to four digits, making 0B0012C0003AA.
TEST(PtgszlahFieldTest, HelpersWriteOnlyValuesAndKindsOfIssuedDocuments) {
  XMLBuilder::Element parent(nullptr, "mezok");
  EXPECT_EQ(nullptr, PTG::mezo(&parent, "0A0001C001A", ""));
  EXPECT_NE(nullptr, PTG::cntmezo(&parent, 12, "C0003AA", "X&Y"));
  EXPECT_EQ("<mezok><mezo eazon=\"0B0012C0003AA\">X&amp;Y</mezo>\n</mezok>\n", str(parent.getXML()));
  const struct {
    int status;
    const char* kind;
  } kinds[] = {{151, "NOR"}, {154, "NOR"}, {152, "SZN"}, {153, "SZN"}, {101, ""}, {155, ""}, {251, ""}, {0, ""}};
  // Only 151 to 154 map to a kind; the neighbours 101, 155 and 251 and zero give an empty string.
  for (const auto& c : kinds) EXPECT_EQ(c.kind, str(PTG::invoicestatus_to_xml(c.status))) << c.status;
  const struct {
    const char* month;
    bool valid;
  } months[] = {{"2024.03", true},  {"2024.12.31", true}, {"2024.01.x", true}, {"2024.13", false}, {"2024.00", false},
                {"2024.3", false},  {"2024.3.01", false}, {"x2024.03", false}, {"2024-03", false}, {"", false}};
  // The month needs a four-digit year, a dot and two digits from 01 to 12. What follows is not
  // checked, so "2024.01.x" passes, while "2024.3.01" fails for its one-digit month.
  for (const auto& c : months) EXPECT_EQ(c.valid, PTG::validMonth(c.month)) << c.month;
}

// Runs the query and the export on a real database. The fixture owns the partner that loadOwner
// returns, while the report data only points to it.
class PtgszlahExportTest : public ExportDatabaseTest {
protected:
  PTG::ReportData data;
  std::unique_ptr<Korvane::Partner> owner;

  void SetUp() override {
    // Must come first, since loading the owner needs the open database.
    ExportDatabaseTest::SetUp();
    owner.reset(PTG::loadOwner(db));
    data.file = (TempEnvironment::work() + "/ptgszlah.xml").c_str();
    data.month = "2024.03.01";
    data.owner = owner.get();
  }

  // The fixture with a cash storno of F, a cash correction of G, a cash
  // invoice in euro and a cash invoice of no payment mode, all on 03.22.
  void issueMonth() {
    issueFixture();
    // The final 6 picks the document being reversed, which the query test sees as 2024/000005. The
    // total is -(10000 + 500) with 27% added, that is -13335.
    issue({Korvane::Invoice::OPEN_STORNO, 3, "Készpénz", "2024.03.22",
           {{"Bútor", "-1", "db", "10000", "27%"},
            {"Díszdoboz", "-1", "db", "500", "27%", Korvane::InvoiceItem::PRICE_FIXED}},
           "HUF", "1", 6});
    // Kept in a variable because the reason for charging no VAT has to be set before the document
    // is issued. Its total stays at -1000.
    FixtureDocument correction{Korvane::Invoice::OPEN_CORRECTION, 3, "Készpénz", "2024.03.22",
                               {{"Tanácsadás", "-1", "óra", "1000", "AM"}}, "HUF", "1", 7};
    correction.novat = Korvane::Invoice::NOVAT_SUBJECTIVE;
    issue(correction);
    // Chosen for its rounding: 3 times 12.50 is 37.50, and with 27% it is 47.625, reported as
    // 47.63.
    issue({Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.22", {{"Szerelés", "3", "óra", "12.50", "27%"}},
           "EUR", "390.5"});
    // Issued as a normal cash invoice first; its payment mode is then cleared directly in the
    // table through the returned id. The month query must leave this document out.
    const int unpaid = issue({Korvane::Invoice::OPEN_INVOICE, 3, "Készpénz", "2024.03.22", {{"X", "1", "db", "1", "27%"}}});
    sql("update t_invoice set t_payment_1=NULL where t_invoice_id=" + std::to_string(unpaid) + ";");
  }
};

TEST_F(PtgszlahExportTest, TheMonthQueryTakesIssuedDocumentsPaidAtOnceWithTheirPayableTotals) {
  issueMonth();
  RowCollector rows;
  ASSERT_EQ(0, PTG::monthStatement(db, data.month).execute(&rows, true));
  // Customer name and the nine address parts; the four after the house number are empty strings,
  // not nulls.
  const std::string KISS = "Kiss Ödön|1051|Budapest|Árpád|út|7||||";
  const std::vector<std::string> expected = {
    "2024-03-12|2024/000005|151|<null>|" + KISS + "|HUF|12065.0",
    "2024-03-14|2024/000006|151|<null>|" + KISS + "|HUF|5000.0",
    "2024-03-22|2024/000008|152|2024/000005|" + KISS + "|HUF|-13335.0",
    "2024-03-22|2024/000009|153|2024/000006|" + KISS + "|HUF|-1000.0",
    "2024-03-22|2024/000010|151|<null>|" + KISS + "|EUR|47.63",
  };
  std::vector<std::string> got;
  for (const auto& row : rows.rows) {
    std::string line;
    // Joins the cells with bars, putting none before the first, so a whole row can be compared as
    // one string.
    for (const std::string& cell : row) line += (line.empty() ? "" : "|") + cell;
    got.push_back(line);
  }
  EXPECT_EQ(expected, got);
  // The month also works without a day, and the April document must not appear among the March
  // rows.
  RowCollector april;
  ASSERT_EQ(0, PTG::monthStatement(db, "2024.04").execute(&april, true));
  ASSERT_EQ(1u, april.rows.size());
  EXPECT_EQ("2024/000007", april.rows[0][1]);
}

TEST_F(PtgszlahExportTest, TheExportWritesTheMonthsPagesIntoTheFile) {
  issueMonth();
  const PTG::ExportResult result = PTG::exportMonth(db, data);
  ASSERT_TRUE(result.done) << str(result.error);
  // Counts documents, not pages: the five lie on three issue days, so D005A below is 3.
  EXPECT_EQ(5, result.count);
  const std::string xml = readFile(str(result.path));
  EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nyomtatvanyok "
                         "xmlns=\"http://www.apeh.hu/abev/nyomtatvanyok/2005/01\"><nyomtatvany>"));
  std::string complaint;
  // Needs the xmllint program on the machine that runs the tests.
  EXPECT_EQ(0, runCommand("xmllint --noout '" + str(result.path) + "'", complaint)) << complaint;
  EXPECT_EQ((std::vector<std::string>{"0A0001C001A=11111111-2-41", "0A0001C004A=Saját Kft.", "0A0001C007A=1111",
                                      "0A0001C008A=Budapest", "0A0001C009A=Fő", "0A0001C010A=utca", "0A0001C011A=1",
                                      "0A0001D001A=20240301", "0A0001D002A=20240331", "0A0001D005A=3"}),
            fieldsOf(xml, "0A"));
  std::vector<std::string> days;
  for (const std::string& f : fieldsOf(xml)) {
    if (f.find("B001A=") != std::string::npos) days.push_back(f);
  }
  EXPECT_EQ((std::vector<std::string>{"0B0001B001A=20240312", "0B0002B001A=20240314", "0B0003B001A=20240322"}), days);
  // The query gives -13335.0 and the writer drops the decimals for HUF.
  EXPECT_EQ((std::vector<std::string>{"0B0003C0001AA=2024/000008", "0B0003C0001BA=SZN", "0B0003C0001CA=2024/000005",
                                      "0B0003C0001DA=Kiss Ödön", "0B0003C0001EA=1051 Budapest, Árpád út 7.",
                                      "0B0003C0001FA=HUF", "0B0003C0001GA=-13335"}),
            fieldsOf(xml, "0B0003C0001"));
  EXPECT_EQ((std::vector<std::string>{"0B0003C0003GA=47.63"}), fieldsOf(xml, "0B0003C0003G"));
}

TEST_F(PtgszlahExportTest, AMonthWithoutDocumentsStillWritesTheForm) {
  // February of a leap year, so the period has to end on the 29th.
  data.month = "2024.02";
  const PTG::ExportResult result = PTG::exportMonth(db, data);
  ASSERT_TRUE(result.done) << str(result.error);
  // No documents is a success, not an error: the form is written with a page count of 0.
  EXPECT_EQ(0, result.count);
  const std::string xml = readFile(str(result.path));
  EXPECT_EQ((std::vector<std::string>{"0A0001D001A=20240201", "0A0001D002A=20240229", "0A0001D005A=0"}),
            fieldsOf(xml, "0A0001D"));
  EXPECT_TRUE(fieldsOf(xml, "0B").empty());
}

TEST_F(PtgszlahExportTest, ARefusedMonthOrAFailedRunLeavesNoFile) {
  issueMonth();
  // An out-of-range month, one with a day, an empty text and a one-digit month are all refused
  // with the same message before a file appears.
  for (const char* month : {"2024.13", "2024.00.01", "", "2024.3"}) {
    PTG::ReportData bad = data;
    bad.month = month;
    const PTG::ExportResult result = PTG::exportMonth(db, bad);
    EXPECT_FALSE(result.done) << month;
    EXPECT_NE(std::string::npos, str(result.error).find("Érvénytelen hónap")) << month;
    EXPECT_FALSE(fileExists(str(result.path))) << month;
  }

  PTG::ReportData nowhere = data;
  // The directory does not exist, so the file cannot be opened; the message has to name the path.
  nowhere.file = (TempEnvironment::work() + "/missing/ptgszlah.xml").c_str();
  PTG::ExportResult result = PTG::exportMonth(db, nowhere);
  EXPECT_FALSE(result.done);
  EXPECT_NE(std::string::npos, str(result.error).find(str(nowhere.file) + "!"));

  PTG::ReportData full = data;
  // On Linux this device opens normally but every write fails for lack of space, so the error
  // comes up only while saving. The device must still be there afterwards.
  full.file = "/dev/full";
  result = PTG::exportMonth(db, full);
  EXPECT_FALSE(result.done);
  EXPECT_FALSE(str(result.error).empty());
  EXPECT_TRUE(fileExists("/dev/full"));

  // Renaming a column makes the month query fail. This step stays last because the changed table
  // would break any later export in the test.
  sql("alter table t_payment rename column delay to wait;");
  result = PTG::exportMonth(db, data);
  EXPECT_FALSE(result.done);
  EXPECT_FALSE(str(result.error).empty());
  EXPECT_FALSE(fileExists(str(data.file)));
}

}
