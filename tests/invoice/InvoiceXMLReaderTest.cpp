/*
 * Parses invoice XML given as strings and checks the documents, lines and partners that come out,
 * the values noted as unreadable and the messages with which a file is refused. The helpers
 * szamla, documentData and lines wrap a fragment into a whole document, and the fixture's read and
 * readOne pass it to parseInvoice, which fills the fixture's two lists. The documents belong to
 * the test: TearDown deletes those still listed, so a test that deletes one itself has to clear
 * the list before going on. Where the parser's own state or events matter, a test drives
 * Invoice1Parser directly.
 */
#include "InvoiceXMLTestSupport.h"

#include "Invoice1Parser.h"
#include "InvoiceXML.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Partner;
using KorvaneTest::str;

namespace {

const std::string NS = Korvane::InvoiceXML::NAMESPACE;
const std::string EXT = Korvane::InvoiceXML::EXTENSION_NAMESPACE;

// One "szamla" with the given attributes and content, in the 2005 namespace.
std::string szamla(const std::string& body, const std::string& attributes = "") {
  // Unprefixed elements fall into the basic namespace, those with "e:" into the extension. The
  // attributes are pasted straight after a closing quote, so a caller's text has to begin with a
  // space.
  return "<szamla xmlns=\"" + NS + "\" xmlns:e=\"" + EXT + "\"" + attributes + ">" + body + "</szamla>";
}

// Gives values the place fejlec/szamlainfo/..., the same path by which unread values are later
// reported.
std::string documentData(const std::string& body) { return "<fejlec><szamlainfo>" + body + "</szamlainfo></fejlec>"; }

std::string lines(const std::string& body) { return "<tetelek>" + body + "</tetelek>"; }

class InvoiceXMLReaderTest : public KorvaneTest::InvoiceDatabaseTest {
protected:
  // Both lists are handed to every parse as they are. A test that parses in a loop therefore
  // clears the documents itself, or readOne would count more than one.
  FX::FXObjectListOf<Invoice> documents;
  FX::FXObjectListOf<Partner> partners;

  void TearDown() override {
    // The list holds plain pointers. One that a test has deleted but left in the list would be
    // deleted a second time here.
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
    KorvaneTest::InvoiceDatabaseTest::TearDown();
  }

  // The documents of the text, which must be well-formed.
  FX::FXObjectListOf<Invoice>& read(const std::string& xml) {
    // A non-fatal check, because gtest's ASSERT macros work only in functions returning void.
    // After a failure the test goes on, with the XML printed.
    EXPECT_TRUE(Korvane::parseInvoice(xml, &documents, &partners, &app)) << xml;
    return documents;
  }

