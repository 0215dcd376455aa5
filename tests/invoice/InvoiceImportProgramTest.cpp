/*
 * Runs the program as a separate process with an invoice XML file and a temporary company folder,
 * then checks its exit code, its error output and the database it leaves. The document and file
 * helpers build the XML, import writes it and starts the program, and query reads the result back.
 * The first import into a fresh folder creates the tables, so companies() can add the partners
 * only after such a run. The later tests put damaged or foreign content in the database's place
 * and expect one exact message.
 */
#include "DatabaseTestSupport.h"
#include "InvoiceXML.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using KorvaneTest::Installation;
using KorvaneTest::ProgramResult;
using KorvaneTest::TempEnvironment;

namespace {

// A document of the owning company "Saját Kft." in the currency given, without dates: the import gives it today's.
std::string document(const std::string& buyer, const std::string& currency) {
  // Buyer and currency are pasted in as they are, so they must be text that needs no XML escaping.
  // The two lines are worth 3 x 1000 = 3000 and 1.5 x 8000 = 12000 net, which the amounts expected
  // below rest on.
  return "<szamla><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
         "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim></elado>"
         "<vevo><nev>" + buyer + "</nev><adoszam>22222222-1-08</adoszam><cim><telepules>Győr</telepules><irszam>9000</irszam>"
         "<kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim></vevo>"
         "<szamlainfo><fizmod>Átutalás</fizmod><szamlatipusa>normál</szamlatipusa><penznem>" + currency +
         "</penznem></szamlainfo></fejlec><tetelek>"
         "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
         "<menny>3</menny><nettoegysegar>1000</nettoegysegar><afakulcs>27%</afakulcs></tetel>"
         "<tetel tipus=\"szolgáltatás\"><termeknev>Szerelés</termeknev><besorszam>43.21</besorszam><mennyegys>óra</mennyegys>"
         "<menny>1.5</menny><nettoegysegar>8000</nettoegysegar><afakulcs>27%</afakulcs></tetel>"
         "</tetelek></szamla>";
}

std::string file(const std::string& documents) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" + std::string(Korvane::InvoiceXML::NAMESPACE) +
         "\">" + documents + "</szamlak>\n";
}

class InvoiceImportProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
    KorvaneTest::makeFolders(folder);
  }

  ProgramResult import(const std::string& content) {
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and so cannot stand in
    // a function that returns a result.
    EXPECT_TRUE(KorvaneTest::writeFile(xmlFile, content));
    return installation.run({"-d", folder, "--invoice-xml", xmlFile}, 60);
  }

  std::string query(const std::string& select) {
    // The connection object lives just for this call, so the test holds none while the program
    // works on the same file.
    std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneTest::openDatabase(folder + "/Korvane.db");
    return KorvaneTest::text(db->query(select.c_str(), true));
  }

  // The owning company and the buyer, as the setup would have recorded them.
  void companies() {
    std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneTest::openDatabase(folder + "/Korvane.db");
    // Names and tax numbers equal those in document(), and the imported parties are expected to
    // resolve to ids 1 and 2. The inserts need the tables that an earlier run of the program
    // created.
    ASSERT_EQ(0, db->execute(nullptr,
                             "insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, "
                             "t_placetype_1, taxnr, t_country_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', '1', 1, "
                             "'11111111-2-41', 1);"
                             "insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, "
                             "t_placetype_1, taxnr, t_country_1, t_payment_1) values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', "
                             "'Kossuth', '5', 1, '22222222-1-08', 1, 2);",
                             true));
  }

  // Declared before installation, so it is constructed first and destroyed after it.
  KorvaneTest::PrivateDisplay display;
  Installation installation;
  std::string folder = TempEnvironment::root() + "/company";
  std::string xmlFile = TempEnvironment::root() + "/invoices.xml";
};

