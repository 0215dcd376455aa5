/*
 * Checks how an imported invoice document is matched with the database: parseInvoice() reads an
 * XML text into an Invoice, and detectIds() then finds or creates the rows it refers to and
 * reports what it cannot resolve. A test fills a Source, whose parts xml() joins into one
 * document, and resolve() returns the message codes in order. Documents gather in the fixture and
 * database rows persist through a test, so later steps may depend on what earlier ones created.
 * The expected ids refer to rows that the fixture's SetUp() has put in place.
 */
#include "InvoiceTestSupport.h"

#include "Invoice.h"
#include "Invoice1Parser.h"
#include "InvoiceXML.h"
#include "ListOfMessage.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using KorvaneTest::str;

namespace {

// The parts of one imported document; the defaults make an outgoing invoice
// of the owning company that resolves without a message.
struct Source {
  std::string kind = "normál";
  // For a storno this is the number of the invoice to be reversed, not one of its own.
  std::string number;
  std::string currency = "<penznem>HUF</penznem>";
  std::string payment = "<fizmod>Átutalás</fizmod>";
  std::string dates = "<kialldatum>2024.03.15</kialldatum><fizhatarido>2024.03.23</fizhatarido>";
  std::string comment;
  std::string seller = "<nev>Saját Kft.</nev>";
  std::string buyer = "<nev>Vevő Bt.</nev><cim><telepules>Győr</telepules><irszam>9000</irszam>"
                      "<kozternev>Kossuth</kozternev></cim>";
  std::string lines = "<tetel tipus=\"termék\"><termeknev>Csavar</termeknev><mennyegys>db</mennyegys>"
                      "<menny>2</menny><nettoegysegar>100</nettoegysegar><afakulcs>27%</afakulcs></tetel>";
  // Inserted directly after the namespace declarations of the root tag, so a value must begin with
  // a space.
  std::string attributes;
};

// The parts are joined without escaping, so they must be well-formed XML themselves. The "e"
// prefix is declared on the root, which lets a test use extension attributes in any part.
std::string xml(const Source& s) {
  return "<szamla xmlns=\"" + std::string(Korvane::InvoiceXML::NAMESPACE) + "\" xmlns:e=\"" +
         Korvane::InvoiceXML::EXTENSION_NAMESPACE + "\"" + s.attributes + "><fejlec><elado>" + s.seller +
         "</elado><vevo>" + s.buyer + "</vevo><szamlainfo><sorszam>" + s.number + "</sorszam>" + s.dates + s.payment +
         "<szamlatipusa>" + s.kind + "</szamlatipusa>" + s.currency + "<e:megjegyzes>" + s.comment +
         "</e:megjegyzes></szamlainfo></fejlec><tetelek>" + s.lines + "</tetelek></szamla>";
}

// The attribute text needs its leading space. Passing "" leaves out the type, which makes the line
// an undecided one whose kind has to be found during resolution.
std::string tetel(const std::string& content, const std::string& attributes = " tipus=\"termék\"") {
  return "<tetel" + attributes + ">" + content + "</tetel>";
}

class InvoiceDetectIdsTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Korvane::Partner> partners;
  std::vector<std::string> texts;

  void SetUp() override {
    KorvaneTest::InvoiceDatabaseTest::SetUp();
    // Needs the database opened by the base SetUp(). The tests count on "Saját Kft." being partner
    // 1, the owner, and "Vevő Bt." being partner 2.
    companies();
  }

  void TearDown() override {
    // The parser only appends to the list, so the fixture frees the documents here. A document
    // therefore stays valid until the end of its test, even after others have been imported.
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
    KorvaneTest::InvoiceDatabaseTest::TearDown();
  }

  Invoice* imported(const Source& source) {
    EXPECT_TRUE(Korvane::parseInvoice(xml(source), &documents, &partners, &app));
    // The list grows with each import of a test, so the newest document is the last one. Null is
    // returned only while the list is still empty.
    return documents.no() > 0 ? documents[documents.no() - 1] : nullptr;
  }

