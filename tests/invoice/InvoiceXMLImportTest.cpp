/*
 * Runs the invoice import on generated XML files and checks the exit code, the report, the saved
 * count and the rows in the database. The helpers at the top build a document from replaceable
 * fragments, the fixture writes it to a file and imports it, and the tests compare the tables
 * afterwards. The common rule is that a document is stored whole or not at all, along with the
 * partners, products and look-up rows it brought in. The last two tests press this rule by killing
 * the process and by failing statements, and then import the same file again.
 */
#include "FaultSweep.h"
#include "InvoiceTestSupport.h"

#include "InvoiceXML.h"
#include "InvoiceXMLImport.h"
#include "Statement.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Korvane::Invoice;
using KorvaneTest::str;

namespace {

// A document of the owning company to the stored buyer that the checks let pass.
struct Document {
  // Pasted directly behind the tag name, so a value that is not empty must begin with a space.
  std::string attributes;
  std::string kind = "normál";
  std::string reference;
  std::string currency = "<penznem>HUF</penznem>";
  // A whole element, not just its text, so a test can add further elements of szamlainfo behind
  // it.
  std::string payment = "<fizmod>Átutalás</fizmod>";
  // Goes into the nev element unescaped. One test relies on this to close the element early and
  // put other markup there.
  std::string buyerName = "Vevő Bt.";
  std::string buyerCountry;
  // The amounts are chosen for easy sums: 2 pieces at 100 make 200 net, and 27% on top makes 254.
  std::string lines = "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam>"
                      "<mennyegys>db</mennyegys><menny>2</menny><nettoegysegar>100</nettoegysegar>"
                      "<afakulcs>27%</afakulcs></tetel>";
};

// Gives a fragment that is no file yet: the e: prefix is declared in the root element that file()
// adds. An empty reference leaves out the sorszam element altogether. There are no line breaks in
// it, which the line numbers expected in the error messages depend on.
std::string xml(const Document& d) {
  return "<szamla" + d.attributes +
         "><fejlec><elado><nev>Saját Kft.</nev><adoszam>11111111-2-41</adoszam><cim><telepules>Budapest</telepules>"
         "<irszam>1111</irszam><kozternev>Fő</kozternev><kozterjell>utca</kozterjell><hazszam>1</hazszam></cim>"
         "<e:bankszamlaszam>11111111-22222222</e:bankszamlaszam></elado>"
         "<vevo><nev>" + d.buyerName + "</nev><adoszam>22222222-1-08</adoszam><cim>" + d.buyerCountry + "<telepules>Győr</telepules>"
         "<irszam>9000</irszam><kozternev>Kossuth</kozternev><kozterjell>utca</kozterjell><hazszam>5</hazszam></cim>"
         "</vevo><szamlainfo>" + (d.reference.empty() ? "" : "<sorszam>" + d.reference + "</sorszam>") +
         "<kialldatum>2024.03.15</kialldatum><teljdatum>2024.03.15</teljdatum>"
         "<fizhatarido>2024.03.23</fizhatarido>" + d.payment + "<szamlatipusa>" + d.kind + "</szamlatipusa>" +
         d.currency + "</szamlainfo></fejlec><tetelek>" + d.lines + "</tetelek></szamla>";
}

// A document to be stored whole whose buyer, payment mode, currency, country,
// product, unit and VAT key are all new to the books.
Document allNew(const std::string& buyer) {
  Document d;
  d.attributes = " e:mindentment=\"1\" partnertment=\"1\"";
  d.payment = "<fizmod>Barter</fizmod>";
  d.currency = "<penznem arfolyam=\"310.5\">CHF</penznem>";
  d.buyerName = buyer;
  d.buyerCountry = "<orszag iso3166=\"AT\">Ausztria</orszag>";
  d.lines = "<tetel tipus=\"termék\"><termeknev>Új termék</termeknev><mennyegys>csomag</mennyegys><menny>1</menny>"
            "<nettoegysegar>5</nettoegysegar><afakulcs>18%</afakulcs></tetel>";
  return d;
}

std::string file(const std::string& documents) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"" + std::string(Korvane::InvoiceXML::NAMESPACE) +
         "\" xmlns:e=\"" + Korvane::InvoiceXML::EXTENSION_NAMESPACE + "\">" + documents + "</szamlak>\n";
}

class InvoiceXMLImportTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  std::string path = KorvaneTest::TempEnvironment::work() + "/import.xml";
  std::string report;
  int saved = 0;

  // The base fixture has to be set up first, as companies() works on the database it prepares.
  void SetUp() override {
    KorvaneTest::InvoiceDatabaseTest::SetUp();
    companies();
  }

  // The write is checked with EXPECT because ASSERT returns without a value and cannot be used in
  // a function that returns int.
  int import(const std::string& content) {
    EXPECT_TRUE(KorvaneTest::writeFile(path, content));
    return importPath(path);
  }

  // Each call uses a new importer, so nothing one run remembers can help the next. The report and
  // the saved count of the previous call are overwritten.
  int importPath(const std::string& from) {
    Korvane::InvoiceXMLImport run(&app);
    const int code = run.run(from.c_str());
    report = str(run.getReport());
    saved = run.getSavedCount();
    return code;
  }

  // Row counts of every table an import may write.
  std::string counts() {
    // The result reads like "t_invoice=0 t_invoiceitem=0 ", so two states can be compared as
    // strings and a difference shows its table by name.
    std::string all;
    for (const char* table : {"t_invoice", "t_invoiceitem", "t_partner", "t_payment", "t_currency", "t_country", "t_vatrate",
                              "t_measure", "t_product", "t_service", "t_settlement"})
      all += std::string(table) + "=" + std::to_string(count(table)) + " ";
    return all;
  }
};

TEST_F(InvoiceXMLImportTest, GoodDocumentsAreSavedWithTheStatusOfTheFile) {
  EXPECT_EQ(0, import(file(xml(Document()))));
  EXPECT_EQ("", report);
  EXPECT_EQ(1, saved);
  // Sums are kept on the invoice itself: 200.0 net and 254.0 with 27% VAT for the default line.
  EXPECT_EQ("101|Saját Kft.|Vevő Bt.|2|1|2024-03-15|200.0|254.0", query("select t_invoicestatus_1||'|'||fromname||'|'||toname||'|'||"
                                                                    "t_payment_1||'|'||t_currency_1||'|'||created||'|'||"
                                                                    "sumnetto||'|'||sum from t_invoice;"));
  EXPECT_EQ("Csavar|2.0|db|27%|15|9", query("select productname||'|'||quantity||'|'||measurement||'|'||vatrate||'|'||"
                                          "t_vatrate_1||'|'||t_measurement_1 from t_invoiceitem;"));
}

TEST_F(InvoiceXMLImportTest, ARefusedDocumentLeavesNothingBehind) {
  // Everything of the first line is created before the second line fails.
  Document refused = allNew("Új Vevő Kft.\"");
  refused.lines += "<tetel><termeknev>Rejtély</termeknev><mennyegys>rekesz</mennyegys><menny>1</menny>"
                   "<nettoegysegar>5</nettoegysegar><afakulcs>7%</afakulcs></tetel>";
  const std::string before = counts();
  // One refused document is enough for the code 1, even though the other one is saved.
  EXPECT_EQ(1, import(file(xml(refused) + xml(Document()))));
  EXPECT_EQ(1, saved);
  // Position 0 means the report opens with this refusal. The quotation mark in the buyer's name
  // has to come back as it was written.
  EXPECT_EQ(0u, report.find("A(z) 1. számla nem került mentésre: [Új Vevő Kft.\" - 2024.03.15 - "));
  EXPECT_NE(std::string::npos, report.find("\n  XMLINVALID_ITEMTYPE: A megadott tételnévvel ( \"Rejtély\" ) a rendszer "
                                           "számára sem szolgáltatás, sem termék nem ismert!\n"));
  EXPECT_EQ(std::string::npos, report.find("2. számla"));
  // Only the second document and its line are new.
  EXPECT_EQ("Vevő Bt.", query("select toname from t_invoice;"));
  EXPECT_EQ(KorvaneTest::InvoiceDatabaseTest::count("t_partner"), 2);
  std::string expected = before;
  // Works on the text of counts() and needs both tables to have been empty, since replace throws
  // when find has no hit. The equals sign keeps "t_invoice=0" from matching inside
  // "t_invoiceitem=0". The remaining tables must have their old counts, which proves that the
  // partner, currency and other rows of the refused document are gone.
  expected.replace(expected.find("t_invoice=0"), 11, "t_invoice=1");
  expected.replace(expected.find("t_invoiceitem=0"), 15, "t_invoiceitem=1");
  EXPECT_EQ(expected, counts());
}

