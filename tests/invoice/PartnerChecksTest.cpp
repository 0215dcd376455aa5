/*
 * Tests checkPartner, which examines the buyer or seller copy that a document carries, and
 * countPartnerDebt, which counts a buyer's overdue unpaid documents. The tests make a draft from
 * the stored partners, change the stored row or the copy, run the check and compare the messages
 * and problemCount. The order of these steps matters: a stored change made before the draft is in
 * the copy too, while one made afterwards makes the copy and the stored partner differ. Cases that
 * write to the database in a loop take their changes back before the next one.
 */
#include "BankAccount.h"
#include "CheckTestSupport.h"
#include "Statement.h"

#include <functional>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::Message;
using Korvane::Partner;

namespace {

const unsigned E = Message::LEVEL_ERROR;
const unsigned W = Message::LEVEL_WARNING;

// These texts are more than labels: the role text decides which flag of the stored partner is
// looked at, buyer for this one, vendor for the seller and contractor for the supplier. With
// another text the flags are not checked.
const char* const BUYER = "Vevő";
const char* const SELLER = "Eladó";
const char* const SUPPLIER = "Szállító";

class PartnerChecksTest : public DocumentCheckTest {
protected:
  CheckMessages messages;

  // Role 0 is the buyer, whose codes start with TO_, and role 1 the seller with FROM_. With
  // defaultPayment a buyer without a default payment is reported, and strict turns a missing or
  // wrong tax number from a warning into a counted error. Messages and counter start empty at each
  // call.
  std::vector<Finding> check(Invoice& made, int role, const char* roleText, bool defaultPayment, bool strict) {
    messages.clear();
    made.problemCount = 0;
    made.checkPartner(db, messages.list, "P_", role, roleText, defaultPayment, strict);
    return messages.findings();
  }