  // The codes of the messages that the resolution raised; their texts go to `texts`.
  std::vector<std::string> resolve(Invoice* document) {
    Korvane::ListOfMessage messages;
    const int raised = document->detectIds(db, messages, "XML");
    // The returned count, the length of the list and the document's own problemCount must agree,
    // so each test that resolves through here checks all three.
    EXPECT_EQ(messages.no(), raised);
    EXPECT_EQ(raised, document->problemCount);
    std::vector<std::string> codes;
    // Cleared on each call, so texts[0] always belongs to the latest resolution.
    texts.clear();
    for (FX::FXint i = 0; i < messages.no(); i++) {
      codes.push_back(str(messages[i]->code));
      // Text and location are joined with "|" so that one comparison covers both.
      texts.push_back(str(messages[i]->text + "|" + messages[i]->location));
      // The messages are freed one by one after their code and text have been copied out.
      delete messages[i];
    }
    return codes;
  }

  std::vector<std::string> resolve(const Source& source) { return resolve(imported(source)); }

  // An issued invoice of three stored lines with quantities 1, 2 and 3.
  void issuedInvoice(int id, const std::string& number, int status = Invoice::INVOICE) {
    // The buyer's name and both partner ids match the default Source, so a storno built from the
    // defaults has the same parties as its base.
    document(id, status, "reference='" + number + "', created='2024-03-01', toname='Vevő Bt.', t_partner_2=2, t_partner_1=1");
    // Line ids follow from the invoice id, for example 51, 52 and 53 for invoice 5. Quantity and
    // name carry the position, so a test can tell the lines apart.
    for (int i = 1; i <= 3; i++)
      line(id * 10 + i, id, "productname='Tétel " + std::to_string(i) + "', quantity=" + std::to_string(i) +
                                ", itemprice=100, vatrate='27%', measurement='db'");
  }
};

using Codes = std::vector<std::string>;

TEST_F(InvoiceDetectIdsTest, ADocumentResolvesIntoANewDocument) {
  Invoice* document = imported(Source());
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ(-1, document->getId());
  EXPECT_TRUE(document->isNew);
  EXPECT_EQ(2, document->paymentId);
  EXPECT_EQ(1, document->currencyId);
  EXPECT_EQ(Invoice::ROUND_INT, document->roundType);
  EXPECT_EQ(1, document->seller->getId());
  EXPECT_EQ(2, document->buyer->getId());
  ASSERT_EQ(1, document->items.no());
  EXPECT_EQ(15, document->items[0]->vatId);
  EXPECT_EQ(9, document->items[0]->measurementId);
  // Two pieces at 100 with 27% VAT give 200 * 0.27 = 54.
  EXPECT_DEC("54", document->vatValue);
}

TEST_F(InvoiceDetectIdsTest, AStornoIsPreparedFromTheLinesOfItsBase) {
  issuedInvoice(5, "2024/000001");
  Source storno;
  // The file still holds the default "Csavar" line. The result must have the three lines of the
  // base instead, with quantities -1, -2 and -3.
  storno.kind = "sztornó";
  storno.number = "2024/000001";
  storno.comment = "Visszáru";
  Invoice* document = imported(storno);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ(Invoice::OPEN_STORNO, document->status);
  EXPECT_EQ(-1, document->getId());
  EXPECT_TRUE(document->isNew);
  EXPECT_EQ(5, document->baseInvoiceId);
  ASSERT_EQ(3, document->items.no());
  for (int i = 0; i < 3; i++) {
    EXPECT_DEC(std::to_string(-(i + 1)).c_str(), document->items[i]->quantity);
    EXPECT_EQ("Tétel " + std::to_string(i + 1), str(document->items[i]->name));
  }
  // The comment of the storno must hold both the number of its base and the text given in the
  // file.
  EXPECT_NE(std::string::npos, str(document->comment).find("2024/000001"));
  EXPECT_NE(std::string::npos, str(document->comment).find("Visszáru"));
}