// What one document of a file creates, undoes or finds changed is what the
// next one resolves against: every row a later document points to exists
// once, as it stands after the earlier documents.
class ImportResolutionTest : public InvoiceXMLImportTest {
protected:
  Document fresh;
  Document refused;
  // The order is that of the select in rows(): payment, currency, country, buyer, measure, VAT
  // rate, product.
  const std::string resolved = "Barter/CHF/AT/Új Vevő Kft./csomag/18%/Új termék";

  void SetUp() override {
    InvoiceXMLImportTest::SetUp();
    fresh = allNew("Új Vevő Kft.");
    refused = fresh;
    // The second line finds what the first created, before the third is refused.
    refused.lines += fresh.lines + "<tetel><termeknev>Rejtély</termeknev><mennyegys>rekesz</mennyegys><menny>1</menny>"
                     "<nettoegysegar>5</nettoegysegar><afakulcs>7%</afakulcs></tetel>";
  }

  // Each saved line with the names of the rows it and its document point to.
  std::string rows() {
    // These are inner joins, so a line that points to a row which no longer exists drops out of
    // the result instead of showing a gap. A stale id therefore fails the comparison.
    return query("select group_concat(r, ';') from (select p.name||'/'||c.name||'/'||y.countrycode||'/'||b.name||'/'||"
                 "m.name||'/'||v.name||'/'||g.name r from t_invoice i join t_invoiceitem l on l.t_invoice_1=i.t_invoice_id "
                 "join t_payment p on p.t_payment_id=i.t_payment_1 join t_currency c on c.t_currency_id=i.t_currency_1 "
                 "join t_country y on y.t_country_id=i.t_country_2 join t_partner b on b.t_partner_id=i.t_partner_2 "
                 "join t_measure m on m.t_measure_id=l.t_measurement_1 join t_vatrate v on v.t_vatrate_id=l.t_vatrate_1 "
                 "join t_product g on g.t_product_id=l.t_product_1 order by i.t_invoice_id, l.t_invoiceitem_id);");
  }

  // How many rows of each new name there are.
  std::string namesakes() {
    // The order of the seven counts is the same as in rows(). A 2 would mean that a row was
    // created twice, a 0 that it is missing.
    return query("select (select count(*) from t_payment where name='Barter')||'|'||(select count(*) from t_currency "
                 "where name='CHF')||'|'||(select count(*) from t_country where countrycode='AT')||'|'||(select "
                 "count(*) from t_partner where name='Új Vevő Kft.')||'|'||(select count(*) from t_measure where "
                 "name='csomag')||'|'||(select count(*) from t_vatrate where name='18%')||'|'||(select count(*) from "
                 "t_product where name='Új termék');");
  }
};

// Both lines show the same names, and with one row per name they must point to the same rows.
TEST_F(ImportResolutionTest, ALaterDocumentFindsWhatAnEarlierOneCreated) {
  EXPECT_EQ(0, import(file(xml(fresh) + xml(fresh)))) << report;
  EXPECT_EQ(2, saved);
  EXPECT_EQ(resolved + ";" + resolved, rows());
  EXPECT_EQ("1|1|1|1|1|1|1", namesakes());
}

