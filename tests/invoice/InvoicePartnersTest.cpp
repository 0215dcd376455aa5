/*
 * Checks how an Invoice fills its seller and buyer, two Partner copies it holds itself. The status
 * decides which side the owning company takes, the stored invoice row supplies the values the
 * document was written with, and the partner catalogue fills gaps. Most tests write a row, load it
 * through open() and compare the copies with the two seeded partners. The rest call the label,
 * stock, comparison and copying methods directly on documents built in memory.
 */
#include "BankAccount.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::Partner;

namespace {

// Partner 1 is the owning company, marked by vendor=1, and has a bank account and a place type.
// Partner 2 is a buyer in country 2 with neither. The expectations below depend on these ids and
// values, so changing a seed changes several tests.
class InvoicePartnersTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    // The countries are replaced so that id 1 is surely Hungary, the country an empty partner copy
    // shows in the tests below.
    sql("delete from t_country; insert into t_country (t_country_id, name, countrycode) values (1, 'Magyarország', 'HU'), (2, 'Ausztria', 'AT');");
    sql("insert into t_partner (t_partner_id, active, vendor, name, zip, city, placename, housenumber, t_placetype_1, "
        "building, floor, door, taxnr, bankaccount, t_country_1) values (1, 1, 1, 'Saját Kft.', '1111', 'Budapest', 'Fő', "
        "'1', 1, 'A', '2', '3', '11111111-2-41', '11111111-22222222', 1);");
    sql("insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, building, stairway, "
        "floor, door, taxnr, t_country_1) values (2, 1, 1, 'Vevő Bt.', '9000', 'Győr', 'Kossuth', '5', 'C', 'II', '4', "
        "'12', '22222222-1-08', 2);");
  }

  // Builds and loads a document in the order the tests rely on: the status is set before init and
  // loadInvoice, so both already see it. A status of 0 means none is forced, leaving the
  // constructor's or the stored one. The caller owns the result.
  std::unique_ptr<Invoice> open(int id, Invoice::STATUS_TYPE status = Invoice::STATUS_TYPE(0)) {
    std::unique_ptr<Invoice> document(new Invoice(id));
    if (status != 0) document->setStatus(status);
    document->init(db);
    document->loadInvoice(db);
    return document;
  }
};