TEST_F(InvoiceDetectIdsTest, AStornoNeedsABaseWithoutStornoOrCorrection) {
  issuedInvoice(5, "2024/000001");
  issuedInvoice(6, "2024/000002");
  // Invoice 6 already has a storno and invoice 8 a correction, each linked through t_invoice_1.
  // Number 10 is itself a correction and has neither.
  document(7, Invoice::STORNO, "t_invoice_1=6");
  issuedInvoice(8, "2024/000003");
  document(9, Invoice::CORRECTION, "t_invoice_1=8");
  issuedInvoice(10, "2024/000004", Invoice::CORRECTION);
  struct Case {
    std::string number;
    Codes codes;
    int base;
  } cases[] = {
    {"2024/999999", {"XMLINVALID_BASE_REFERENCE"}, -1},
    {"2024/000002", {"XMLINVALID_BR_HAS_STORNO"}, 6},
    {"2024/000003", {"XMLINVALID_BR_HAS_CORRECTION"}, 8},
    // A number that only an issued correction carries is that correction's storno.
    {"2024/000004", {}, 10},
  };
  for (const Case& c : cases) {
    Source storno;
    storno.kind = "sztornó";
    storno.number = c.number;
    Invoice* document = imported(storno);
    EXPECT_EQ(c.codes, resolve(document)) << c.number;
    // A base that was found is kept on the document even when it is refused, as with 6 and 8. Only
    // an unknown number leaves -1.
    EXPECT_EQ(c.base, document->baseInvoiceId) << c.number;
    if (c.base < 0) {
      EXPECT_EQ("A megadott sorszám (\"2024/999999\") nem található!|Importált számla\nfejlec/szamlainfo/sorszam\n", texts[0]);
    }
  }
}

TEST_F(InvoiceDetectIdsTest, AnAdvanceInvoiceHoldsOneLine) {
  Source advance;
  advance.kind = "előleg";
  // The message must name the number of lines found, here 2. The same kind of document with a
  // single line passes.
  advance.lines = tetel("<nettoegysegar>1000</nettoegysegar>") + tetel("<nettoegysegar>2000</nettoegysegar>");
  EXPECT_EQ(Codes{"XMLINVALID_ADVANCE_ITEMS_COUNT"}, resolve(advance));
  EXPECT_EQ("Az előlegszámla tétellistájában csak egyetlen tétel lehet! (2 helyett)|Importált számla\ntetelek\n", texts[0]);
  advance.lines = tetel("<nettoegysegar>1000</nettoegysegar>");
  EXPECT_EQ(Codes{}, resolve(advance));
}

TEST_F(InvoiceDetectIdsTest, AnUnknownCurrencyNeedsItsRate) {
  const int currencies = count("t_currency");
  Source source;
  source.currency = "<penznem>CHF</penznem>";
  EXPECT_EQ(Codes{"XMLINVALID_CURRENCY_NO_RATE"}, resolve(source));
  // A refused currency must leave no row behind; the count is compared with the one taken before
  // the import.
  EXPECT_EQ(currencies, count("t_currency"));

  // The rate is written with a decimal comma and must be stored as 310.5, both in the new row and
  // in the document's own rate table.
  source.currency = "<penznem arfolyam=\"310,5\">CHF</penznem>";
  Invoice* document = imported(source);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ("310.5", query("select rate from t_currency where name='CHF';"));
  EXPECT_EQ(query("select t_currency_id from t_currency where name='CHF';"), std::to_string(document->currencyId));
  EXPECT_DEC("310.5", document->currencyRates.find("CHF"));
  // The new currency is rounded to two decimals, while the HUF document of the first test is
  // rounded to whole numbers.
  EXPECT_EQ(Invoice::ROUND_TWO_DECIMALS, document->roundType);

  // A lower-case code must find the existing EUR row, so it needs no rate. The count stays one
  // above the start, which is the CHF row.
  source.currency = "<penznem>eur</penznem>";
  EXPECT_EQ(Codes{}, resolve(source));
  EXPECT_EQ(currencies + 1, count("t_currency"));
}