// The first document's rows are undone with it, so an id remembered from them would point nowhere
// or to a foreign row. The second document has to look again and create its own.
TEST_F(ImportResolutionTest, WhatARefusedDocumentCreatedIsCreatedAnewByTheNext) {
  EXPECT_EQ(1, import(file(xml(refused) + xml(fresh))));
  EXPECT_EQ(1, saved);
  EXPECT_EQ(resolved, rows());
  EXPECT_EQ("1|1|1|1|1|1|1", namesakes());
}

TEST_F(ImportResolutionTest, RowsTheDatabaseRenamedBetweenTwoDocumentsAreNotFoundByTheirOldNames) {
  // The condition counts invoices, so the renaming happens while the first document is being
  // stored and not again when the second makes the count 2. By then none of the old names is left
  // in the tables.
  sql("create trigger rename_after_import after insert on t_invoiceitem when (select count(*) from t_invoice)=1 "
      "begin "
      "update t_payment set name='Barter (régi)' where name='Barter'; update t_currency set name='CHX' where name='CHF'; "
      "update t_measure set name='csomag (régi)' where name='csomag'; update t_vatrate set name='18% (régi)' "
      "where name='18%'; update t_product set name='Régi termék' where name='Új termék'; "
      "update t_partner set name='Régi Vevő Kft.' where name='Új Vevő Kft.'; "
      "update t_country set countrycode='AX' where countrycode='AT'; end;");
  EXPECT_EQ(0, import(file(xml(fresh) + xml(fresh)))) << report;
  EXPECT_EQ(2, saved);
  // The first line follows its rows to their new names, while the second has rows made anew under
  // the old ones. A remembered name would have led the second document to the renamed rows.
  EXPECT_EQ("Barter (régi)/CHX/AX/Régi Vevő Kft./csomag (régi)/18% (régi)/Régi termék;" + resolved, rows());
  EXPECT_EQ("1|1|1|1|1|1|1", namesakes());
}

TEST_F(InvoiceXMLImportTest, ADocumentWhoseSaveFailsLeavesNothingBehind) {
  // The trigger watches updates, so the test depends on the save writing the product name to a
  // line row that already exists. Nothing is wrong with the data itself, which is why the refusal
  // comes from saving and not from the checks.
  sql("create trigger refuse_line before update on t_invoiceitem when new.productname='Hibás' "
      "begin select raise(abort, 'refused'); end;");
  Document failing;
  failing.payment = "<fizmod>Barter</fizmod>";
  // The first line can be stored and brings a new unit and VAT rate with it, so there is something
  // to undo when the second line fails.
  failing.lines = "<tetel tipus=\"termék\"><termeknev>Jó</termeknev><besorszam>7318</besorszam><mennyegys>csomag</mennyegys>"
                  "<menny>1</menny><nettoegysegar>5</nettoegysegar><afakulcs>18%</afakulcs></tetel>"
                  "<tetel tipus=\"termék\"><termeknev>Hibás</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
                  "<menny>1</menny><nettoegysegar>5</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
  const std::string before = counts();
  EXPECT_EQ(1, import(file(xml(failing))));
  EXPECT_EQ(0, saved);
  EXPECT_NE(std::string::npos, report.find("A(z) 1. számla nem került mentésre: [")) << report;
  EXPECT_NE(std::string::npos, report.find("\n  XMLSAVE_FAILED: Az importált számla nem menthető!\n")) << report;
  EXPECT_EQ(before, counts());
}

TEST_F(InvoiceXMLImportTest, APartnerIsStoredWhenTheFileAsksForIt) {
  Document document;
  document.attributes = " e:partnertment=\"1\"";
  document.buyerName = "Új Vevő Kft.";
  EXPECT_EQ(0, import(file(xml(document))));
  const std::string id = query("select t_partner_id from t_partner where name='Új Vevő Kft.';");
  // Stops the test here, because an empty id would make the last query invalid SQL.
  ASSERT_NE("", id);
  EXPECT_EQ(id, query("select t_partner_2 from t_invoice;"));
  EXPECT_EQ("Győr|9000|Kossuth|22222222-1-08", query("select city||'|'||zip||'|'||placename||'|'||taxnr from t_partner "
                                                     "where t_partner_id=" + id + ";"));
}