TEST_F(InvoiceImportProgramTest, TheProgramImportsIntoADatabaseFolder) {
  // A fresh folder gets its database; without an owning company every document is refused.
  ProgramResult result = import(file(document("Vevő Bt.", "HUF")));
  EXPECT_EQ(1, result.exitCode) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("A(z) 1. számla nem került mentésre: [Vevő Bt. - ")) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("\n  XMLINVALID_PARTNER_OWNER: ")) << result.err;
  EXPECT_EQ("0", query("select count(*) from t_invoice;"));
  // The first eight characters of the last script's file name are the expected version: a path
  // ending in "/ABCDEFGH.sql" would give "ABCDEFGH". The list of scripts must not be empty.
  const std::string lastScript = KorvaneTest::upgradeScripts().back();
  EXPECT_EQ(lastScript.substr(lastScript.rfind('/') + 1, 8), query("select value from t_settings where name='DBVersion';"));

  companies();
  // The middle document has a currency without a rate. It alone is refused, yet the exit code is 1
  // for the whole run, while the first and third documents are stored.
  result = import(file(document("Vevő Bt.", "HUF") + document("Vevő Bt.", "XYZ") + document("Vevő Bt.", "EUR")));
  EXPECT_EQ(1, result.exitCode) << result.err;
  EXPECT_EQ(std::string::npos, result.err.find("1. számla")) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("A(z) 2. számla nem került mentésre: [Vevő Bt. - ")) << result.err;
  EXPECT_NE(std::string::npos, result.err.find("\n  XMLINVALID_CURRENCY_NO_RATE: A megadott pénznem ( \"XYZ\" ) a rendszer "
                                               "számára ismeretlen, nem adott meg árfolyamot hozzá!\n"))
      << result.err;
  EXPECT_EQ(std::string::npos, result.err.find("3. számla")) << result.err;

  // The inner select sorts by id before group_concat joins the rows. The refused document leaves
  // no row between the two stored ones, which both have status 101.
  EXPECT_EQ("101|HUF|101|EUR", query("select group_concat(t_invoicestatus_1||'|'||c.name, '|') from (select * from t_invoice "
                                    "order by t_invoice_id) i join t_currency c on c.t_currency_id=i.t_currency_1;"));
  // Net 3000 + 12000 = 15000; 27% of it is 4050, so the gross sum is 19050.
  EXPECT_EQ("Saját Kft.|1|Vevő Bt.|2|2|15000.0|19050.0",
            query("select fromname||'|'||t_partner_1||'|'||toname||'|'||t_partner_2||'|'||t_payment_1||'|'||sumnetto||'|'||"
                  "sum from t_invoice where t_currency_1=1;"));
  // Each line carries its own tax: 27% of 3000 is 810 and 27% of 12000 is 3240.
  EXPECT_EQ("Csavar|3.0|3000.0|810.0|Szerelés|1.5|12000.0|3240.0",
            query("select group_concat(productname||'|'||quantity||'|'||value||'|'||vatvalue, '|') from (select * from "
                  "t_invoiceitem ii join t_invoice i on i.t_invoice_id=ii.t_invoice_1 where i.t_currency_1=1 order by "
                  "t_invoiceitem_id);"));
  // Refusing a document must not leave its unknown currency behind in the table.
  EXPECT_EQ("0", query("select count(*) from t_currency where name='XYZ';"));
  // Parties that name no country are seated in the database's first country, Hungary.
  EXPECT_EQ("1|1;1|1", query("select group_concat(t_country_1||'|'||t_country_2, ';') from t_invoice;"));

  // A run in which nothing is refused ends with 0 and writes no error text. Its one document joins
  // the two stored before, which makes three.
  result = import(file(document("Vevő Bt.", "HUF")));
  EXPECT_EQ(0, result.exitCode) << result.err;
  EXPECT_EQ("", result.err);
  EXPECT_EQ("3", query("select count(*) from t_invoice;"));
}

TEST_F(InvoiceImportProgramTest, AFileThatCannotBeImportedEndsWithAMessage) {
  struct Case {
    std::string content;
    std::string message;
  } cases[] = {
    {file(document("Vevő Bt.", "HUF")).substr(0, 300),
     "Hiba a (" + xmlFile + ") számla-xml megnyitása során: a fájl nem jól formált XML (" + xmlFile +
         ":2: expected '>').\n"},
    {file(""), "A(z) (" + xmlFile + ") számla-xml egyetlen számlát sem tartalmaz.\n"},
  };
  for (const Case& c : cases) {
    ProgramResult result = import(c.content);
    EXPECT_EQ(1, result.exitCode) << result.err;
    EXPECT_EQ(c.message, result.err);
  }
  // The switch comes last with no file name after it, so the program has nothing to open.
  ProgramResult missing = installation.run({"-d", folder, "--invoice-xml"});
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_EQ("Hiányzik a számla-xml fájl neve a --invoice-xml kapcsoló után.\n", missing.err);
  EXPECT_EQ("0", query("select count(*) from t_invoice;"));
}