TEST_F(InvoiceDetectIdsTest, AnUnknownPaymentModeIsCreatedWithTheDelayOfItsDates) {
  struct Case {
    std::string payment;
    std::string deadline;
    std::string delay;  // of the created row; empty when none is created
  } cases[] = {
    {"Utánvét", "2013.01.09", "8"},
    {"Utalvány", "2012.12.20", "0"},
    {"készpénz", "2013.01.09", ""},
  };
  for (const Case& c : cases) {
    const int modes = count("t_payment");
    Source source;
    source.payment = "<fizmod>" + c.payment + "</fizmod>";
    source.dates = "<kialldatum>2013.01.01</kialldatum><fizhatarido>" + c.deadline + "</fizhatarido>";
    EXPECT_EQ(Codes{}, resolve(source)) << c.payment;
    EXPECT_EQ(c.delay.empty() ? modes : modes + 1, count("t_payment")) << c.payment;
    if (!c.delay.empty()) {
      EXPECT_EQ(c.delay, query("select delay from t_payment where name='" + c.payment + "';"));
    }
  }
}

TEST_F(InvoiceDetectIdsTest, TheBuyersCountryIsFoundOrCreatedByCodeAndName) {
  struct Case {
    std::string country;
    Codes codes;
    std::string code;
    std::string name;
  } cases[] = {
    {"<orszag iso3166=\"XX\"></orszag>", {"XMLUNDEFINED_TO_COUNTRYCODE"}, "XX", ""},
    {"<orszag iso3166=\"AT\">Ausztria</orszag>", {}, "AT", "Ausztria"},
    {"<orszag iso3166=\"HU\"></orszag>", {}, "HU", "Magyarország"},
    {"<orszag>Atlantisz</orszag>", {"XMLUNDEFINED_TO_COUNTRY"}, "", "Atlantisz"},
    {"<orszag>magyarország</orszag>", {}, "HU", "magyarország"},
    {"", {}, "HU", "Magyarország"},
  };
  for (const Case& c : cases) {
    Source source;
    source.buyer = "<nev>Vevő Bt.</nev><cim>" + c.country + "</cim>";
    Invoice* document = imported(source);
    EXPECT_EQ(c.codes, resolve(document)) << c.country;
    EXPECT_EQ(c.code, str(document->buyer->countrycode)) << c.country;
    EXPECT_EQ(c.name, str(document->buyer->countryname)) << c.country;
  }
  EXPECT_EQ("1", query("select active from t_country where countrycode='AT' and name='Ausztria';"));

  // A known code under another name gives that row the name of the file.
  Source renamed;
  // This relies on the "AT" row created by the loop above. It must also come last, because it
  // renames row 1, whose name "Magyarország" the cases before it expect.
  renamed.seller = "<nev>Saját Kft.</nev><cim><orszag iso3166=\"AT\">Ausztria</orszag></cim>";
  renamed.buyer = "<nev>Vevő Bt.</nev><cim><orszag iso3166=\"HU\">Hungary</orszag></cim>";
  EXPECT_EQ(Codes{}, resolve(renamed));
  EXPECT_EQ("Hungary", query("select name from t_country where t_country_id=1;"));
}