TEST_F(InvoiceXMLImportTest, BadFilesAreRefusedWithAClearMessage) {
  const std::string whole = file(xml(Document()));
  // Ends just before the line number, which each case adds together with the rest of the message.
  const std::string malformed = "Hiba a (" + path + ") számla-xml megnyitása során: a fájl nem jól formált XML (" + path + ":";
  Document nested;
  nested.lines += "<tetel><termeknev>külső</termeknev></tetel>";
  nested.buyerName = "Vevő Bt.</nev><e:megjegyzes>\n\n" + xml(Document()) + "</e:megjegyzes><nev>Vevő Bt.";
  struct Case {
    std::string content;
    std::string message;
  } cases[] = {
    {whole.substr(0, whole.size() / 2), malformed + "2: Premature end of data in tag kozternev line 2).\n"},
    {"<invoice><szamla/></invoice>", "A(z) (" + path + ") számla-xml egyetlen számlát sem tartalmaz.\n"},
    {file(""), "A(z) (" + path + ") számla-xml egyetlen számlát sem tartalmaz.\n"},
    {"", malformed + "1: Document is empty).\n"},
    {"\xff\xfe<szamla>", malformed + "1: Start tag expected, '<' not found).\n"},
    // A whole document inside a value of another: neither is saved.
    {file(xml(Document()) + xml(nested)),
     "Hiba a (" + path + ") számla-xml megnyitása során: a(z) \"szamla\" elem (4. sor) nem állhat ezen a helyen.\n"},
  };
  // Cutting the file in half happens to end inside kozternev. Changing the text in xml() or
  // Document can move the cut and with it the tag named in the first expected message. The second
  // case does have a szamla element, but in no namespace and under another root, and it counts as
  // no invoice.
  for (const Case& c : cases) {
    EXPECT_EQ(1, import(c.content)) << c.content;
    EXPECT_EQ(c.message, report) << c.content;
    EXPECT_EQ(0, count("t_invoice"));
  }
  EXPECT_EQ(1, importPath(path + ".missing"));
  EXPECT_EQ("Hiba a (" + path + ".missing) számla-xml megnyitása során: a fájl nem olvasható.\n", report);
}

TEST_F(InvoiceXMLImportTest, EveryRefusedDocumentIsNamedWithItsMessages) {
  // Each document has one thing wrong and otherwise keeps the defaults, so the code found in its
  // part of the report belongs to that change.
  struct Case {
    Document document;
    std::string code;
  } cases[5];
  cases[0].document.kind = "számla";
  cases[0].code = "XMLINVALID_IMPORTTYPE";
  cases[1].document.currency = "<penznem>XYZ</penznem>";
  cases[1].code = "XMLINVALID_CURRENCY_NO_RATE";
  cases[2].document.lines = "<tetel><termeknev>A</termeknev><mennyegys>db</mennyegys><menny>sok</menny>"
                            "<nettoegysegar>1</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
  cases[2].code = "XMLINVALID_NUMBER";
  // Adds a second kialldatum after the valid one from xml(), and this one cannot be read as a
  // date.
  cases[3].document.payment = "<fizmod>Átutalás</fizmod><kialldatum>2024.02.30x</kialldatum>";
  cases[3].code = "XMLINVALID_DATE";
  cases[4].document.buyerName = "";
  cases[4].code = "XMLTO_NAME";
  std::string documents;
  for (const Case& c : cases) documents += xml(c.document);
  EXPECT_EQ(1, import(file(documents + xml(Document()))));
  EXPECT_EQ(1, saved);
  for (int i = 0; i < 5; i++) {
    const size_t named = report.find("A(z) " + std::to_string(i + 1) + ". számla nem került mentésre: [");
    ASSERT_NE(std::string::npos, named) << report;
    // Cuts out the part from this document's heading to the next one. Document 6 is saved and has
    // no heading, so for the fifth the search gives npos, and the resulting huge length makes
    // substr run to the end of the report.
    const std::string own = report.substr(named, report.find("A(z) " + std::to_string(i + 2) + ". számla") - named);
    EXPECT_NE(std::string::npos, own.find("\n  " + cases[i].code + ": ")) << own;
  }
  EXPECT_EQ(1, count("t_invoice"));
}

