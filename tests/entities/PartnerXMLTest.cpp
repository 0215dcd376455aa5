/*
 * Checks partners in XML in both directions: the exact text Partner::toXml produces, what a
 * PartnerList's SAX reader takes from a document, and how those values meet the database. Except
 * for the exact-output test, they feed a document through read() and inspect the resulting list.
 * Writer and reader do not share one vocabulary, so several expectations fix what is lost or stays
 * at its default. The last two tests add a catalogue database.
 */
#include "CatalogueDatabase.h"

#include "Partner.h"
#include "PartnerParser.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Korvane::Partner;
using Korvane::PartnerList;
using KorvaneTest::text;

namespace {

const std::string NS = "urn:korvane:partner";

// Reads a document into a list; answers whether it was well-formed.
bool read(PartnerList& list, const std::string& xml, Korvane::Tobrel* app = nullptr) {
  // The parser is owned here and destroyed before read() returns, or during unwinding if the parse
  // throws, so the partners a caller inspects must by then belong to the list.
  std::unique_ptr<Korvane::PartnerListParser> parser(list.getParser(app));
  return XMLHelper::parseWithSAX(xml, parser.get());
}

std::string partners(const std::string& body, const std::string& ns = NS) {
  return "<p:Partners xmlns:p=\"" + ns + "\">" + body + "</p:Partners>";
}

std::string written(Partner& partner) {
  XMLBuilder::Document document;
  XMLBuilder::Element* root = document.createDocumentElement("Partners");
  partner.toXml(nullptr, root);
  return text(document.getXML());
}

// The whole document is compared, so order, line breaks and empty elements count. Unset fields
// still get an element: phone gives an empty Phone, entrepreneur gives -1. The iso3166 attribute,
// by contrast, is absent from Address2, where no country code was set.
TEST(PartnerXML, EveryElementIsWrittenInItsOrder) {
  Partner partner(12);
  partner.name = "Alfa & Társa <Kft.>";
  partner.companyregno = "01-09-1";
  partner.taxnr = "12345676-1-41";
  partner.eutaxnr = "HU12345676";
  partner.email = "a@b.hu";
  partner.bankaccount = "11773016-11111018";
  partner.novat = 0;
  partner.contact = "Kiss";
  partner.countryname = "Magyarország";
  partner.countrycode = "HU";
  partner.city = "Budapest";
  partner.zip = "1011";
  partner.placename = "Fő";
  partner.placetype = "utca";
  partner.lname = "Posta";
  partner.lcountryname = "Ausztria";
  EXPECT_EQ("<Partners xmlns:partner=\"urn:korvane:partner\"><partner:Partner Id=\"12\">"
            "<partner:Name>Alfa &amp; Társa &lt;Kft.&gt;</partner:Name>\n"
            "<partner:RegistryNumber>01-09-1</partner:RegistryNumber>\n"
            "<partner:TaxNumber>12345676-1-41</partner:TaxNumber>\n"
            "<partner:EUTaxNumber>HU12345676</partner:EUTaxNumber>\n"
            "<partner:Email>a@b.hu</partner:Email>\n"
            "<partner:Phone></partner:Phone>\n"
            "<partner:Bankaccount>11773016-11111018</partner:Bankaccount>\n"
            "<partner:Others><partner:Novat>0</partner:Novat>\n"
            "<partner:Entrepreneur>-1</partner:Entrepreneur>\n"
            "<partner:Contact>Kiss</partner:Contact>\n"
            "<partner:Comment></partner:Comment>\n"
            "<partner:LastUpdated></partner:LastUpdated>\n"
            "<partner:LastUpdatedBy></partner:LastUpdatedBy>\n"
            "</partner:Others>\n"
            "<partner:Address1><partner:Country iso3166=\"HU\">Magyarország</partner:Country>\n"
            "<partner:City>Budapest</partner:City>\n"
            "<partner:ZipCode>1011</partner:ZipCode>\n"
            "<partner:PlaceName>Fő</partner:PlaceName>\n"
            "<partner:PlaceType>utca</partner:PlaceType>\n"
            "<partner:HouseNr></partner:HouseNr>\n"
            "<partner:Building></partner:Building>\n"
            "<partner:Stairway></partner:Stairway>\n"
            "<partner:Floor></partner:Floor>\n"
            "<partner:Door></partner:Door>\n"
            "</partner:Address1>\n"
            "<partner:Address2><partner:Addressee>Posta</partner:Addressee>\n"
            "<partner:Country>Ausztria</partner:Country>\n"
            "<partner:City></partner:City>\n"
            "<partner:ZipCode></partner:ZipCode>\n"
            "<partner:PlaceName></partner:PlaceName>\n"
            "<partner:PlaceType></partner:PlaceType>\n"
            "<partner:HouseNr></partner:HouseNr>\n"
            "<partner:Building></partner:Building>\n"
            "<partner:Stairway></partner:Stairway>\n"
            "<partner:Floor></partner:Floor>\n"
            "<partner:Door></partner:Door>\n"
            "</partner:Address2>\n"
            "</partner:Partner>\n"
            "</Partners>\n",
            written(partner));
}

// Tax numbers and the bank account are lost because the writer's TaxNumber, EUTaxNumber and
// Bankaccount differ in letter case from the TAXNumber, EUTAXNumber and BankAccount that the
// reader takes in the next test.
TEST(PartnerXML, AWrittenPartnerReadBackKeepsOnlyWhatTheReaderKnows) {
  Partner partner(12);
  // These four are the opposite of what is expected back. The written XML has no elements for
  // them, so a new partner's defaults must show through: vendor 1 returns as 0, buyer 0 as 1.
  partner.vendor = 1;
  partner.contractor = 1;
  partner.buyer = 0;
  partner.active = 0;
  partner.name = "Alfa";
  partner.taxnr = "12345676-1-41";
  partner.eutaxnr = "HU12345676";
  partner.bankaccount = "11773016-11111018";
  partner.novat = 1;
  partner.entrepreneur = 1;
  partner.countryname = "Magyarország";
  partner.countrycode = "HU";
  partner.updated = "2020-01-01";
  partner.city = "Budapest";
  partner.lcity = "Buda";
  partner.phone = "+36";
  partner.comment = "c";
  PartnerList list;
  ASSERT_TRUE(read(list, written(partner)));
  ASSERT_EQ(1, list.no());
  const Partner* back = list[0];
  EXPECT_EQ(0, back->getId());
  EXPECT_EQ("Alfa", text(back->name));
  EXPECT_EQ("", text(back->taxnr));
  EXPECT_EQ("", text(back->eutaxnr));
  EXPECT_EQ("", text(back->bankaccount));
  EXPECT_EQ("", text(back->countryname));
  EXPECT_EQ("", text(back->countrycode));
  EXPECT_EQ("", text(back->updated));
  EXPECT_EQ("Budapest", text(back->city));
  EXPECT_EQ("Buda", text(back->lcity));
  EXPECT_EQ("+36", text(back->phone));
  EXPECT_EQ("c", text(back->comment));
  // A written Novat of 1 reads back as 0, whereas a partner without that element stays at -1, as
  // the next test shows.
  EXPECT_EQ(0, back->novat);
  EXPECT_EQ(1, back->entrepreneur);
  EXPECT_EQ(1, back->active);
  EXPECT_EQ(0, back->vendor);
  EXPECT_EQ(0, back->contractor);
  EXPECT_EQ(1, back->buyer);
}

// Position decides as much as name: ZipCode gives zip inside Address1 and lzip inside Address2,
// and the 9999 directly under Partner ends up in neither. Blanks around the tax number are
// dropped.
TEST(PartnerXML, TheReaderTakesItsOwnElementNamesWhereTheyStand) {
  PartnerList list;
  ASSERT_TRUE(read(list, partners("<p:Partner><p:TAXNumber> 12345676-1-41 </p:TAXNumber>"
                                  "<p:EUTAXNumber>ATU1</p:EUTAXNumber><p:BankAccount>1-2</p:BankAccount>"
                                  "<p:ZipCode>9999</p:ZipCode><p:Address1><p:ZipCode>1011</p:ZipCode>"
                                  "<p:Unknown>x</p:Unknown><p:HouseNr>5/a</p:HouseNr></p:Address1>"
                                  "<p:Address2><p:Addressee>Posta</p:Addressee><p:ZipCode>2000</p:ZipCode></p:Address2>"
                                  "<p:Payment>Készpénz</p:Payment><p:Name>First</p:Name>"
                                  "<p:Others><p:Vendor>1</p:Vendor><p:Active>0</p:Active>"
                                  "<p:Deep><p:Name>Nested</p:Name></p:Deep></p:Others>"
                                  "<other:Name xmlns:other=\"urn:other\">Foreign</other:Name></p:Partner>")));
  ASSERT_EQ(1, list.no());
  const Partner* partner = list[0];
  EXPECT_EQ("12345676-1-41", text(partner->taxnr));
  EXPECT_EQ("ATU1", text(partner->eutaxnr));
  EXPECT_EQ("1-2", text(partner->bankaccount));
  EXPECT_EQ("1011", text(partner->zip));
  EXPECT_EQ("5/a", text(partner->housenumber));
  EXPECT_EQ("Posta", text(partner->lname));
  EXPECT_EQ("2000", text(partner->lzip));
  EXPECT_EQ("Készpénz", text(partner->payment));
  // Three Name elements compete. The one inside Deep replaces First despite its depth, while the
  // last is in a foreign namespace and changes nothing.
  EXPECT_EQ("Nested", text(partner->name));
  EXPECT_EQ(1, partner->active);
  EXPECT_EQ(0, partner->vendor);
  EXPECT_EQ(-1, partner->entrepreneur);
  EXPECT_EQ(-1, partner->novat);
}

// Content is matched after trimming but with case kept, so " checked " gives 1 and "true" gives 0.
// An empty element also gives 0, not the -1 of a partner that has no Entrepreneur element.
TEST(PartnerXML, EntrepreneurIsSetOnlyByItsThreeWords) {
  struct { const char* content; int flag; } cases[] = {
    {"True", 1}, {" checked ", 1}, {"1", 1}, {"true", 0}, {"yes", 0}, {"-1", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    PartnerList list;
    ASSERT_TRUE(read(list, partners(std::string("<p:Partner><p:Others><p:Entrepreneur>") + c.content +
                                    "</p:Entrepreneur></p:Others></p:Partner>")));
    ASSERT_EQ(1, list.no());
    EXPECT_EQ(c.flag, list[0]->entrepreneur) << c.content;
  }
}

TEST(PartnerXML, PartnersOfEitherNamespaceInDocumentOrder) {
  struct { std::string ns; int count; } cases[] = {
    {NS, 2}, {Korvane::PartnerParser::OLD_NAMESPACE, 2}, {"urn:korvane:product", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    PartnerList list;
    std::string body = "<p:Partner><p:Name>One</p:Name></p:Partner><p:Partner><p:Name>Two</p:Name></p:Partner>";
    std::string xml = c.ns.empty() ? "<Partners>" + body + "</Partners>" : partners(body, c.ns);
    // For the empty namespace the body's p prefix is undeclared, so the parse may be refused and
    // its result is disregarded. read() stands first in the condition so that it runs in that case
    // too.
    EXPECT_TRUE(read(list, xml) || c.ns.empty()) << c.ns;
    ASSERT_EQ(c.count, list.no()) << c.ns;
    if (c.count) {
      EXPECT_EQ("One", text(list[0]->name));
      EXPECT_EQ("Two", text(list[1]->name));
    }
  }
}

TEST(PartnerXML, ABrokenDocumentAddsNothingToTheList) {
  // Taking 20 characters off below removes the 13 of the closing Partners tag and then "Name>Tw".
  // The text ends inside the second Name tag, after one complete partner, which would catch a
  // reader that fills the list as it goes.
  const std::string truncated = partners("<p:Partner><p:Name>One</p:Name></p:Partner><p:Partner><p:Name>Tw");
  const std::string documents[] = {
    truncated.substr(0, truncated.size() - 20),
    partners("<p:Partner><p:Name>One</p:Name></p:Partner>").substr(0, 60),
    partners("<p:Partner><p:Name>One</p:Partner>"),
    "",
    "not xml at all",
  };
  for (const std::string& document : documents) {
    PartnerList list;
    // This partner marks the starting state: a failed parse may neither add to the list nor clear
    // it.
    list.append(new Partner(5));
    EXPECT_FALSE(read(list, document)) << document;
    ASSERT_EQ(1, list.no()) << document;
    EXPECT_EQ(5, list[0]->getId());
  }
}

// A text longer than a reader takes refuses the file while it arrives, naming
// the element and the bound; one at the bound is read whole.
TEST(PartnerXML, ATextPastTheBoundRefusesTheFileAsItArrives) {
  const size_t bound = Korvane::XMLParser::LONGEST_VALUE;
  const std::string refusal = "A(z) City elem értéke túl hosszú (legfeljebb " + std::to_string(bound) + " bájt lehet).";
  const struct {
    size_t length;
    bool refused;
  } cases[] = {{bound, false}, {bound + 1, true}, {10u * 1024 * 1024, true}};
  for (const auto& c : cases) {
    PartnerList list;
    const std::string xml = partners("<p:Partner><p:Name>Long</p:Name><p:Address1><p:City>" + std::string(c.length, 'x') +
                                     "</p:City></p:Address1></p:Partner>");
    // Stays empty unless the parse throws. A refusal arrives as an exception, not as a false
    // result, so the expectation on read() only takes effect for the accepted length.
    std::string message;
    try {
      EXPECT_TRUE(read(list, xml)) << c.length;
    } catch (const XMLHelper::ParserException& e) {
      message = e.getMessage();
    }
    EXPECT_EQ(c.refused ? refusal : "", message) << c.length;
    ASSERT_EQ(c.refused ? 0 : 1, list.no()) << c.length;
    if (!c.refused) {
      EXPECT_EQ(bound, size_t(list[0]->city.length()));
    }
  }
}

// The suite needs its own name because GoogleTest does not allow TEST and TEST_F in one suite.
class PartnerXMLStoreTest : public KorvaneTest::CatalogueDatabase {};

TEST_F(PartnerXMLStoreTest, ValuesReadFromADocumentOutweighTheStoredRow) {
  run("insert into t_partner (t_partner_id, name, city, phone) values (3, 'Stored', 'Szeged', '+36 62');");
  PartnerList list;
  ASSERT_TRUE(read(list, partners("<p:Partner><p:Name>From file</p:Name><p:Address1><p:City></p:City></p:Address1>"
                                  "</p:Partner>"),
                   &app));
  Partner* partner = list[0];
  // A partner that was read has id 0, so the id must be set before load can find row 3.
  partner->setId(3);
  partner->load(db.get());
  EXPECT_EQ("From file", text(partner->name));
  // An empty City element counts as a value and keeps Szeged out. Phone was not in the document,
  // so the row fills it.
  EXPECT_EQ("", text(partner->city));
  EXPECT_EQ("+36 62", text(partner->phone));
}

TEST_F(PartnerXMLStoreTest, AReadListIsSavedAsNewBuyers) {
  PartnerList list;
  ASSERT_TRUE(read(list, partners("<p:Partner><p:Name>A</p:Name></p:Partner><p:Partner><p:Name>B</p:Name></p:Partner>"),
                   &app));
  list.save(db.get());
  // The document gives no flags, so active 1, vendor 0 and buyer 1 are a new partner's defaults
  // reaching the table.
  EXPECT_EQ("A|1|0|1", value("select name||'|'||active||'|'||vendor||'|'||buyer from t_partner where name='A'"));
  EXPECT_EQ("2", value("select count(*) from t_partner"));
}

}