// The delivered countries: a code alone finds its Hungarian name, and the
// row tells whether a service to that buyer stays inside the Union.
TEST_F(InvoiceDetectIdsTest, ABuyerGivenOnlyByItsCountryCodeTakesTheDeliveredCountry) {
  struct Case {
    const char* code;
    const char* name;
    int serviceCode;
  } cases[] = {{"DE", "Németország", 0}, {"GR", "Görögország", 0}, {"US", "Egyesült Államok", 3}};
  for (const Case& c : cases) {
    Source source;
    source.buyer = "<nev>Vevő Bt.</nev><cim><orszag iso3166=\"" + std::string(c.code) + "\"></orszag></cim>";
    Invoice* document = imported(source);
    EXPECT_EQ(Codes{}, resolve(document)) << c.code;
    EXPECT_EQ(c.name, str(document->buyer->countryname)) << c.code;
    // The document's exemption, the tax number and the line's kind are set by hand after the
    // resolution, so the three cases differ only in the buyer's country.
    document->novat = 0;
    document->buyer->taxnr = "123456789";
    InvoiceItem* service = document->items[0];
    service->itemType = InvoiceItem::ITEM_SERVICE;
    service->catalogueId = 1;
    // Germany and Greece must give 0 and the United States 3, so the outcome follows the country
    // row that the code alone has found.
    EXPECT_EQ(c.serviceCode, document->setItemNovat(service, db)) << c.code;
  }
}

TEST_F(InvoiceDetectIdsTest, ACountryRowTheDatabaseRefusesIsADatabaseError) {
  const struct {
    const char* trigger;
    const char* country;
  } cases[] = {
    {"before insert on t_country", "<orszag iso3166=\"XA\">Atlantisz</orszag>"},
    {"before update on t_country", "<orszag iso3166=\"HU\">Hungary</orszag>"},
  };
  for (const auto& c : cases) {
    // The trigger aborts one kind of write while reading still works. The unknown code "XA" leads
    // to an insert, and the known code "HU" under another name leads to an update.
    sql(std::string("create trigger refuse ") + c.trigger + " begin select raise(abort, 'refused'); end;");
    Source source;
    source.buyer = "<nev>Vevő Bt.</nev><cim>" + std::string(c.country) + "</cim>";
    EXPECT_EQ(Codes{"XMLDATABASE_ERROR"}, resolve(source)) << c.trigger;
    // Both rounds use the same trigger name, so it has to be dropped before the next one creates
    // it again.
    sql("drop trigger refuse;");
  }
  EXPECT_EQ(0, count("t_country where countrycode='XA'"));
  EXPECT_EQ("Magyarország", query("select name from t_country where t_country_id=1;"));
}

// A table that cannot be read makes its look-ups fail: the document is
// refused for the database alone, never for a row its look-up did not find.
TEST_F(InvoiceDetectIdsTest, ALookUpThatFailsIsADatabaseErrorAndNoFinding) {
  issuedInvoice(5, "2024/000001");
  Source storno;
  storno.kind = "sztornó";
  storno.number = "2024/000001";
  const struct {
    const char* hidden;
    Source source;
    bool inCheck;
  } cases[] = {
    {"t_invoice", storno, false},   // the base, else "not found"
    {"t_partner", Source(), false}, // the buyer, else a new partner
    {"t_measure", Source(), false}, // the unit, else a new one
    {"t_partner", Source(), true},  // the partners' checks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hidden) + (c.inCheck ? " in the check" : ""));
    Invoice* document = imported(c.source);
    if (c.inCheck) {
      // For the check, the document is first resolved with the tables intact, so the single
      // message counted below can only come from checkInvoice().
      ASSERT_EQ(Codes{}, resolve(document));
    }
    sql("alter table " + std::string(c.hidden) + " rename to hidden;");
    ::testing::internal::CaptureStderr();
    Korvane::ListOfMessage messages;
    const int raised = c.inCheck ? document->checkInvoice(db, messages, "XML", document->status)
                                 : document->detectIds(db, messages, "XML");
    ::testing::internal::GetCapturedStderr();
    // The table is restored before the assertions, since a failing ASSERT would leave the test at
    // once.
    sql("alter table hidden rename to " + std::string(c.hidden) + ";");
    // Exactly one message is expected: a "not found" finding beside the database error would mean
    // that the failed look-up was taken for an empty answer.
    EXPECT_EQ(1, raised);
    EXPECT_EQ(1, document->problemCount);
    ASSERT_EQ(1, messages.no());
    EXPECT_EQ("XMLDATABASE_ERROR", str(messages[0]->code));
    EXPECT_EQ(Korvane::Message::LEVEL_ERROR, messages[0]->level);
    delete messages[0];
  }
}