// Each refusal names its own reason, and the decimal type warns of nothing.
TEST_F(InvoiceXMLImportTest, NumbersTheirFieldsCannotHoldAreRefusedForWhatTheyAre) {
  // The quantity of 20 digits does not fit into 64 bits, and the second price is the lowest 64-bit
  // integer. That price must be refused for its size and not for being negative. The rates lie
  // just below 0 and just above 100.
  struct Case {
    std::string quantity, price, rate;
    std::string code;
  } cases[] = {
    {"2", "100", "-.5", "XMLINVALID_VATVALUE_RANGE"},
    {"2", "100", "100.5", "XMLINVALID_VATVALUE_RANGE"},
    {"99999999999999999999", "100", "27", "XMLINVALID_NUMBER_TOO_LARGE"},
    {"2", "-9223372036854775808", "27", "XMLINVALID_NUMBER_TOO_LARGE"},
    {"2", "0.00005", "27", "XMLINVALID_NUMBER_PRECISION"},
  };
  std::string documents;
  for (const Case& c : cases) {
    Document d;
    d.lines = "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
              "<menny>" + c.quantity + "</menny><nettoegysegar>" + c.price + "</nettoegysegar><afakulcs>" + c.rate +
              "%</afakulcs></tetel>";
    documents += xml(d);
  }
  Document fine;
  // Has five decimals like the refused 0.00005, but they end in zeros, so no precision is lost.
  // The quantity is stored as 2.5.
  fine.lines = "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
               "<menny>2.50000</menny><nettoegysegar>100.10000</nettoegysegar><afakulcs>0</afakulcs></tetel>";
  // Capturing has to end with GetCapturedStderr before anything else is checked, or later error
  // output would be swallowed too.
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, import(file(documents + xml(fine))));
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, warnings.find("FXDecimal")) << warnings;
  EXPECT_EQ(1, saved) << report;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    const size_t named = report.find("A(z) " + std::to_string(i + 1) + ". számla nem került mentésre: [");
    ASSERT_NE(std::string::npos, named) << report;
    const std::string own = report.substr(named, report.find("A(z) " + std::to_string(i + 2) + ". számla") - named);
    EXPECT_NE(std::string::npos, own.find("\n  " + cases[i].code + ": ")) << own;
    EXPECT_EQ(std::string::npos, own.find("negatív")) << own;
  }
  EXPECT_EQ("2.5", query("select quantity from t_invoiceitem"));
}

TEST_F(InvoiceXMLImportTest, AFileOf100MegabytesIsReadWithoutTrouble) {
  std::string filler;
  // One chunk is 1022 bytes, so the loop passes 100 MB by less than one chunk and the reserved
  // size is never exceeded. The second document stands behind all of it and is saved just when the
  // file is read to its end.
  const std::string chunk = "<kitoltes>" + std::string(1000, 'x') + "</kitoltes>\n";
  filler.reserve(100u * 1024 * 1024 + chunk.size());
  while (filler.size() < 100u * 1024 * 1024) filler += chunk;
  EXPECT_EQ(0, import(file(xml(Document()) + filler + xml(Document()))));
  EXPECT_EQ(2, saved);
  EXPECT_EQ(2, count("t_invoice"));
}

// Counts the statements run on it and kills its process at the one asked for.
class KillingDatabase : public TobrelDatabaseSQLLite {
public:
  mutable int statements = 0;
  int killAt;

  KillingDatabase(Korvane::Tobrel* app, const std::string& path, int killAt)
      : TobrelDatabaseSQLLite(app, path.c_str()), killAt(killAt) {}

  int execute(DataBaseValueLoader* loader, const FX::FXString& sql, bool warn) const override {
    count();
    return TobrelDatabaseSQLLite::execute(loader, sql, warn);
  }
  int runStatement(DataBaseValueLoader* loader, Statement& statement, bool warn) override {
    count();
    return TobrelDatabaseSQLLite::runStatement(loader, statement, warn);
  }

private:
  void count() const {
    // Counting comes before the statement, so the one numbered killAt is never run. The first is
    // number 1, which makes 0 the value for a run without a kill. SIGKILL cannot be caught, so no
    // destructor or rollback gets a chance to tidy up.
    if (++statements == killAt) raise(SIGKILL);
  }
};