  // The one document of the text.
  Invoice* readOne(const std::string& xml) {
    read(xml);
    EXPECT_EQ(1, documents.no());
    // Null when nothing was read, which is why the callers assert the pointer before using it.
    return documents.no() > 0 ? documents[documents.no() - 1] : nullptr;
  }
};

TEST_F(InvoiceXMLReaderTest, AWrittenDocumentReadsBackIntoTheSameDocument) {
  Invoice original(7);
  KorvaneTest::fillDocument(original);
  // A mark of 1 comes back as 1, whereas a written "0" is read as -1 for novat, so 1 is a value
  // that survives the round trip.
  for (Partner* partner : {original.seller, original.buyer}) partner->novat = partner->entrepreneur = 1;
  const std::string written = str(original.getXML());

  Invoice* read = readOne(written);
  ASSERT_NE(nullptr, read);
  EXPECT_EQ(Invoice::OPEN_INVOICE, read->status);
  EXPECT_EQ("SZ-2024/000007", str(read->reference));
  EXPECT_EQ("Vevő & Fia <Bt.>", str(read->buyer->name));
  EXPECT_EQ("Saját Kft. Posta", str(read->seller->lname));
  EXPECT_EQ("1400", str(read->seller->lzip));
  ASSERT_EQ(3, read->items.no());
  EXPECT_DEC("2.5", read->items[0]->quantity);
  EXPECT_DEC("1200.5", read->items[0]->itemPrice);
  EXPECT_DEC("27", read->items[0]->vatRate);
  EXPECT_EQ("Vasáru", str(read->items[0]->groupName));
  EXPECT_EQ("helyszínen", str(read->items[1]->itemComment));

  // Written again, the read document gives the same text.
  for (FX::FXint i = 0; i < read->items.no(); i++) read->items[i]->setId(original.items[i]->getId());
  // Parsed lines have id 0 and their sums are not taken from the file. The ids are copied over
  // above and the sums worked out here before the two texts are compared.
  read->calculate();
  EXPECT_EQ(written, str(read->getXML()));
}

TEST_F(InvoiceXMLReaderTest, SeveralDocumentsComeInFileOrderWithTheDefaultsOfTheWrapper) {
  // "%s" and "%t" are plain markers for the lambda below, not printf formats.
  const std::string buyer = "<fejlec><vevo><nev>Vevő</nev></vevo><elado><nev>Eladó</nev></elado><szamlainfo>"
                            "<sorszam>%s</sorszam><szamlatipusa>%t</szamlatipusa></szamlainfo></fejlec>";
  auto document = [&](const std::string& number, const std::string& kind, const std::string& attributes) {
    std::string body = buyer;
    // Each marker is two characters long and stands in the text once. Were one missing, find would
    // give npos and replace would throw out_of_range.
    body.replace(body.find("%s"), 2, number);
    body.replace(body.find("%t"), 2, kind);
    return "<szamla" + attributes + ">" + body + "</szamla>";
  };
  // The wrapper's two marks are defaults. A takes both over, B turns both off for itself, and C
  // sets "teteltment" on top. C's buyer in the partner list shows that B's zeros do not carry over
  // to the next document.
  read("<e:szamlak xmlns=\"" + NS + "\" xmlns:e=\"" + EXT + "\" e:partnertment=\"1\" mindentment=\"1\">" +
       document("A", "normál", "") + document("B", "bejövő", " mindentment=\"0\" e:partnertment=\"0\"") +
       document("C", "normál", " teteltment=\"1\"") + "</e:szamlak>");
  ASSERT_EQ(3, documents.no());
  EXPECT_EQ("A", str(documents[0]->reference));
  EXPECT_EQ("B", str(documents[1]->reference));
  EXPECT_EQ("C", str(documents[2]->reference));
  EXPECT_TRUE(documents[0]->saveAll);
  EXPECT_FALSE(documents[1]->saveAll);
  EXPECT_FALSE(documents[1]->savePartners);
  EXPECT_TRUE(documents[2]->saveLines);
  EXPECT_FALSE(documents[0]->saveLines);
  // The partner that is not the owner joins the list: the buyer of an
  // outgoing invoice; the incoming one asked for nothing.
  ASSERT_EQ(2, partners.no());
  // Addresses are compared: the list holds the very partner objects of the documents, not copies,
  // in the order of the documents.
  EXPECT_EQ(documents[0]->buyer, partners[0]);
  EXPECT_EQ(documents[2]->buyer, partners[1]);
}

TEST_F(InvoiceXMLReaderTest, AnIncomingInvoiceHandsOverItsSeller) {
  // The seller's block is closed before the kind is read, so which partner to hand over can be
  // settled only later, once "bejövő" is known. Here the mark stands on the document itself,
  // without a wrapper.
  Invoice* read = readOne(szamla("<fejlec><elado><nev>Szállító Zrt.</nev></elado><szamlainfo><szamlatipusa>bejövő"
                                 "</szamlatipusa></szamlainfo></fejlec>",
                                 " e:partnertment=\"1\""));
  ASSERT_NE(nullptr, read);
  ASSERT_EQ(1, partners.no());
  EXPECT_EQ(read->seller, partners[0]);
  EXPECT_EQ("Szállító Zrt.", str(partners[0]->name));
}

TEST_F(InvoiceXMLReaderTest, TheKindWordGivesTheStatus) {
  // The first row has no kind element at all and must come out like "normál". A missing word thus
  // gives the default, which is not the same as an unknown word.
  struct Case {
    std::string data;
    int status;
  } cases[] = {
    {"", Invoice::OPEN_INVOICE},
    {"<szamlatipusa>normál</szamlatipusa>", Invoice::OPEN_INVOICE},
    {"<szamlatipusa>sztornó</szamlatipusa>", Invoice::OPEN_STORNO},
    {"<szamlatipusa>előleg</szamlatipusa>", Invoice::OPEN_ADVANCE},
    {"<szamlatipusa>bejövő</szamlatipusa>", Invoice::OPEN_INCOMING},
    {"<szamlatipusa>ajánlat</szamlatipusa>", Invoice::OPEN_OFFER},
    {"<szamlatipusa>proforma</szamlatipusa>", Invoice::OPEN_PROFORMA},
    {"<szamlatipusa>szállítólevél</szamlatipusa>", Invoice::OPEN_DELIVERY},
    // A kind the program does not know is none, and the import refuses it.
    {"<szamlatipusa>helyesbítő</szamlatipusa>", 0},
  };
  for (const Case& c : cases) {
    Invoice* read = readOne(szamla(documentData(c.data)));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(c.status, read->status) << c.data;
    // Deleted and cleared together: the next readOne expects exactly one document, and TearDown
    // must not meet this pointer again.
    delete read;
    documents.clear();
  }
}

TEST_F(InvoiceXMLReaderTest, DocumentDataAreReadWithTheirAttributes) {
  // Dates may be written with hyphens or dots and are kept with dots: 2014-03-31 becomes
  // 2014.03.31. The rate takes a decimal comma, so "310,5" is 310.5. Of the two comments only the
  // one in the extension namespace counts.
  Invoice* read = readOne(szamla(documentData("<sorszam>X/1</sorszam><kialldatum>2014-03-31</kialldatum>"
                                              "<teljdatum>2014.03.30</teljdatum><fizhatarido>2014-04-08</fizhatarido>"
                                              "<fizmod nap=\"8\">Átutalás</fizmod><penznem e:arfolyam=\"310,5\">EUR</penznem>"
                                              "<e:megjegyzes>Megjegyzés</e:megjegyzes><megjegyzes>más</megjegyzes>"),
                                 " nyelv=\"en\""));
  ASSERT_NE(nullptr, read);
  EXPECT_EQ("X/1", str(read->reference));
  EXPECT_EQ("2014.03.31", str(read->created));
  EXPECT_EQ("2014.03.30", str(read->compilance));
  EXPECT_EQ("2014.04.08", str(read->deadline));
  EXPECT_EQ("Átutalás", str(read->payment));
  EXPECT_EQ(8, read->paymentDelay);
  EXPECT_EQ("EUR", str(read->currency));
  EXPECT_DEC("310.5", read->currencyRate);
  EXPECT_EQ("Megjegyzés", str(read->comment));
  EXPECT_EQ("en", str(read->language));
  // The unprefixed comment was passed over without a note; notes are for values that were expected
  // but could not be read.
  EXPECT_EQ(0, read->unreadValues.no());
}

TEST_F(InvoiceXMLReaderTest, AMissingRateBecomesTheCurrentRateOfTheCurrency) {
  // The row has to be there before the parse, since the "penznem" element below carries no
  // "arfolyam" and the rate is then taken from this table.
  sql("insert into t_currency (name, rate) values ('EUR', 392.5);");
  Invoice* read = readOne(szamla(documentData("<penznem>EUR</penznem>")));
  ASSERT_NE(nullptr, read);
  EXPECT_DEC("392.5", read->currencyRate);
}

TEST_F(InvoiceXMLReaderTest, PartnerBlocksFillTheirPartners) {
  // "orszag", "telepules" and "kozterjell" occur in both address blocks, and the enclosing block
  // decides the target: Wien goes to city, Berlin to lcity. Of the mailing address only the block
  // itself and its "cimzett" are in the extension namespace.
  const std::string partner = "<nev>N</nev><adoszam>12345676-1-41</adoszam><kozadoszam>HU12345676</kozadoszam>"
                              "<cim><orszag iso3166=\"AT\">Ausztria</orszag><telepules>Wien</telepules><irszam>1010</irszam>"
                              "<kozternev>Ring</kozternev><kozterjell>utca</kozterjell><hazszam>3</hazszam><epulet>A</epulet>"
                              "<lepcsohaz>2</lepcsohaz><emelet>4</emelet><ajto>5</ajto></cim>"
                              "<e:levelcim><e:cimzett>Posta</e:cimzett><orszag iso3166=\"DE\">Németország</orszag>"
                              "<telepules>Berlin</telepules><kozterjell>tér</kozterjell></e:levelcim>"
                              "<e:bankszamlaszam>11773016-11111018</e:bankszamlaszam><e:email>a@b.hu</e:email>"
                              "<e:kapcsolat>K</e:kapcsolat><e:telefon>T</e:telefon><e:fizetesimod>Készpénz</e:fizetesimod>"
                              "<e:megjegyzes>M</e:megjegyzes><e:cegjegyzek-nytszam>01-09-1</e:cegjegyzek-nytszam>";
  Invoice* read = readOne(szamla("<fejlec><vevo>" + partner + "</vevo></fejlec>"));
  ASSERT_NE(nullptr, read);
  const Partner* buyer = read->buyer;
  EXPECT_EQ("N", str(buyer->name));
  EXPECT_EQ("12345676-1-41", str(buyer->taxnr));
  EXPECT_EQ("HU12345676", str(buyer->eutaxnr));
  EXPECT_EQ("AT", str(buyer->countrycode));
  EXPECT_EQ("Ausztria", str(buyer->countryname));
  // Joined with bars, so that a value landing in the wrong field or an empty field shows up in a
  // single comparison.
  EXPECT_EQ("Wien|1010|Ring|utca|3|A|2|4|5", str(buyer->city + "|" + buyer->zip + "|" + buyer->placename + "|" +
                                                 buyer->placetype + "|" + buyer->housenumber + "|" + buyer->building + "|" +
                                                 buyer->stairway + "|" + buyer->floor + "|" + buyer->door));
  EXPECT_EQ("Posta|Németország|DE|Berlin|tér", str(buyer->lname + "|" + buyer->lcountryname + "|" + buyer->lcountrycode + "|" +
                                                   buyer->lcity + "|" + buyer->lplacetype));
  EXPECT_EQ("11773016-11111018|a@b.hu|K|T|Készpénz|M|01-09-1",
            str(buyer->bankaccount + "|" + buyer->email + "|" + buyer->contact + "|" + buyer->phone + "|" +
                buyer->payment + "|" + buyer->comment + "|" + buyer->companyregno));
  // No seller's block was given, yet the seller object exists and is merely empty.
  EXPECT_EQ("", str(read->seller->name));
}

TEST_F(InvoiceXMLReaderTest, PartnerMarksAreReadByTheirRules) {
  struct Case {
    std::string element;
    std::string value;
    // A pointer to member, so that one loop can check a different field in each row. The rules
    // differ by field: for novat and entrepreneur whatever is not accepted as true becomes -1,
    // even "igen", while active and buyer become 0. "True" is accepted with its capital.
    int Partner::*field;
    int expected;
  } cases[] = {
    {"aktiv", "1", &Partner::active, 1},
    {"aktiv", "0", &Partner::active, 0},
    {"alanyimentes", "1", &Partner::novat, 1},
    {"alanyimentes", "0", &Partner::novat, -1},
    {"egyenivallalkozo", "True", &Partner::entrepreneur, 1},
    {"egyenivallalkozo", "igen", &Partner::entrepreneur, -1},
    {"elado", "1", &Partner::vendor, 1},
    {"vevo", "x", &Partner::buyer, 0},
    {"szallito", "1", &Partner::contractor, 1},
  };
  for (const Case& c : cases) {
    // With the "e:" prefix "elado" and "vevo" are marks inside a partner; without it, in the next
    // statement, they are the partner blocks themselves.
    const std::string mark = "<e:" + c.element + ">" + c.value + "</e:" + c.element + ">";
    Invoice* read = readOne(szamla("<fejlec><elado>" + mark + "</elado><vevo>" + mark + "</vevo></fejlec>"));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(c.expected, read->buyer->*c.field) << c.element << " " << c.value;
    // The owner's side takes the vendor mark from the initialisation.
    if (c.field != &Partner::vendor) {
      EXPECT_EQ(c.expected, read->seller->*c.field) << c.element << " " << c.value;
    }
    delete read;
    documents.clear();
  }
}

TEST_F(InvoiceXMLReaderTest, LinesAreReadByTheirElementsAndAttributes) {
  // The first line carries more than is read: its id and its three sums are ignored. "csoportnev"
  // counts only with the prefix, so the third line has no group name. The label "felirat" is taken
  // with the prefix and without it.
  Invoice* read = readOne(szamla(lines(
      "<tetel tipus=\"termék\" e:csoportnev=\"G\" id=\"99\"><termeknev>T</termeknev><besorszam>7318</besorszam>"
      "<mennyegys>db</mennyegys><menny> 2.5 </menny><nettoegysegar>1200.50</nettoegysegar>"
      "<afakulcs>27%</afakulcs><nettoar>1</nettoar><afaertek>2</afaertek><bruttoar>3</bruttoar>"
      "<e:megjegyzes>C</e:megjegyzes></tetel>"
      "<tetel tipus=\"szolgáltatás\" afa46_2=\"1\"><afakulcs alap=\"27,0%\" e:felirat=\"KBMÉ\">0</afakulcs></tetel>"
      "<tetel tipus=\"szett\" csoportnev=\"nem\"><afakulcs>5,0</afakulcs></tetel>"
      "<tetel e:afa46_2=\"1\"><afakulcs felirat=\"AM\">0</afakulcs></tetel>")));
  ASSERT_NE(nullptr, read);
  ASSERT_EQ(4, read->items.no());
  const InvoiceItem* product = read->items[0];
  EXPECT_EQ(InvoiceItem::ITEM_PRODUCT, product->itemType);
  EXPECT_EQ("G|T|7318|db|C", str(product->groupName + "|" + product->name + "|" + product->vtsz + "|" +
                                  product->measurement + "|" + product->itemComment));
  EXPECT_DEC("2.5", product->quantity);
  EXPECT_DEC("1200.5", product->itemPrice);
  // "27%" gives both the label and the rate. Further down, "5,0" gives the label 5% and the rate
  // 5: the comma is accepted and the idle decimal dropped.
  EXPECT_EQ("27%", str(product->getVATName(true)));
  EXPECT_DEC("27", product->vatRate);
  EXPECT_EQ("0", str(product->vatBase));
  EXPECT_EQ(0, product->getId());

  const InvoiceItem* service = read->items[1];
  EXPECT_EQ(InvoiceItem::ITEM_SERVICE, service->itemType);
  EXPECT_EQ(3, service->vat46);
  EXPECT_EQ("KBMÉ", str(service->getVATName(true)));
  // The base rate from "alap" loses its percent sign and gets a decimal point, "27,0%" becoming
  // 27.0. Without the attribute it is 0, as on the first line.
  EXPECT_EQ("27.0", str(service->vatBase));

  EXPECT_EQ(InvoiceItem::ITEM_SUITE, read->items[2]->itemType);
  EXPECT_EQ("", str(read->items[2]->groupName));
  EXPECT_EQ("5%", str(read->items[2]->getVATName(true)));
  EXPECT_DEC("5", read->items[2]->vatRate);

  // Undecided, and the service mark counts on service lines only.
  EXPECT_EQ(InvoiceItem::ITEM_ADVANCE, read->items[3]->itemType);
  EXPECT_EQ(0, read->items[3]->vat46);
  EXPECT_EQ("AM", str(read->items[3]->getVATName(true)));
  EXPECT_EQ(0, read->unreadValues.no());
}

TEST_F(InvoiceXMLReaderTest, AnAdvanceDocumentWritesEveryLineIntoItsAdvanceLine) {
  // Both lines are written into items[0], the later price replacing the earlier: 50000, then
  // 60000. Empty elements replace nothing, so the first line's name stays and the unit is "db".
  // The quantity of 4 is not taken over; an advance line counts as 1.
  Invoice* read = readOne(szamla(documentData("<szamlatipusa>előleg</szamlatipusa>") +
                                 lines("<tetel><termeknev>Előleg a 12. rendelésre</termeknev><menny>4</menny>"
                                       "<nettoegysegar>50000</nettoegysegar><mennyegys></mennyegys></tetel>"
                                       "<tetel><termeknev></termeknev><nettoegysegar>60000</nettoegysegar></tetel>")));
  ASSERT_NE(nullptr, read);
  ASSERT_EQ(2, read->items.no());
  const InvoiceItem* advance = read->items[0];
  EXPECT_EQ(InvoiceItem::SOURCE_ADVANCE, advance->sourceType);
  EXPECT_EQ("Előleg a 12. rendelésre", str(advance->name));
  EXPECT_EQ("db", str(advance->measurement));
  EXPECT_DEC("1", advance->quantity);
  EXPECT_DEC("60000", advance->itemPrice);
}

TEST_F(InvoiceXMLReaderTest, ValuesThatAreNotNumbersOrDatesAreNoted) {
  // The unit price does not take a decimal comma, although the exchange rate and the VAT rate do,
  // so "1200,50" is noted. "2 db" is noted whole; no leading number is picked out of it.
  Invoice* read = readOne(szamla(documentData("<kialldatum>tegnap</kialldatum><fizmod nap=\"nyolc\">Átutalás</fizmod>"
                                              "<penznem arfolyam=\"sok\">EUR</penznem>") +
                                 lines("<tetel><menny>2 db</menny><nettoegysegar>1200,50</nettoegysegar>"
                                       "<afakulcs>huszonhét</afakulcs></tetel>")));
  ASSERT_NE(nullptr, read);
  std::vector<std::string> noted;
  for (FX::FXint i = 0; i < read->unreadValues.no(); i++)
    noted.push_back(str(read->unreadValues[i].element + "=" + read->unreadValues[i].text));
  // Paths start below "szamla", without prefixes, and an attribute is added as "/@name". The order
  // is that of the text, which the comparison of the vectors checks as well.
  EXPECT_EQ((std::vector<std::string>{"fejlec/szamlainfo/kialldatum=tegnap", "fejlec/szamlainfo/fizmod/@nap=nyolc",
                                      "fejlec/szamlainfo/penznem/@arfolyam=sok", "tetelek/tetel/menny=2 db",
                                      "tetelek/tetel/nettoegysegar=1200,50", "tetelek/tetel/afakulcs=huszonhét"}),
            noted);
}

// Zeros that carry nothing count neither for the size nor for the decimals.
TEST_F(InvoiceXMLReaderTest, NumbersAreReadWithoutTheirIdleZerosAndNotedByTheirRule) {
  // Stands for "no note expected", so it has to differ from every kind that UnreadValue defines.
  const int none = -1;
  // The most decimals the decimal type holds, and one more, which it refuses as zero.
  const std::string most = "0." + std::string(126, '0') + "1";
  // 128 zeros and the 1 make 129 decimals, against 127 in the text above. This one is read as 0
  // and, as the last row shows, leaves no note.
  const std::string tooMany = "0." + std::string(128, '0') + "1";
  // 9223372036854775807 is the largest signed 64-bit number, and the size is judged by the digits
  // without the point: -92233720368547758.07 passes, one more than the limit is TOO_LARGE. Prices
  // may have four decimals once idle zeros are dropped: 1.23450000 counts as 1.2345, while 0.00001
  // needs five and is TOO_PRECISE. A VAT rate ends at 100, so 100.00 passes and 100.01 is
  // OUT_OF_RANGE. A noted value leaves 0 in its field.
  struct Case {
    const char* element;
    const char* text;
    const char* value;
    int noted;
  } cases[] = {
      {"menny", " 007.500 ", "7.5", none},
      {"menny", "-0.000", "0", none},
      {"menny", "-.5", "-0.5", none},
      {"menny", "5.", "5", none},
      {"menny", "000", "0", none},
      {"menny", "0009223372036854775807", "9223372036854775807", none},
      {"menny", "-92233720368547758.07", "-92233720368547758.07", none},
      {"menny", "9223372036854775808", "0", Invoice::UnreadValue::TOO_LARGE},
      {"menny", "1..2", "0", Invoice::UnreadValue::NUMBER},
      {"menny", "-", "0", Invoice::UnreadValue::NUMBER},
      {"nettoegysegar", "1.23450000", "1.2345", none},
      {"nettoegysegar", "0.00001", "0", Invoice::UnreadValue::TOO_PRECISE},
      {"afakulcs", "100.00", "100", none},
      {"afakulcs", "099.9", "99.9", none},
      {"afakulcs", "100.01", "0", Invoice::UnreadValue::OUT_OF_RANGE},
      {"afakulcs", "-0", "0", none},
      {"menny", most.c_str(), most.c_str(), none},
      {"menny", tooMany.c_str(), "0", none},
  };
  for (const Case& c : cases) {
    // The element's name chooses the field to check below; a row with a fourth element name would
    // be compared with the VAT rate.
    const std::string element = c.element;
    Invoice* read = readOne(szamla(lines("<tetel><" + element + ">" + c.text + "</" + element + "></tetel>")));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(1, read->items.no());
    const InvoiceItem* line = read->items[0];
    // A reference into the line, valid only until the document is deleted at the end of the round.
    const FXExt::FXDecimal& value =
        element == "menny" ? line->quantity : element == "nettoegysegar" ? line->itemPrice : line->vatRate;
    EXPECT_DEC(c.value, value) << element << " " << c.text;
    // Exactly one note for a refused value, so a value failing several checks must not be noted
    // twice.
    ASSERT_EQ(c.noted == none ? 0 : 1, read->unreadValues.no()) << element << " " << c.text;
    if (c.noted != none) {
      EXPECT_EQ(c.noted, read->unreadValues[0].kind) << element << " " << c.text;
      // The note keeps the text as it was written, though the field itself has become 0.
      EXPECT_EQ(c.text, str(read->unreadValues[0].text));
    }
    delete read;
    documents.clear();
  }
}

TEST_F(InvoiceXMLReaderTest, ElementsOutsideTheirPlaceAreSkipped) {
  // The unknown root "r" does not hinder the reading, but a "szamla" from another namespace is no
  // document, hence the count of one. In the real document each value stands under the wrong
  // parent or in the wrong namespace, or is a sum that is not read; all are passed over without
  // refusing the file.
  read("<r xmlns=\"" + NS + "\" xmlns:e=\"" + EXT + "\">" +
       "<szamla xmlns=\"urn:other\"><fejlec><szamlainfo><sorszam>idegen</sorszam></szamlainfo></fejlec></szamla>" +
       szamla("<fejlec><szamlainfo><e:sorszam>kiterjesztés</e:sorszam><nev>N</nev></szamlainfo>"
              "<osszesites><sorszam>összesítés</sorszam></osszesites></fejlec>"
              "<tetelek><tetel><nettoar>5</nettoar><e:x><termeknev>belső</termeknev></e:x></tetel></tetelek>") +
       "</r>");
  ASSERT_EQ(1, documents.no());
  EXPECT_EQ("", str(documents[0]->reference));
  EXPECT_EQ("", str(documents[0]->buyer->name));
  ASSERT_EQ(1, documents[0]->items.no());
  EXPECT_DEC("0", documents[0]->items[0]->value);
  EXPECT_EQ("", str(documents[0]->items[0]->name));
}

TEST_F(InvoiceXMLReaderTest, ValuesAndBlocksCountOnlyInTheirOwnNamespace) {
  // Nearly every value appears in the namespace where it does not count. A block in the wrong
  // namespace takes its content with it: the seller's name and the "telepules" in "e:cim" are lost
  // although they are themselves unprefixed.
  Invoice* read = readOne(szamla(
      "<fejlec><e:elado><nev>X</nev></e:elado><vevo><e:nev>E</e:nev><nev>V</nev><e:cim><telepules>S</telepules></e:cim>"
      "<cim><e:cimzett>C</e:cimzett><e:telepules>T</e:telepules><irszam>1010</irszam></cim>"
      "<megjegyzes>M</megjegyzes><aktiv>0</aktiv></vevo><szamlainfo><megjegyzes>D</megjegyzes>"
      "<e:megjegyzes>E</e:megjegyzes></szamlainfo></fejlec>"
      "<tetelek><tetel><megjegyzes>L</megjegyzes><e:termeknev>N</e:termeknev><termeknev>T</termeknev></tetel></tetelek>"));
  ASSERT_NE(nullptr, read);
  EXPECT_EQ("", str(read->seller->name));
  const Partner* buyer = read->buyer;
  // Only the name and the postal code come through; the four empty places are the mailing name,
  // both cities and the comment.
  EXPECT_EQ("V||||1010|", str(buyer->name + "|" + buyer->lname + "|" + buyer->city + "|" + buyer->lcity + "|" +
                              buyer->zip + "|" + buyer->comment));
  // The unprefixed "aktiv" of 0 is not read, so the partner keeps the 1 it started with.
  EXPECT_EQ(1, buyer->active);
  EXPECT_EQ("E", str(read->comment));
  ASSERT_EQ(1, read->items.no());
  EXPECT_EQ("T|", str(read->items[0]->name + "|" + read->items[0]->itemComment));
}

// An element inside a value, a block where the format puts none, a second
// root: the file is refused by the element and its line, and what was read
// before is not handed on as a document of the file.
TEST_F(InvoiceXMLReaderTest, AnElementTheFormatDoesNotAllowThereRefusesTheFile) {
  // A complete document of its own, to be placed inside a value. Were it accepted, its number and
  // line could get mixed up with those of the outer document.
  const std::string inner = szamla(documentData("<sorszam>BELSŐ</sorszam>") + lines("<tetel><termeknev>belső</termeknev></tetel>"));
  struct Case {
    std::string xml;
    std::string refusal;
  } cases[] = {
    {szamla("<fejlec><elado><cim><telepules>\n" + inner + "</telepules></cim></elado></fejlec>" +
            lines("<tetel><termeknev>külső</termeknev></tetel>")),
     "a(z) \"szamla\" elem (2. sor) nem állhat ezen a helyen"},
    {szamla("<fejlec><vevo><nev>V</nev>\n\n<tetel><termeknev>T</termeknev></tetel></vevo></fejlec>"),
     "a(z) \"tetel\" elem (3. sor) nem állhat ezen a helyen"},
    {szamla(lines("<tetel><termeknev>T<e:b>félkövér</e:b></termeknev></tetel>")),
     "a(z) \"e:b\" elem (1. sor) nem állhat ezen a helyen"},
    {szamla(lines("<tetel><e:x><tetel/></e:x></tetel>")), "a(z) \"tetel\" elem (1. sor) nem állhat ezen a helyen"},
    {"<szamlak xmlns=\"" + NS + "\">\n<szamlak>" + szamla("") + "</szamlak></szamlak>",
     "a(z) \"szamlak\" elem (2. sor) nem állhat ezen a helyen"},
  };
  for (const Case& c : cases) {
    try {
      Korvane::parseInvoice(c.xml, &documents, &partners, &app);
      // Records the failure without leaving the test, so that the cleanup below and the remaining
      // rows still run.
      ADD_FAILURE() << "not refused: " << c.xml;
    } catch (const XMLHelper::ParserException& e) {
      EXPECT_EQ(c.refusal, e.getMessage()) << c.xml;
    }
    // A refused parse may leave documents it had begun in the list; they are freed here so that
    // the next row starts with an empty one.
    for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
    documents.clear();
  }
}

// The parser's own messages are the reader's to tell, not printed.
TEST_F(InvoiceXMLReaderTest, TheParsersMessagesGoToTheReader) {
  // Made here instead of inside parseInvoice, because getProblem has to be asked after the parse
  // has failed.
  Korvane::Invoice1Parser reader(&documents, &partners, &app);
  // Both captures have to start before the parse; each is ended by its GetCaptured call, which
  // also returns what was printed.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(XMLHelper::parseWithSAX(szamla("<fejlec>\n</szamla>"), &reader));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ("XML text:2: Opening and ending tag mismatch: fejlec line 1 and szamla", str(reader.getProblem()));
}

TEST_F(InvoiceXMLReaderTest, ATruncatedFileLeavesItsUnfinishedDocumentInTheList) {
  const std::string whole = szamla(documentData("<sorszam>A</sorszam>") + lines("<tetel><termeknev>T</termeknev></tetel>"));
  // The last 20 bytes are "</szamla>" (9), "</tetelek>" (10) and the final ">" of "</tetel>", so
  // the text breaks off inside an end tag. Malformed XML gives false here, whereas an element in a
  // forbidden place throws.
  EXPECT_FALSE(Korvane::parseInvoice(whole.substr(0, whole.size() - 20), &documents, &partners, &app));
  // A document joins the list at its start tag, so the caller has to reckon with, and free, an
  // unfinished one even when the parse fails.
  ASSERT_EQ(1, documents.no());
  EXPECT_EQ("A", str(documents[0]->reference));
  // Not initialised: no dates were filled in.
  EXPECT_EQ("", str(documents[0]->created));
  EXPECT_EQ(0, partners.no());
}

// The attributes of a start tag handed to the reader directly.
class NoAttributes : public XMLHelper::AttributeList {
public:
  int size() const override { return 0; }
  std::string getAttributeName(int) const override { return ""; }
  std::string getAttributeNS(int) const override { return ""; }
  std::string getAttributeValue(int) const override { return ""; }
  // -1 is no valid index and answers every lookup with "not found", in keeping with the size of 0.
  int getAttributeIndexNS(const std::string&, const std::string&) const override { return -1; }
  int getAttributeIndex(const std::string&) const override { return -1; }
};

TEST_F(InvoiceXMLReaderTest, TheEndOfTheInputInsideADocumentIsAnError) {
  Korvane::Invoice1Parser reader(&documents, &partners, &app);
  // The events are sent by hand, since no well-formed text can end the input while "szamla" is
  // still open. The end tag is left out on purpose.
  reader.startDocument();
  reader.startElement(NS, "szamla", "szamla", NoAttributes());
  try {
    reader.endDocument();
    FAIL() << "no exception";
  } catch (const XMLHelper::ParserException& e) {
    EXPECT_EQ("Hiba a beolvasás során", e.getMessage());
  }
  // The exception does not take the begun document out of the list; TearDown frees it.
  EXPECT_EQ(1, documents.no());
}

// A value far longer than any real one refuses the file before it is kept
// (a 200 MB name would take the memory of the machine).
TEST_F(InvoiceXMLReaderTest, AValueLongerThanTheBoundRefusesTheFileNamingTheElement) {
  // 65536 bytes, the number in the message below. A value of exactly this length is still read
  // whole, and one byte more is refused, so both sides of the limit are covered.
  const size_t bound = 64 * 1024;
  Invoice* read = readOne(szamla(lines("<tetel><termeknev>" + std::string(bound, 'a') + "</termeknev></tetel>")));
  ASSERT_NE(nullptr, read);
  // The letter "a" takes one byte, so the length of the name equals the number of bytes.
  EXPECT_EQ(bound, size_t(read->items[0]->name.length()));
  for (FX::FXint i = 0; i < documents.no(); i++) delete documents[i];
  documents.clear();
  try {
    Korvane::parseInvoice(szamla(lines("<tetel><termeknev>" + std::string(bound + 1, 'a') + "</termeknev></tetel>")),
                          &documents, &partners, &app);
    // FAIL returns from the test at once; TearDown still runs and frees whatever the second parse
    // left in the list.
    FAIL() << "no exception";
  } catch (const XMLHelper::ParserException& e) {
    EXPECT_EQ("A(z) termeknev elem értéke túl hosszú (legfeljebb 65536 bájt lehet).", e.getMessage());
  }
}

}