TEST_F(InvoiceDetectIdsTest, VatKeysAndUnitsAreFoundOrCreated) {
  Source source;
  // The four lines cover a known unit and rate, the same unit in other case with the rate written
  // without a percent sign, a new unit with a new rate, and a missing unit. Only the last is a
  // problem, and the rows for the third are created all the same.
  source.lines = tetel("<termeknev>A</termeknev><mennyegys>db</mennyegys><afakulcs>27%</afakulcs>") +
                 tetel("<termeknev>B</termeknev><mennyegys>DB</mennyegys><afakulcs e:felirat=\"27\">27</afakulcs>") +
                 tetel("<termeknev>C</termeknev><mennyegys>csomag</mennyegys><afakulcs>12%</afakulcs>") +
                 tetel("<termeknev>D</termeknev><afakulcs>27%</afakulcs>");
  const int rates = count("t_vatrate");
  Invoice* document = imported(source);
  EXPECT_EQ(Codes{"XMLINVALID_MEASURE"}, resolve(document));
  EXPECT_EQ("A megadott Mennyiségi egység ( \"\" ) a rendszer számára értelmezhetetlen (nem lehet üres)!\n|"
            "Importált számla\ntetelek/tetel/mennyegys\n",
            texts[0]);
  ASSERT_EQ(4, document->items.no());
  EXPECT_EQ(15, document->items[0]->vatId);
  EXPECT_EQ(15, document->items[1]->vatId);
  EXPECT_DEC("0.27", document->items[0]->vatRate);
  EXPECT_EQ(rates + 1, count("t_vatrate"));
  // The row stores the percentage, 12.0, whereas the document works with the fraction, 0.12.
  EXPECT_EQ("12.0", query("select value from t_vatrate where name='12%';"));
  EXPECT_DEC("0.12", document->vatRates.find("12%"));
  EXPECT_EQ(9, document->items[1]->measurementId);
  // The unit was first met on a line typed as a product, and its new row is marked for products
  // only.
  EXPECT_EQ("1|0|0", query("select isproduct||'|'||isservice||'|'||issuite from t_measure where name='csomag';"));
  EXPECT_EQ(std::to_string(document->items[2]->measurementId), query("select t_measure_id from t_measure where name='csomag';"));
}