// A long import killed at fixed statements leaves the books as they were,
// and the same import run again saves every document once.
TEST_F(InvoiceXMLImportTest, AnImportKilledAnywhereLeavesTheBooksWholeAndCanRunAgain) {
  const int documents = 300;
  std::string content;
  // Each document has a product of its own and the same service as the others, so the run both
  // creates catalogue rows and finds existing ones.
  for (int d = 0; d < documents; d++) {
    Document document;
    document.lines = "<tetel tipus=\"termék\"><termeknev>Csavar " + std::to_string(d) + "</termeknev><besorszam>7318</besorszam>"
                     "<mennyegys>db</mennyegys><menny>2</menny><nettoegysegar>100</nettoegysegar><afakulcs>27%</afakulcs></tetel>"
                     "<tetel tipus=\"szolgáltatás\"><termeknev>Szerelés</termeknev><besorszam>43.21</besorszam>"
                     "<mennyegys>óra</mennyegys>"
                     "<menny>1</menny><nettoegysegar>5000</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
    content += xml(document);
  }
  ASSERT_TRUE(KorvaneTest::writeFile(path, file(content)));
  const std::string database = str(settings->databaseFile());
  // The bytes of the database file before any import, used to put the books back after the
  // counting run.
  const std::string before = KorvaneTest::readFile(database);

  // The statements of a whole run, counted on a copy of the books.
  auto importWith = [&](int killAt) {
    KillingDatabase* counting = new KillingDatabase(&app, database, killAt);
    settings->setDB(counting);
    db = counting;
    Korvane::InvoiceXMLImport import(&app);
    import.run(path.c_str());
    report = str(import.getReport());
    return counting->statements;
  };
  const int total = importWith(0);
  ASSERT_EQ(documents, count("t_invoice")) << report;
  // The connection is given up before the file is overwritten beneath it.
  settings->setDB(nullptr);
  ASSERT_TRUE(KorvaneTest::writeFile(database, before));
  // SQLite would take a journal left behind for an interrupted transaction and play it back into
  // the restored file.
  std::remove((database + "-journal").c_str());

  // The points are spread from the start to the last statement. As the kill comes before the
  // statement runs, even total must leave no invoice: nothing may become lasting until the final
  // statement is through.
  for (int killAt : {2, total / 4, total / 2, total - 2, total}) {
    SCOPED_TRACE("killed at statement " + std::to_string(killAt) + " of " + std::to_string(total));
    // Output still in the buffers would be copied into the child and could be written twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      importWith(killAt);
      // Reached when the kill did not happen. It leaves without running the test framework's
      // remaining code in the child, and the parent then sees a normal exit, which fails the
      // WIFSIGNALED check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Opened in the parent after the child is dead, so SQLite has to recover what the killed
    // process left. The pointer is released at the end of the round, before the next fork.
    std::unique_ptr<TobrelDatabaseSQLLite> after = KorvaneTest::openDatabase(database);
    EXPECT_EQ("ok", KorvaneTest::text(after->query("PRAGMA integrity_check", true)));
    EXPECT_EQ(0, after->queryInt("select count(*) from t_invoice", true, -1));
    EXPECT_EQ(0, after->queryInt("select count(*) from t_invoice i where not exists (select 1 from t_invoiceitem ii "
                                 "where ii.t_invoice_1=i.t_invoice_id)", true, -1));
    // With no invoice left, any stored line would be an orphan, so this also shows that
    // t_invoiceitem is empty.
    EXPECT_EQ(0, after->queryInt("select count(*) from t_invoiceitem ii where not exists (select 1 from t_invoice i "
                                 "where i.t_invoice_id=ii.t_invoice_1)", true, -1));
    EXPECT_EQ(0, after->queryInt("select count(*) from t_invoice where serialnumber > 0", true, -1));
    EXPECT_EQ(-1, after->getSeqValue("t_invoice"));
  }

  // Uses the file as the last killed run left it, without restoring it first.
  importWith(0);
  EXPECT_EQ(documents, count("t_invoice"));
  EXPECT_EQ(2 * documents, count("t_invoiceitem"));
  // count() is given whatever can follow "from", here a subquery and below an alias with a
  // condition. 300 different names for 300 documents show that no document was saved twice in
  // place of another.
  EXPECT_EQ(documents, count("(select distinct productname from t_invoiceitem where productname like 'Csavar %')"));
  EXPECT_EQ(0, count("t_invoice i where (select count(*) from t_invoiceitem ii where ii.t_invoice_1=i.t_invoice_id) <> 2"));
}