  // The buyer copy typed in afresh: partner 2's data without its link.
  std::unique_ptr<Invoice> withNewBuyer() {
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    // Without the link there is no stored partner to compare with, so changes to the copy do not
    // add P_TO_CHANGED to the findings of a test.
    made->buyer->setId(0);
    return made;
  }
};

// A difference from the stored partner is a warning for the other party but a counted error for
// the own company, which is the seller of an outgoing invoice and the buyer of an incoming one. A
// missing name ends the check: the cases without a name expect P_TO_NAME alone, even where the
// partner is inactive or the copy is new.
TEST_F(PartnerChecksTest, ALinkedCopyIsComparedWithTheStoredPartner) {
  const struct {
    const char* name;
    Invoice::STATUS_TYPE status;
    const char* storedChange;  // SQL run after the document was made
    std::function<void(Invoice&)> change;
    int role;
    const char* roleText;
    std::vector<Finding> expected;
    // Counts the errors of the case; the warnings in this table add nothing.
    int problems;
  } cases[] = {
    {"unchanged buyer", Invoice::OPEN_INVOICE, "", nullptr, 0, BUYER, {}, 0},
    {"unchanged seller", Invoice::OPEN_INVOICE, "", nullptr, 1, SELLER, {}, 0},
    {"deleted buyer", Invoice::OPEN_INVOICE, "delete from t_partner where t_partner_id=2;", nullptr, 0, BUYER,
     {{"P_TO_NEW", W}}, 0},
    {"inactive buyer", Invoice::OPEN_INVOICE, "update t_partner set active=0 where t_partner_id=2;", nullptr, 0, BUYER,
     {{"P_TO_INACTIVE", W}}, 0},
    {"moved buyer", Invoice::OPEN_INVOICE, "", [](Invoice& d) { d.buyer->city = "Pécs"; }, 0, BUYER,
     {{"P_TO_CHANGED", W}}, 0},
    {"moved own seller", Invoice::OPEN_INVOICE, "", [](Invoice& d) { d.seller->city = "Pécs"; }, 1, SELLER,
     {{"P_FROM_CHANGED", E}}, 1},
    {"moved own buyer of an incoming invoice", Invoice::OPEN_INCOMING, "", [](Invoice& d) { d.buyer->taxnr = ""; }, 0,
     BUYER, {{"P_TO_CHANGED", E}, {"P_TO_NO_TAXNR", E}}, 2},
    {"not a buyer", Invoice::OPEN_INVOICE, "update t_partner set buyer=0 where t_partner_id=2;", nullptr, 0, BUYER,
     {{"P_TO_BUYER", W}}, 0},
    {"not a seller", Invoice::OPEN_INVOICE, "update t_partner set vendor=0 where t_partner_id=1;", nullptr, 1, SELLER,
     {{"P_FROM_VENDOR", W}}, 0},
    {"not a supplier", Invoice::OPEN_INCOMING, "update t_partner set contractor=0 where t_partner_id=2;", nullptr, 1,
     SUPPLIER, {{"P_FROM_CONTRACTOR", W}}, 0},
    {"another role text skips the role flags", Invoice::OPEN_INVOICE,
     "update t_partner set buyer=0, vendor=0, contractor=0 where t_partner_id=2;", nullptr, 0, "Partner", {}, 0},
    {"no default payment", Invoice::OPEN_INVOICE, "update t_partner set t_payment_1=NULL where t_partner_id=2;",
     nullptr, 0, BUYER, {{"P_TO_PAYMENT", W}}, 0},
    {"no default payment, no payment on the document", Invoice::OPEN_INVOICE,
     "update t_partner set t_payment_1=NULL where t_partner_id=2;", [](Invoice& d) { d.setPayment(""); }, 0, BUYER,
     {}, 0},
    {"no default payment of a seller", Invoice::OPEN_INVOICE,
     "update t_partner set t_payment_1=NULL where t_partner_id=1;", nullptr, 1, SELLER, {}, 0},
    {"linked copy without name", Invoice::OPEN_INVOICE, "update t_partner set active=0 where t_partner_id=2;",
     [](Invoice& d) { d.buyer->name = ""; }, 0, BUYER, {{"P_TO_NAME", E}}, 1},
    {"new copy", Invoice::OPEN_INVOICE, "", [](Invoice& d) { d.buyer->setId(0); }, 0, BUYER, {{"P_TO_NEW", W}}, 0},
    {"new copy without name", Invoice::OPEN_INVOICE, "",
     [](Invoice& d) {
       d.buyer->setId(0);
       d.buyer->name = "";
     },
     0, BUYER, {{"P_TO_NAME", E}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes back the writes of the case at the end of the loop body, so a partner deleted in one
    // case is there again for the next.
    UndoneChanges undone(db);
    // Must come before the stored change: the copy then still holds the earlier data, and the link
    // points to a row that has since been changed or deleted.
    std::unique_ptr<Invoice> made = draft(c.status);
    if (*c.storedChange) sql(c.storedChange);
    // Cases without a change hold an empty function, and calling one would throw.
    if (c.change) c.change(*made);
    // The default payment is asked for the buyer alone, which is why the seller without one
    // expects no message.
    EXPECT_EQ(c.expected, check(*made, c.role, c.roleText, c.role == 0, true));
    EXPECT_EQ(c.problems, made->problemCount);
  }
}

// Inside one transaction (an import's file) the stored partner is loaded
// once for many copies: a write between two documents' checks, made as the
// import makes its writes, must still be seen.
TEST_F(PartnerChecksTest, AStoredPartnerWrittenBetweenTwoChecksOfOneTransactionIsReadAnew) {
  const struct {
    const char* name;
    // Each statement contains %id, if need be in a condition like "%id>0" that is true for 2,
    // because the value bound below needs a place to go.
    const char* storedChange;
    std::vector<Finding> expected;
  } cases[] = {
    // Every change is bound, so that it runs as a statement, not as a script.
    {"a write to another table", "update t_product set name='Anya' where t_product_id=%id", {}},
    {"the partner moved", "update t_partner set city='Pécs' where t_partner_id=%id", {{"P_TO_CHANGED", W}}},
    {"the partner made inactive", "update t_partner set active=0 where t_partner_id=%id", {{"P_TO_INACTIVE", W}}},
    {"the partner deleted", "delete from t_partner where t_partner_id=%id", {{"P_TO_NEW", W}}},
    {"its country renamed", "update t_country set name='Hungary' where t_country_id=1 and %id>0",
     {{"P_TO_CHANGED", W}}},
    {"its place type renamed", "update t_placetype set name='tér' where t_placetype_id=1 and %id>0",
     {{"P_TO_CHANGED", W}}},
    {"its payment mode gone", "delete from t_payment where t_payment_id=2 and %id>0", {{"P_TO_PAYMENT", W}}},
    {"an account added", "insert into t_bankaccount (t_partner_1, bankaccount) values (%id, '33333333-44444444')",
     {{"P_TO_CHANGED", W}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UndoneChanges undone(db);
    // Both drafts are made before the write, so their copies are alike. What the second check
    // finds can come just from the stored side.
    std::unique_ptr<Invoice> first = draft(Invoice::OPEN_INVOICE);
    std::unique_ptr<Invoice> second = draft(Invoice::OPEN_INVOICE);
    // Has the stored partner loaded before the write; without this check the second one would read
    // it for the first time and prove nothing.
    EXPECT_EQ(std::vector<Finding>{}, check(*first, 0, BUYER, true, false));
    Statement change(db, c.storedChange);
    change.setInt("id", 2);
    // Stops the test if the write fails, because the second check would then run on unchanged
    // data.
    ASSERT_EQ(0, change.execute(nullptr, true));
    EXPECT_EQ(c.expected, check(*second, 0, BUYER, true, false));
  }
  // A copy that differs from the one checked before is told apart.
  UndoneChanges undone(db);
  std::unique_ptr<Invoice> first = draft(Invoice::OPEN_INVOICE);
  std::unique_ptr<Invoice> second = draft(Invoice::OPEN_INVOICE);
  second->buyer->city = "Pécs";
  EXPECT_EQ(std::vector<Finding>{}, check(*first, 0, BUYER, true, false));
  EXPECT_EQ((std::vector<Finding>{{"P_TO_CHANGED", W}}), check(*second, 0, BUYER, true, false));
  // The first copy is checked again after the differing one, to show that the finding belongs to
  // the copy and is not kept for the partner.
  EXPECT_EQ(std::vector<Finding>{}, check(*first, 0, BUYER, true, false));
}

TEST_F(PartnerChecksTest, ACopyOfADeletedPartnerLosesItsLink) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  sql("delete from t_partner where t_partner_id=2;");
  // Run for its effect on the copy; the finding itself is covered by the table of cases above.
  check(*made, 0, BUYER, true, false);
  // The check changes the document: the id goes to -1, so the copy no longer points to a missing
  // row, while the data typed on the document stays.
  EXPECT_EQ(-1, made->buyer->getId());
  EXPECT_EQ("Vevő Bt.", str(made->buyer->name));
}

// The check clears the payment in the buyer's copy to match the stored partner, but the document's
// own payment must survive, since it is what the user chose for this invoice.
TEST_F(PartnerChecksTest, ABuyerWithoutDefaultPaymentLosesThePaymentOfItsCopy) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  EXPECT_EQ("Átutalás", str(made->buyer->payment));
  sql("update t_partner set t_payment_1=NULL where t_partner_id=2;");
  check(*made, 0, BUYER, true, false);
  EXPECT_EQ("", str(made->buyer->payment));
  EXPECT_EQ("Átutalás", str(made->payment));
}

TEST_F(PartnerChecksTest, TheCheckLeavesTheBankAccountsOfTheCopyAlone) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  // The added number is lower than the one already there, so a check that sorted the copy's
  // accounts for its comparison would show up as a changed order below.
  made->buyer->bankAccounts->append(new Korvane::BankAccount(0, 2, "11111111-22222222", "második", 1, ""));
  EXPECT_EQ((std::vector<Finding>{{"P_TO_CHANGED", W}}), check(*made, 0, BUYER, true, false));
  ASSERT_EQ(2, made->buyer->bankAccounts->no());
  EXPECT_EQ("22222222-33333333", str(made->buyer->bankAccounts->at(0)->bankaccount));
  EXPECT_EQ("11111111-22222222", str(made->buyer->bankAccounts->at(1)->bankaccount));
}

// The name and the stored entrepreneur flag are compared in both directions, and the endings "ev",
// "ev." and "e.v." count as well as the written-out form. The registration number is demanded from
// the seller of an invoice or a delivery note, not from the seller of a product issue, the
// supplier of an incoming invoice or a buyer.
TEST_F(PartnerChecksTest, SoleTradersAreRecognisedByNameAndNeedARegistrationNumberAsSeller) {
  const struct {
    const char* name;
    const char* storedName;
    int entrepreneur;
    const char* registration;
    Invoice::STATUS_TYPE status;
    int role;
    const char* roleText;
    std::vector<Finding> expected;
  } cases[] = {
    {"named like one, not recorded", "Kiss János ev.", 0, "", Invoice::OPEN_INVOICE, 0, BUYER,
     {{"P_TO_ENTREPRENEUR", W}}},
    {"named like one, no registration", "Kiss János e.v.", 1, "", Invoice::OPEN_INVOICE, 1, SELLER,
     {{"P_FROM_ENTREPREREGNO", E}}},
    {"recorded without the name", "Saját Kft.", 1, "", Invoice::OPEN_INVOICE, 1, SELLER,
     {{"P_FROM_ENTREPRENAME", W}, {"P_FROM_ENTREPREREGNO", E}}},
    {"with registration", "Saját Kft.", 1, "ES-123456", Invoice::OPEN_INVOICE, 1, SELLER,
     {{"P_FROM_ENTREPRENAME", W}}},
    {"seller of a delivery note", "Kiss János egyéni vállalkozó", 1, "", Invoice::OPEN_DELIVERY, 1, SELLER,
     {{"P_FROM_ENTREPREREGNO", E}}},
    {"seller of a product issue", "Kiss János ev", 1, "", Invoice::PRODUCT_ISSUE, 1, SELLER, {}},
    {"supplier of an incoming invoice", "Kiss János ev.", 1, "", Invoice::OPEN_INCOMING, 1, SUPPLIER, {}},
    {"buyer", "Kiss János ev.", 1, "", Invoice::OPEN_INVOICE, 0, BUYER, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Picks the stored partner behind the tested role. Partner 1 is the own company, which sells
    // on outgoing documents; partner 2 is their buyer and the supplier of an incoming invoice.
    const int partnerId = c.status == Invoice::OPEN_INCOMING || c.role == 0 ? 2 : 1;
    UndoneChanges undone(db);
    // Written before the draft is made, the reverse of the order in the comparison test, so the
    // copy already carries the new data and no P_TO_CHANGED or P_FROM_CHANGED mixes into the
    // result.
    sql("update t_partner set name='" + std::string(c.storedName) + "', entrepreneur=" + std::to_string(c.entrepreneur) +
        ", companyregno='" + c.registration + "' where t_partner_id=" + std::to_string(partnerId) + ";");
    std::unique_ptr<Invoice> made = draft(c.status);
    EXPECT_EQ(c.expected, check(*made, c.role, c.roleText, c.role == 0, true));
  }
}

// Each case spoils one thing in an otherwise complete copy. A domestic partner needs the domestic
// tax number even if it has an EU number, while for a foreign one either will do. A foreign postal
// code just has to be there, and a domestic one of three digits is too short. Country codes are
// accepted in lower case, and the Greek code GR goes with the EU prefix EL. A parcel number as
// place type replaces the street.
TEST_F(PartnerChecksTest, BankAccountTaxNumbersAndAddressOfACopyAreChecked) {
  const struct {
    const char* name;
    std::function<void(Partner&)> change;
    // Decides the level of the tax number findings: the same missing number is an error with 1
    // problem when true and a warning with 0 when false.
    bool strict;
    std::vector<Finding> expected;
    // Not simply the number of errors: several accounts in one field give an error that is not
    // counted.
    int problems;
  } cases[] = {
    {"complete", nullptr, true, {}, 0},
    {"no account", [](Partner& p) { p.bankaccount = ""; }, true, {{"P_TO_NO_BANKACCOUNT", W}}, 0},
    {"wrong account", [](Partner& p) { p.bankaccount = "12345678-12345678"; }, true, {{"P_TO_BANKACCOUNT", W}}, 0},
    {"two accounts", [](Partner& p) { p.bankaccount = "11111111-22222222,22222222-33333333"; }, true,
     {{"P_TO_MULTIPLEBANKACCOUNT", E}}, 0},
    {"two accounts, one wrong", [](Partner& p) { p.bankaccount = "11111111-22222222,123"; }, true,
     {{"P_TO_BANKACCOUNT", W}, {"P_TO_MULTIPLEBANKACCOUNT", E}}, 0},
    {"no tax number", [](Partner& p) { p.taxnr = ""; }, true, {{"P_TO_NO_TAXNR", E}}, 1},
    {"no tax number, lenient", [](Partner& p) { p.taxnr = ""; }, false, {{"P_TO_NO_TAXNR", W}}, 0},
    {"wrong check digit", [](Partner& p) { p.taxnr = "22222223-1-08"; }, true, {{"P_TO_TAXNR", E}}, 1},
    {"wrong check digit, lenient", [](Partner& p) { p.taxnr = "22222223-1-08"; }, false, {{"P_TO_TAXNR", W}}, 0},
    {"domestic with only an EU number",
     [](Partner& p) {
       p.taxnr = "";
       p.eutaxnr = "HU22222222";
     },
     true, {{"P_TO_NO_TAXNR", E}}, 1},
    {"foreign with an EU number only",
     [](Partner& p) {
       p.countrycode = "DE";
       p.taxnr = "";
       p.eutaxnr = "DE123456789";
     },
     true, {}, 0},
    {"foreign without numbers",
     [](Partner& p) {
       p.countrycode = "DE";
       p.taxnr = "";
     },
     true, {{"P_TO_NO_TAXNR", E}}, 1},
    {"foreign tax number of its own form",
     [](Partner& p) {
       p.countrycode = "de";
       p.taxnr = "12/345/67890";
     },
     true, {}, 0},
    {"Greek EU number",
     [](Partner& p) {
       p.countrycode = "gr";
       p.eutaxnr = "EL123456789";
     },
     true, {}, 0},
    {"German EU number at a domestic seat", [](Partner& p) { p.eutaxnr = "DE123456789"; }, true,
     {{"P_TO_COUNTRYEUTAXNR", W}}, 0},
    {"wrong EU number", [](Partner& p) { p.eutaxnr = "DE12345678"; }, true, {{"P_TO_EUTAXNR", W}}, 0},
    {"short domestic postal code", [](Partner& p) { p.zip = "123"; }, true, {{"P_TO_ZIPCODE", E}}, 1},
    {"short foreign postal code",
     [](Partner& p) {
       p.countrycode = "AT";
       p.zip = "123";
     },
     true, {}, 0},
    {"no foreign postal code",
     [](Partner& p) {
       p.countrycode = "AT";
       p.zip = "";
     },
     true, {{"P_TO_ZIPCODE", E}}, 1},
    {"no city", [](Partner& p) { p.city = ""; }, true, {{"P_TO_CITY", E}}, 1},
    {"no street", [](Partner& p) { p.placename = ""; }, true, {{"P_TO_PLACENAME", E}}, 1},
    {"a parcel number needs no street",
     [](Partner& p) {
       p.placetype = "HRSZ";
       p.placename = "";
     },
     true, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Invoice> made = withNewBuyer();
    if (c.change) c.change(*made->buyer);
    // The copy has no link, so each case starts with this warning. It is put in front here to keep
    // the table to what the case itself causes.
    std::vector<Finding> expected = {{"P_TO_NEW", W}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(expected, check(*made, 0, BUYER, true, c.strict));
    EXPECT_EQ(c.problems, made->problemCount);
  }
}

// The names are emptied so that a check of either real role would report an error; an empty result
// then shows that roles 2 and -1 are left out altogether.
TEST_F(PartnerChecksTest, OnlyTheRolesOfSellerAndBuyerAreChecked) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  made->buyer->name = "";
  made->seller->name = "";
  EXPECT_TRUE(check(*made, 2, BUYER, true, true).empty());
  EXPECT_TRUE(check(*made, -1, SELLER, true, true).empty());
  EXPECT_EQ(0, made->problemCount);
}

TEST_F(PartnerChecksTest, TheMessagesNameTheRoleAndTheDocument) {
  // On an incoming invoice partner 2 is the seller. Renamed before the draft, it has the same name
  // in the copy and in the database, and as a supplier it is not asked for the registration number
  // that is empty here.
  sql("update t_partner set name='Kiss János ev.', entrepreneur=1, companyregno='' where t_partner_id=2;");
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INCOMING);
  // Set after the draft is made; the flag is read from the stored partner at the time of the
  // check.
  sql("update t_partner set vendor=0 where t_partner_id=2;");
  // Partner 1 is the buyer here. Losing its default payment and its buyer flag leads to TO_PAYMENT
  // and TO_BUYER.
  sql("update t_partner set t_payment_1=NULL, buyer=0 where t_partner_id=1;");
  // An overdue document that partner 1 has not paid, which is the cause of TO_COUNTDEBT further
  // down.
  document(40, Invoice::INVOICE, "t_partner_2=1, deadline='2000-01-01', sum=100, settlement=0");
  made->seller->bankaccount = "11111111-22222222,22222222-33333333";
  made->seller->eutaxnr = "DE123456789";
  made->seller->zip = "12";
  made->seller->countrycode = "HU";
  // The label quotes the buyer's name even in messages about the seller. After the name is emptied
  // below, the last expected label starts with the date instead.
  const std::string label = "[Saját Kft. - 2024.03.15 - Szerkesztés alatt lévő bejövő számla]";
  // Cleared once for three calls: they append to the same list, and the expected messages below
  // are their results one after the other. The empty prefix leaves the codes bare.
  messages.clear();
  made->checkPartner(db, messages.list, "", 1, SELLER, false, true);
  made->checkPartner(db, messages.list, "", 0, BUYER, true, false);
  // Emptied after the second call, so the full check of the buyer has already run. The third call
  // then stops at the name and adds TO_NAME alone.
  made->buyer->name = "";
  made->checkPartner(db, messages.list, "", 0, BUYER, true, false);
  const std::vector<ShownMessage> expected = {
    {"FROM_CHANGED", "A(z) Eladó jelenlegi adatai eltérnek az elmentett adatoktól,\nezért szükség lehet a frissítésükre.",
     "Számla: Eladó adatai\n" + label},
    {"FROM_VENDOR", "A(z) Eladó jelenlegi adatai szerint nem Eladó a partnerek között.", "Számla: Eladó adatai\n" + label},
    {"FROM_MULTIPLEBANKACCOUNT", "Több bankszámlaszám rögzítéséhez használja a \"Partneradatok\" képernyőt!",
     "Partner: Bankszámlaszám\nEladó "},
    {"FROM_COUNTRYEUTAXNR", "A Partner közösségi adószáma és a székhelyében\nmeghatározott országa nem egyeznek!",
     "Partner: Közösségi adószám\nEladó (DE123456789 - Magyarország)"},
    {"FROM_ZIPCODE", "A(z) Eladó adatai között hiányos címadatok szerepelnek! (irányítószám)",
     "Számla: Eladó adatai : Irányítószám\n" + label},
    {"TO_BUYER", "A(z) Vevő jelenlegi adatai szerint nem \"Vevő\" a partnerek között.",
     "Számla: Vevő adatai\n" + label},
    {"TO_PAYMENT",
     "A(z) Vevő adatai között nem szerepel alapértelmezett fizetési mód.\nKívánja a számla fizetési módját "
     "alapértelmezetté tenni?",
     "Számla: Fizetési mód\n" + label},
    {"TO_COUNTDEBT", "A(z) Vevő ( Saját Kft. ) \nkifizetetlen számlával rendelkezik!", "Számla: Vevő adatai: Név\n" + label},
    {"TO_NAME", "A(z) Vevő nevének megadása kötelező!", "Számla: Vevő adatai: Név\n[2024.03.15 - Szerkesztés alatt lévő "
                                                        "bejövő számla]"},
  };
  EXPECT_EQ(expected, messages.shown());
  // Partner messages belong to the document as a whole, so unlike those about lines they carry no
  // row and no extra text.
  for (FX::FXint i = 0; i < messages.list.no(); i++) {
    EXPECT_EQ(nullptr, messages.list[i]->intData);
    EXPECT_EQ(nullptr, messages.list[i]->textData);
  }
}

// One partner is named like a sole trader without being recorded as one, the other is recorded
// without such a name, so both directions of the comparison give their text. Each quotes the name
// of the partner it is about, while the label keeps the buyer's name.
TEST_F(PartnerChecksTest, TheSoleTraderMessagesQuoteThePartnersName) {
  sql("update t_partner set name='Kiss János ev.', entrepreneur=0 where t_partner_id=2;");
  // NULL is used here, where other tests store an empty text; both count as a missing registration
  // number.
  sql("update t_partner set entrepreneur=1, companyregno=NULL where t_partner_id=1;");
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  const std::string label = "[Kiss János ev. - 2024.03.15 - Szerkesztés alatt lévő kimenő számla]";
  messages.clear();
  made->checkPartner(db, messages.list, "", 0, BUYER, true, false);
  made->checkPartner(db, messages.list, "", 1, SELLER, false, true);
  const std::vector<ShownMessage> expected = {
    {"TO_ENTREPRENEUR",
     "A(z) Vevő (\"Kiss János ev.\") a neve alapján egyéni vállalkozó,\nde a rendszerben ez még nem került rögzítésre!",
     "Számla: Vevő adatai\n" + label},
    {"FROM_ENTREPRENAME",
     "A(z) Eladó (\"Saját Kft.\") a neve alapján nem egyéni vállalkozó,\nde a rendszerben mégis akként szerepel!",
     "Számla: Eladó adatai: Név\n" + label},
    {"FROM_ENTREPREREGNO",
     "A(z) Eladó (\"Saját Kft.\") egyéni vállalkozó,\nde a nyilvántartási száma nem szerepel a rendszerben tárolt "
     "adatok között!",
     "Számla: Eladó adatai:\n" + label},
  };
  EXPECT_EQ(expected, messages.shown());
}

TEST_F(PartnerChecksTest, OverdueUnpaidDocumentsOfTheBuyerCountAsDebt) {
  // A deadline long past, like the one in 2999 below, keeps the outcome independent of the day on
  // which the test runs.
  const std::string overdue = "deadline='2000-01-01', sum=100, settlement=0";
  document(10, Invoice::INVOICE, "t_partner_2=2, " + overdue);
  // Overdue but settled in full, 100 of 100, so nothing is owed.
  document(11, Invoice::INVOICE, "t_partner_2=2, deadline='2000-01-01', sum=100, settlement=100");
  document(12, Invoice::INVOICE, "t_partner_2=2, deadline='2999-01-01', sum=100, settlement=0");
  // Balanced by a storno.
  document(13, Invoice::INVOICE, "t_partner_2=2, " + overdue);
  // Takes back the 100 of document 13, of which nothing was paid: 100 - 100 leaves 0, so 13 is no
  // debt.
  document(14, Invoice::STORNO, "t_partner_2=2, t_invoice_1=13, sum=-100");
  // A storno that takes more back than was paid does not balance.
  document(15, Invoice::INVOICE, "t_partner_2=2, " + overdue);
  // Here the storno has paid back 100 itself, although document 15 never received a payment. The
  // two do not cancel out, and 15 still counts.
  document(16, Invoice::STORNO, "t_partner_2=2, t_invoice_1=15, sum=-100, settlement=-100");
  document(17, Invoice::CORRECTION, "t_partner_2=2, " + overdue);
  // A correction balanced by a storno, as an invoice is.
  document(23, Invoice::CORRECTION, "t_partner_2=2, " + overdue);
  document(24, Invoice::STORNO, "t_partner_2=2, t_invoice_1=23, sum=-100");
  document(18, Invoice::PROFORMA, "t_partner_2=2, " + overdue);
  document(19, Invoice::ADVANCE_REQUEST, "t_partner_2=2, " + overdue);
  document(20, Invoice::OPEN_INVOICE, "t_partner_2=2, " + overdue);
  document(21, Invoice::OFFER, "t_partner_2=2, " + overdue);
  // The parties are swapped: partner 1 is the buyer and owes this one. It must raise the count of
  // partner 1 and leave that of partner 2 alone.
  document(22, Invoice::INVOICE, "t_partner_2=1, t_partner_1=2, " + overdue);
  // The five include 10, 15 and 17. Document 11 is paid, 12 is not yet due, and 13 and 23 are
  // balanced by their stornos.
  EXPECT_EQ(5, Invoice::countPartnerDebt(db, 2));
  EXPECT_EQ(1, Invoice::countPartnerDebt(db, 1));
  // A partner without documents, even an unknown id, gives 0 and not an error.
  EXPECT_EQ(0, Invoice::countPartnerDebt(db, 99));

  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  // However many documents are overdue, the buyer gets one warning.
  EXPECT_EQ((std::vector<Finding>{{"P_TO_COUNTDEBT", W}}), check(*made, 0, BUYER, true, false));
  // The debt is looked up as buyer whatever role the partner plays here.
  std::unique_ptr<Invoice> incoming = draft(Invoice::OPEN_INCOMING);
  EXPECT_EQ((std::vector<Finding>{{"P_FROM_COUNTDEBT", W}}), check(*incoming, 1, SUPPLIER, true, true));
}

}