TEST_F(InvoiceDetectIdsTest, CatalogueRowsAreCreatedOnlyWhenTheFileAsksForThem) {
  sql("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price) values (40, 1, 'Csavar', '', 9, 15, 100);");
  // The four lines are a product already stored as row 40, a new product, a typed service with the
  // afa46_2 mark, and a line without a type whose kind must come from its unit "km".
  const std::string lines = tetel("<termeknev>Csavar</termeknev><mennyegys>db</mennyegys><nettoegysegar>100</nettoegysegar>"
                                 "<afakulcs>27%</afakulcs>") +
                            tetel("<termeknev>Anyacsavar</termeknev><besorszam>7318</besorszam><mennyegys>db</mennyegys>"
                                 "<nettoegysegar>12.5</nettoegysegar><afakulcs>27%</afakulcs>") +
                            tetel("<termeknev>Szerelés</termeknev><mennyegys>óra</mennyegys><nettoegysegar>8000</nettoegysegar>"
                                 "<afakulcs>27%</afakulcs>",
                                 " tipus=\"szolgáltatás\" afa46_2=\"1\"") +
                            tetel("<termeknev>Kiszállás</termeknev><mennyegys>km</mennyegys><nettoegysegar>300</nettoegysegar>"
                                 "<afakulcs>27%</afakulcs>",
                                 "");
  Source source;
  source.lines = lines;
  Invoice* plain = imported(source);
  EXPECT_EQ(Codes{}, resolve(plain));
  EXPECT_EQ(40, plain->items[0]->catalogueId);
  // Without the request a line that matches no catalogue row keeps id 0, and the counts below show
  // that nothing was stored. Its kind is decided nevertheless.
  EXPECT_EQ(0, plain->items[1]->catalogueId);
  EXPECT_DEC("12.5", plain->items[1]->origPrice);
  EXPECT_EQ("HUF", str(plain->items[1]->origCurrency));
  EXPECT_EQ(InvoiceItem::ITEM_SERVICE, plain->items[3]->itemType);
  EXPECT_EQ(1, count("t_product"));
  EXPECT_EQ(0, count("t_service"));

  // The same lines again, now with the attribute that asks for catalogue rows. The stored product
  // must be reused, so products grow from 1 to 2 and services from 0 to 2.
  source.attributes = " e:teteltment=\"1\"";
  Invoice* requested = imported(source);
  EXPECT_EQ(Codes{}, resolve(requested));
  EXPECT_EQ(40, requested->items[0]->catalogueId);
  EXPECT_EQ("Anyacsavar|12.5|7318|9|15|1|0|1",
            query("select name||'|'||price||'|'||vtsz||'|'||t_measure_1||'|'||t_vatrate_1||'|'||active||'|'||minstock||'|'||"
                  "t_currency_1 from t_product where t_product_id=" + std::to_string(requested->items[1]->catalogueId) + ";"));
  EXPECT_EQ("Szerelés|8000.0|3|15|1|1", query("select name||'|'||price||'|'||t_measure_1||'|'||t_vatrate_1||'|'||active||'|'||"
                                           "vat46 from t_service where t_service_id=" +
                                           std::to_string(requested->items[2]->catalogueId) + ";"));
  // Decided from its unit, the undecided line is a service without the mark.
  EXPECT_EQ("Kiszállás|0", query("select name||'|'||vat46 from t_service where t_service_id=" +
                                 std::to_string(requested->items[3]->catalogueId) + ";"));
  EXPECT_EQ(2, count("t_product"));
  EXPECT_EQ(2, count("t_service"));
}

TEST_F(InvoiceDetectIdsTest, AnUndecidedLineOfNoKnownKindIsAnErrorOnlyWhenItIsToBeStored) {
  Source source;
  // Neither a type nor the unit tells what this line is. That is accepted as long as nothing is to
  // be stored, but a catalogue row needs to know whether it is a product or a service.
  source.lines = tetel("<termeknev>Rejtély</termeknev><mennyegys>csomag</mennyegys><afakulcs>27%</afakulcs>", "");
  EXPECT_EQ(Codes{}, resolve(source));
  source.attributes = " mindentment=\"1\"";
  Invoice* document = imported(source);
  EXPECT_EQ(Codes{"XMLINVALID_ITEMTYPE"}, resolve(document));
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, document->items[0]->itemType);
}

TEST_F(InvoiceDetectIdsTest, ExemptKeysGetTheirRateRowButNoCatalogueRowOfTheirOwn) {
  Source source;
  source.attributes = " e:teteltment=\"1\"";
  // The exempt key has no base rate here. Its own rate row is created with 0.0, but the line gets
  // no product row although rows were requested.
  source.lines = tetel("<termeknev>Export</termeknev><mennyegys>db</mennyegys><nettoegysegar>10</nettoegysegar>"
                      "<afakulcs felirat=\"KBMÉ\">0</afakulcs>");
  Invoice* document = imported(source);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ("0.0", query("select value from t_vatrate where name='KBMÉ';"));
  EXPECT_EQ(0, count("t_product"));
  EXPECT_EQ(InvoiceItem::NOVAT_KBME, document->items[0]->novat);

  // With "alap" the line names the rate behind the exemption, so the product can be stored with
  // rate row 15. The exempt key's row from the first import is reused and not added again.
  source.lines = tetel("<termeknev>Export</termeknev><mennyegys>db</mennyegys><nettoegysegar>10</nettoegysegar>"
                      "<afakulcs felirat=\"KBMÉ\" alap=\"27%\">0</afakulcs>");
  document = imported(source);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ("15", query("select t_vatrate_1 from t_product where name='Export';"));
  EXPECT_EQ(1, count("t_vatrate where name='KBMÉ'"));
}