// Each statement of an import failed in turn: the file is refused with the
// database's error, never with a finding of what a failed look-up missed,
// nothing of it stays, and the same import run again saves it.
TEST_F(InvoiceXMLImportTest, AStatementFailingAnywhereRefusesTheDocumentAndARetrySavesIt) {
  // The stored invoice that the storno case refers to. Its number must equal the reference set
  // further down.
  document(5, Invoice::INVOICE, "reference='2024/000001', created='2024-03-01', deadline='2024-03-09', "
                                "compilance='2024-03-01', t_payment_1=2, toname='Vevő Bt.', t_partner_2=2, t_partner_1=1");
  for (int i = 1; i <= 2; i++)
    line(50 + i, 5, "productname='Tétel " + std::to_string(i) + "', quantity=" + std::to_string(i) +
                        ", itemprice=100, vatrate='27%', measurement='db'");
  // Every look-up row and the catalogue rows made anew.
  Document everything;
  everything.attributes = " e:mindentment=\"1\"";
  everything.payment = "<fizmod>Barter</fizmod>";
  everything.currency = "<penznem arfolyam=\"310.5\">CHF</penznem>";
  everything.buyerName = "Új Vevő Kft.";
  everything.buyerCountry = "<orszag iso3166=\"AT\">Ausztria</orszag>";
  everything.lines = "<tetel tipus=\"termék\"><termeknev>Új termék</termeknev><besorszam>7318</besorszam>"
                     "<mennyegys>csomag</mennyegys><menny>1</menny><nettoegysegar>5</nettoegysegar><afakulcs>18%</afakulcs>"
                     "</tetel><tetel tipus=\"szolgáltatás\"><termeknev>Szerelés</termeknev><besorszam>43.21</besorszam>"
                     "<mennyegys>óra</mennyegys><menny>1</menny><nettoegysegar>50</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
  // The base found by its number, its lines loaded and turned round.
  Document storno;
  storno.kind = "sztornó";
  storno.reference = "2024/000001";
  const struct {
    const char* what;
    Document document;
  } cases[] = {{"new rows of every kind", everything}, {"a storno of a stored invoice", storno}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(KorvaneTest::writeFile(path, file(xml(c.document))));
    std::vector<std::string> refusals;
    KorvaneTest::FaultSweep sweep(db, 40);
    // The middle function is one attempt: true means the import went through, false that it was
    // refused, in which case its report is kept for the checks after the sweep.
    const KorvaneTest::FaultSweep::Result result = sweep.run({[] {}, [&] {
                                                                if (importPath(path) == 0) return true;
                                                                refusals.push_back(report);
                                                                return false;
                                                              },
                                                              nullptr});
    // Guards against a sweep that passes because hardly any statement was made to fail.
    ASSERT_GT(result.fired, 10u) << (refusals.empty() ? "" : refusals[0]);
    EXPECT_EQ(1u, result.clean.at("t_invoice").size() - 1);
    for (const std::string& refusal : refusals) {
      // Findings of the checks have codes with these beginnings, such as XMLINVALID_ITEMTYPE. One
      // of them here would mean that a failed query was taken for a row that does not exist.
      EXPECT_EQ(std::string::npos, refusal.find("XMLINVALID")) << refusal;
      EXPECT_EQ(std::string::npos, refusal.find("XMLUNDEFINED")) << refusal;
    }
  }
}

}