// Books whose tables are damaged, and a database of something else: each is
// named once, with the reason, and nothing is written into it.
TEST_F(InvoiceImportProgramTest, DamagedBooksAndAnotherProgramsTablesAreNamedOnce) {
  const std::string database = folder + "/Korvane.db";
  const std::string unusable = "A(z) \"" + database + "\" fájl nem használható adatbázisként.\nAz adatbázis hibaüzenete: ";
  // This run is wanted for the tables it creates; it ends with 1 because no owning company exists
  // yet.
  ASSERT_EQ(1, import(file(document("Vevő Bt.", "HUF"))).exitCode);
  companies();
  std::string noise;
  // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same bytes on
  // each run. The 4096 bytes must cover a whole page, or the replacement below would shorten the
  // file.
  for (unsigned i = 0, x = 7; i < 4096; i++) noise += char((x = x * 1103515245u + 12345u) >> 16);
  {
    // The pages of the partners and the countries are overwritten; the schema stays readable.
    std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneTest::openDatabase(database);
    const int pageSize = db->queryInt("PRAGMA page_size", true, 0);
    std::string content = KorvaneTest::readFile(database);
    for (const char* table : {"t_partner", "t_country"}) {
      const std::string select = std::string("select rootpage from sqlite_master where name='") + table + "'";
      const int page = db->queryInt(select.c_str(), true, 0);
      // Page 1 holds the file header and the schema, which must stay readable; 0 would mean that
      // the table was not found.
      ASSERT_GT(page, 1);
      // Pages count from 1, so page 3 of 4096 bytes starts at byte 8192. As many bytes go in as
      // come out, which leaves the other pages in their places.
      content.replace(size_t(page - 1) * pageSize, pageSize, noise.substr(0, pageSize));
    }
    // The connection object goes before the file is replaced beneath it.
    db.reset();
    ASSERT_TRUE(KorvaneTest::writeFile(database, content));
  }
  // Two documents are sent so that a message repeated for each of them would break the exact
  // comparison below.
  ProgramResult result = import(file(document("Vevő Bt.", "HUF") + document("Vevő Bt.", "HUF")));
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ(unusable + "database disk image is malformed\n", result.err);
  // The table of invoices was not overwritten, so it can still be counted.
  EXPECT_EQ("0", query("select count(*) from t_invoice;"));

  {
    KorvaneTest::removeTree(database);
    std::unique_ptr<TobrelDatabaseSQLLite> db = KorvaneTest::openDatabase(database);
    ASSERT_EQ(0, db->execute(nullptr, "create table t_notes (text);", true));
  }
  // The bytes are taken after the foreign table is in place and compared after the run, so any
  // write by the program shows.
  const std::string other = KorvaneTest::readFile(database);
  result = import(file(document("Vevő Bt.", "HUF")));
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ(unusable + "a fájl táblái nem a program adatbázisáé\n", result.err);
  EXPECT_EQ(other, KorvaneTest::readFile(database));
}

// A file in the database's place that is no database is named once with the
// engine's error, and neither it nor anything beside it is written.
TEST_F(InvoiceImportProgramTest, ADamagedDatabaseFileIsRefusedWithOneMessage) {
  std::string noise;
  for (unsigned i = 0, x = 7; i < 6000; i++) noise += char((x = x * 1103515245u + 12345u) >> 16);
  // The length 16 is given because the text ends in a zero byte that a plain conversion would
  // drop. With the 84 bytes after it, the content has the 100 bytes of an SQLite header: a right
  // beginning followed by unusable fields.
  const std::string cases[] = {noise, std::string("SQLite format 3\0", 16) + std::string(84, '\xff')};
  const std::string database = folder + "/Korvane.db";
  for (const std::string& content : cases) {
    ASSERT_TRUE(KorvaneTest::writeFile(database, content));
    ProgramResult result = import(file(document("Vevő Bt.", "HUF")));
    EXPECT_EQ(1, result.exitCode) << result.err;
    const std::string opening = "A(z) \"" + database + "\" fájl nem használható adatbázisként.\nAz adatbázis hibaüzenete: ";
    EXPECT_EQ(0u, result.err.find(opening)) << result.err;
    // The engine's error, on the one line that ends the message.
    EXPECT_LT(opening.size() + 1, result.err.size()) << result.err;
    // The opening itself contains a line break, so the search starts behind it. The next break
    // must be the last character, which leaves room for a single line of engine error.
    EXPECT_EQ(result.err.size() - 1, result.err.find('\n', opening.size())) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find("SQL error")) << result.err;
    EXPECT_EQ(content, KorvaneTest::readFile(database));
    EXPECT_FALSE(KorvaneTest::fileExists(database + ".lck"));
    EXPECT_FALSE(KorvaneTest::fileExists(database + "-journal"));
  }
}

}