TEST_F(InvoicePartnersTest, TheOwningCompanyStandsOnTheSideTheStatusGivesIt) {
  const struct {
    Invoice::STATUS_TYPE status;
    bool ownerIsSeller;
  } cases[] = {{Invoice::OPEN_INVOICE, true}, {Invoice::OPEN_INCOMING, false}, {Invoice::OPEN_ORDER, false},
               {Invoice::PRODUCT_ISSUE, true}, {Invoice::LIST_INCOMING, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Id 0 is a new document with no stored row, so the owner's side can only come from the
    // catalogue and the other side stays blank, apart from the placeholder place type and the
    // default country.
    std::unique_ptr<Invoice> document = open(0, c.status);
    EXPECT_EQ(c.ownerIsSeller, bool(document->ownerIsSeller));
    Partner* owner = c.ownerIsSeller ? document->seller : document->buyer;
    Partner* other = c.ownerIsSeller ? document->buyer : document->seller;
    EXPECT_EQ(1, owner->getId());
    EXPECT_EQ(1, owner->vendor);
    EXPECT_EQ("Saját Kft.", str(owner->name));
    EXPECT_EQ(0, other->getId());
    EXPECT_EQ("[nincs]", str(other->placetype));
    EXPECT_EQ("HU", str(other->countrycode));
    EXPECT_EQ("Magyarország", str(other->countryname));
  }
}

TEST_F(InvoicePartnersTest, ANewDocumentWithoutAnOwnerHasEmptyCopies) {
  // With no vendor row left, the owner's side has nobody to copy. It ends up with id 0 and an
  // empty name, yet still gets country 1.
  sql("update t_partner set vendor=0;");
  std::unique_ptr<Invoice> document = open(0);
  EXPECT_EQ(0, document->seller->getId());
  EXPECT_EQ("", str(document->seller->name));
  EXPECT_EQ("HU", str(document->seller->countrycode));
}

TEST_F(InvoicePartnersTest, AStoredCopyWinsWhereItHoldsAValueAndTheCatalogueFillsTheRest) {
  // Each column takes one path through the merge. The stored name and floor 9 beat the catalogue's
  // name and floor 4, the empty zip falls back to 9000, and the NULL country falls back to partner
  // 2's country, Austria.
  document(5, 101,
           "t_partner_2=2, toname='Vevő Bt. (régi)', tozip='', tocity='Győr', toplacename='Kossuth', t_placetype_2=NULL, "
           "tobuilding='', tofloor='9', totax='22222222-1-08', toaccount='', t_country_2=NULL");
  std::unique_ptr<Invoice> document = open(5);
  Partner* buyer = document->buyer;
  EXPECT_EQ(2, buyer->getId());
  EXPECT_EQ("Vevő Bt. (régi)", str(buyer->name));
  EXPECT_EQ("9000", str(buyer->zip));
  EXPECT_EQ("9", str(buyer->floor));
  // A draft without a base document takes the catalogue's building.
  EXPECT_EQ("C", str(buyer->building));
  EXPECT_EQ("Ausztria", str(buyer->countryname));
  // A stored place type of NULL reads as the placeholder, which the merge keeps.
  EXPECT_EQ("[nincs]", str(buyer->placetype));
}

TEST_F(InvoicePartnersTest, AClosedDocumentKeepsItsOwnBuildingToDoorEvenWhenEmpty) {
  // The catalogue has building C, stairway II and floor 4 for this partner, yet the empty stored
  // values stay. The rule covers just these four address parts: the street name, not stored here,
  // still comes from the catalogue.
  document(5, 151,
           "t_partner_2=2, toname='Vevő Bt.', tobuilding='', tostairway='', tofloor='', todoor='7', tocity='Győr'");
  std::unique_ptr<Invoice> document = open(5);
  EXPECT_EQ("", str(document->buyer->building));
  EXPECT_EQ("", str(document->buyer->stairway));
  EXPECT_EQ("", str(document->buyer->floor));
  EXPECT_EQ("7", str(document->buyer->door));
  EXPECT_EQ("Kossuth", str(document->buyer->placename));
}

TEST_F(InvoicePartnersTest, TheStoredRowFillsBothCopies) {
  sql("insert into t_placetype (t_placetype_id, name) values (30, 'fasor');");
  // No partner ids are stored, so nothing can be filled from the catalogue and each value must
  // come from the row itself. The values differ from field to field, so a column read into the
  // wrong member shows up in the joined string. The two countries are crossed for the same reason.
  document(5, 101,
           "fromname='Eladó', fromzip='1', fromcity='C', fromplacename='P', t_placetype_1=30, fromhousenumber='H', "
           "frombuilding='B', fromstairway='S', fromfloor='F', fromdoor='D', fromtax='T', fromaccount='A', fromeutax='HU1', "
           "toname='Vevő', tozip='2', tocity='C2', toplacename='P2', t_placetype_2=NULL, tohousenumber='H2', toeutax='AT2', "
           "totax='T2', toaccount='A2', t_country_1=2, t_country_2=1");
  std::unique_ptr<Invoice> document = open(5);
  const Partner* seller = document->seller;
  EXPECT_EQ(0, seller->getId());
  EXPECT_EQ("Eladó|1|C|P|fasor|H|B|S|F|D|T|A|HU1",
            str(seller->name + "|" + seller->zip + "|" + seller->city + "|" + seller->placename + "|" + seller->placetype +
                "|" + seller->housenumber + "|" + seller->building + "|" + seller->stairway + "|" + seller->floor + "|" +
                seller->door + "|" + seller->taxnr + "|" + seller->bankaccount + "|" + seller->eutaxnr));
  EXPECT_EQ("Ausztria", str(seller->countryname));
  EXPECT_EQ("AT", str(seller->countrycode));
  EXPECT_EQ(2, seller->t_country_1);
  const Partner* buyer = document->buyer;
  EXPECT_EQ("Vevő|2|C2|P2|[nincs]|H2|T2|A2|AT2",
            str(buyer->name + "|" + buyer->zip + "|" + buyer->city + "|" + buyer->placename + "|" + buyer->placetype + "|" +
                buyer->housenumber + "|" + buyer->taxnr + "|" + buyer->bankaccount + "|" + buyer->eutaxnr));
  EXPECT_EQ("Magyarország", str(buyer->countryname));
  EXPECT_EQ(1, buyer->t_country_1);
}

TEST_F(InvoicePartnersTest, AnotherBankAccountOfTheStoredCopyJoinsTheCataloguesAccounts) {
  // The catalogue's account comes first and a stored one is added only if it is not there yet. In
  // the third case the stored text lists two accounts: 33333333-44444444 is appended,
  // 11111111-22222222 is already present, so two remain, not three.
  const struct {
    const char* stored;
    std::vector<std::string> accounts;
  } cases[] = {
    {"33333333-44444444", {"11111111-22222222", "33333333-44444444"}},
    {"11111111-22222222", {"11111111-22222222"}},
    {"33333333-44444444, 11111111-22222222", {"11111111-22222222", "33333333-44444444"}},
    {"", {"11111111-22222222"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each round writes document 5 again, so the previous row has to go first.
    sql("delete from t_invoice;");
    document(5, 101, std::string("t_partner_1=1, fromname='Saját Kft.', fromaccount='") + c.stored + "'");
    std::unique_ptr<Invoice> document = open(5);
    std::vector<std::string> accounts;
    for (FX::FXint i = 0; i < document->seller->bankAccounts->no(); i++)
      accounts.push_back(str((*document->seller->bankAccounts)[i]->bankaccount));
    EXPECT_EQ(c.accounts, accounts);
    // The account the document was written with stays its account.
    EXPECT_EQ(*c.stored ? c.stored : "11111111-22222222", str(document->seller->bankaccount));
  }
}

TEST_F(InvoicePartnersTest, AnOwnUsePurchaseBuysFromItself) {
  // The row names partner 2 as buyer, but for this status the buyer is taken from the seller's
  // partner, overriding both the stored id and the stored name. The two sides are still separate
  // objects, so editing one leaves the other alone.
  document(5, 601, "t_partner_1=1, t_partner_2=2, toname='Vevő Bt.'");
  std::unique_ptr<Invoice> document = open(5);
  EXPECT_EQ(1, document->buyer->getId());
  EXPECT_EQ("Saját Kft.", str(document->buyer->name));
  EXPECT_NE(document->seller, document->buyer);
}

TEST_F(InvoicePartnersTest, TheLabelNamesNumberBuyerDateAndStatus) {
  Invoice document(0);
  document.created = "2024.03.15";
  // A missing number and buyer name are left out together with their separators, leaving only date
  // and status.
  EXPECT_EQ("[2024.03.15 - Szerkesztés alatt lévő kimenő számla]", str(document.getInvoiceLabel()));
  document.reference = "2024/000007";
  document.buyer->name = "Vevő Bt.";
  document.setStatus(Invoice::STORNO);
  EXPECT_EQ("[2024/000007 - Vevő Bt. - 2024.03.15 - Rögzített sztornó]", str(document.getInvoiceLabel()));
}

TEST_F(InvoicePartnersTest, ARevokedDeliveryNoteAddsStockOnlyFromTheOwner) {
  Invoice document(0);
  // Only the revoked delivery note depends on the seller: it adds stock for seller 1, the owner,
  // and not for seller 2. The incoming types add stock even with seller 2 or 0, and the last two
  // do not although the seller is the owner.
  const struct {
    Invoice::STATUS_TYPE status;
    int seller;
    bool adds;
  } cases[] = {{Invoice::REVOKED_DELIVERY, 1, true}, {Invoice::REVOKED_DELIVERY, 2, false}, {Invoice::INCOMING, 2, true},
               {Invoice::INCOMING_DELIVERY, 0, true}, {Invoice::DELIVERY, 1, false}, {Invoice::OPEN_INCOMING, 1, false}};
  for (const auto& c : cases) {
    document.setStatus(c.status);
    document.seller->setId(c.seller);
    EXPECT_EQ(c.adds, document.isInventoryAdd(db)) << c.status << "/" << c.seller;
  }
}

TEST_F(InvoicePartnersTest, DerivingCopiesThePartnersIntoCopiesOfTheirOwn) {
  std::unique_ptr<Invoice> source = open(0);
  source->buyer->name = "Vevő Bt.";
  // The new status would put the owner on the buyer's side, but deriving keeps both partners where
  // the source had them. The later rename shows that the copies share no name with the source.
  Invoice derived(*source, Invoice::OPEN_INCOMING);
  EXPECT_NE(source->seller, derived.seller);
  EXPECT_EQ("Saját Kft.", str(derived.seller->name));
  EXPECT_EQ("Vevő Bt.", str(derived.buyer->name));
  derived.buyer->name = "Más";
  EXPECT_EQ("Vevő Bt.", str(source->buyer->name));
}

TEST_F(InvoicePartnersTest, PartnersDifferByIdAddressTaxNumbersOrAccounts) {
  Invoice document(0);
  Partner stored(2);
  stored.load(db);
  Partner* copy = stored.clone();
  EXPECT_FALSE(document.isActorsDifferent(copy, &stored));
  // Pointers to members let the loop change one field at a time on a fresh clone, so each field
  // must be enough by itself to make the partners differ. A text field added to the comparison
  // belongs in this list too.
  FX::FXString Partner::*const texts[] = {&Partner::name, &Partner::countryname, &Partner::zip, &Partner::city,
                                          &Partner::housenumber, &Partner::placename, &Partner::placetype, &Partner::building,
                                          &Partner::stairway, &Partner::floor, &Partner::door, &Partner::taxnr,
                                          &Partner::eutaxnr};
  for (FX::FXString Partner::*text : texts) {
    Partner* changed = stored.clone();
    changed->*text = changed->*text + "x";
    EXPECT_TRUE(document.isActorsDifferent(changed, &stored));
    delete changed;
  }
  Partner other(3);
  EXPECT_TRUE(document.isActorsDifferent(&other, &stored));
  // The phone number is not part of the comparison, so a changed one still counts as the same
  // partner.
  copy->phone = "+36 1 234";
  EXPECT_FALSE(document.isActorsDifferent(copy, &stored));
  // Loaded from the same row, so its texts equal those of the stored partner and the appended
  // account is the only difference.
  Partner detached(2);
  detached.load(db);
  detached.bankAccounts->append(new Korvane::BankAccount(0, 2, "12345678-12345678", "", 1, ""));
  EXPECT_TRUE(document.isActorsDifferent(&detached, &stored));
  delete copy;
}

TEST_F(InvoicePartnersTest, BuildingStairwayFloorAndDoorAreKeptFromTheOtherCopy) {
  Invoice document(0);
  Partner from, to;
  from.building = "A";
  from.floor = "";
  to.building = "B";
  to.floor = "3";
  to.door = "4";
  to.name = "unchanged";
  // Copies from the first partner to the second, empty values included: floor 3 is overwritten by
  // the empty floor, and door 4 is cleared because the source never set one. Fields outside these
  // four, such as the name, are untouched.
  document.keepBuildingStairwayFloorDoor(&from, &to);
  EXPECT_EQ("A", str(to.building));
  EXPECT_EQ("", str(to.floor));
  EXPECT_EQ("", str(to.door));
  EXPECT_EQ("unchanged", str(to.name));
}

}