TEST_F(InvoiceDetectIdsTest, TheExemptionClassFollowsTheTaxNumbersAndTheSeller) {
  Source source;
  source.seller = "<nev>Saját Kft.</nev><kozadoszam>HU12345676</kozadoszam>";
  source.buyer = "<nev>Kunde GmbH</nev><kozadoszam>DE123456789</kozadoszam><cim><orszag iso3166=\"DE\">Németország</orszag></cim>";
  // The same three lines are resolved twice. With a Hungarian seller and a German buyer the
  // document is intra-community, yet each line's own class follows its VAT key: normal, KBMÉ and
  // THK.
  source.lines = tetel("<termeknev>A</termeknev><mennyegys>db</mennyegys><afakulcs>27%</afakulcs>") +
                 tetel("<termeknev>B</termeknev><mennyegys>db</mennyegys><afakulcs felirat=\"KBMÉ\">0</afakulcs>") +
                 tetel("<termeknev>C</termeknev><mennyegys>db</mennyegys><afakulcs felirat=\"THK\">0</afakulcs>");
  Invoice* document = imported(source);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ(Invoice::NOVAT_INTRA_COMMUNITY, document->novat);
  EXPECT_EQ(InvoiceItem::NOVAT_NORMAL, document->items[0]->novat);
  EXPECT_EQ(InvoiceItem::NOVAT_KBME, document->items[1]->novat);
  EXPECT_EQ(InvoiceItem::NOVAT_THK, document->items[2]->novat);

  // Once the stored seller is exempt, that takes precedence over the intra-community class, and
  // the ordinary 27% line changes to the subjective exemption as well.
  sql("update t_partner set novat=1 where t_partner_id=1;");
  document = imported(source);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ(Invoice::NOVAT_SUBJECTIVE, document->novat);
  EXPECT_EQ(InvoiceItem::NOVAT_AM, document->items[0]->novat);
}

TEST_F(InvoiceDetectIdsTest, APartnerNamedLikeTheOwnerTakesTheOwnersId) {
  Source incoming;
  incoming.kind = "bejövő";
  incoming.seller = "<nev>Ismeretlen Szállító</nev>";
  incoming.buyer = "<nev>Saját Kft.</nev>";
  Invoice* document = imported(incoming);
  EXPECT_EQ(Codes{}, resolve(document));
  EXPECT_EQ(1, document->buyer->getId());
  // The supplier matches no stored partner. It keeps -1, and this alone raises no message.
  EXPECT_EQ(-1, document->seller->getId());
}

TEST_F(InvoiceDetectIdsTest, ValuesThatCouldNotBeReadStopTheResolution) {
  const int modes = count("t_payment");
  Source source;
  // This payment mode is unknown and would normally be created, so the unchanged row count at the
  // end shows that the resolution stopped before it reached the look-ups.
  source.payment = "<fizmod>Új mód</fizmod>";
  source.dates = "<kialldatum>2024.13.01</kialldatum>";
  source.lines = tetel("<termeknev>A</termeknev><mennyegys>db</mennyegys><menny>két</menny><afakulcs>sok</afakulcs>");
  // The three unreadable values, a date with month 13, a quantity in words and a VAT key in words,
  // are all reported together in document order, not just the first.
  EXPECT_EQ((Codes{"XMLINVALID_DATE", "XMLINVALID_NUMBER", "XMLINVALID_VATVALUE"}), resolve(source));
  EXPECT_EQ("A megadott érték ( \"két\" ) a rendszer számára értelmezhetetlen szám!\n|Importált számla\ntetelek/tetel/menny\n",
            texts[1]);
  EXPECT_EQ(modes, count("t_payment"));
}

}
