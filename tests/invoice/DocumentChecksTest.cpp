/*
 * Runs the validation of draft invoices against a test database and compares the reported
 * messages, their order, level, text and location, with tables of expected results. Most tests
 * build a fresh draft, change a few of its fields, run either the whole sequence through
 * checkInvoice() or one check directly, and then read the findings back from a message list. Two
 * results are kept apart throughout: the list holds warnings and errors, while the document's
 * problemCount grows with errors only. The expected dates rest on a current day of 2024.03.15. A
 * last test, outside the fixture, compares the filling of message texts with the general
 * formatter.
 */
#include "CheckTestSupport.h"
#include "InvoiceCheckMessages.h"
#include "VATItem.h"

#include <map>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Message;

namespace {

const unsigned E = Message::LEVEL_ERROR;
const unsigned W = Message::LEVEL_WARNING;

// Fixture shared by the document tests. GoogleTest builds a new instance for each TEST_F, so
// nothing collected in one test reaches another, but the rows of a table inside one test do share
// it.
class DocumentChecksTest : public DocumentCheckTest {
protected:
  // Collects what the checks report. Table loops clear it before each run, otherwise the findings
  // of the previous row would be compared again.
  CheckMessages messages;

  // One fault for nearly every step of the sequence: a line without
  // quantity, no payment mode, a delivered line beyond the stock, a buyer
  // copy without bank account, a seller copy that moved, a fulfilment long
  // before the issue date of yesterday, a deadline before it, a pending
  // currency change and a negative payable total.
  void spoil(Invoice& made) {
    // The draft's own line loses its quantity, which gives the ZERO_QUANTITY error in all
    // statuses, since line checks run for each of them.
    made.items[0]->setQuantity(dec("0"));
    InvoiceItem* delivered = productLine(&made, "150", "1000");
    // The delivery source serves two faults at once: the quantity of 150 goes beyond the stock,
    // and a pending currency change is refused only while an advance or delivered line would be
    // lost.
    delivered->sourceType = InvoiceItem::SOURCE_DELIVERY;
    // An empty payment mode also means a delay of zero days, so the expected deadline becomes the
    // issue date itself, 2024.03.14. The deadline set below therefore has to be 2024.03.13 to be
    // too early.
    made.setPayment("");
    made.created = "2024.03.14";
    // Fifteen days before the issue date of 2024.03.14 is 2024.02.28, so a fulfilment on
    // 2024.02.01 is well outside the accepted distance.
    made.compilance = "2024.02.01";
    made.deadline = "2024.03.13";
    made.previousCurrency = "EUR";
    made.buyer->bankaccount = "";
    made.seller->city = "Pécs";
    made.calculate();
    // Set after calculate(), so that the negative total is the value the checks see and no later
    // step of the setup can replace it.
    made.payable = dec("-5");
  }
};

TEST_F(DocumentChecksTest, ACleanDocumentPassesTheChecksOfItsStatus) {
  const struct {
    Invoice::STATUS_TYPE status;
    // Findings in the order they are reported. Both the order and the level are compared, so
    // moving a check within the sequence breaks the test even if the same messages appear.
    std::vector<Finding> expected;
  } cases[] = {
    {Invoice::OPEN_INVOICE, {}},
    // A storno or correction recorded without its base document.
    {Invoice::OPEN_STORNO, {{"T_COMPILANCE_WARNING", W}, {"T_COMMENT_ERROR", E}}},
    {Invoice::OPEN_CORRECTION, {{"T_COMPILANCE_WARNING", W}, {"T_COMMENT_ERROR", E}}},
    {Invoice::OPEN_ADVANCE, {}},
    {Invoice::OPEN_INCOMING, {}},
    {Invoice::OPEN_INCOMING_DELIVERY, {}},
    {Invoice::OPEN_OFFER, {}},
    {Invoice::OPEN_PROFORMA, {}},
    {Invoice::OPEN_ADVANCE_REQUEST, {}},
    {Invoice::OPEN_DELIVERY, {}},
    {Invoice::OPEN_ORDER, {}},
    {Invoice::PRODUCT_ISSUE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    std::unique_ptr<Invoice> made = draft(c.status);
    messages.clear();
    // The return value counts messages of both levels, so a storno gives 2 here, for one warning
    // and one error.
    EXPECT_EQ(int(c.expected.size()), made->checkInvoice(db, messages.list, "T_", c.status));
    EXPECT_EQ(c.expected, messages.findings());
    // Rows with findings hold exactly one error next to one warning, hence a counter of 1 and not
    // 2.
    EXPECT_EQ(c.expected.empty() ? 0 : 1, made->problemCount);
  }
}

// Pins the sequence of each status with a document that fails nearly everywhere. The same fault
// can weigh differently: a missing payment mode is an error on an invoice but a warning on an
// offer, and a changed seller is an error on own documents but a warning on incoming ones.
TEST_F(DocumentChecksTest, EachStatusRunsItsOwnChecksInItsOwnOrder) {
  const Finding zero = {"T_ZERO_QUANTITY", E};
  const Finding payment = {"T_CHOOSE_PAYMENT", E};
  const Finding paymentWarning = {"T_CHOOSE_PAYMENT", W};
  const Finding stock = {"T_MUCH_ITEM", W};
  const Finding buyerAccount = {"T_TO_NO_BANKACCOUNT", W};
  const Finding ownSellerChanged = {"T_FROM_CHANGED", E};
  const Finding supplierChanged = {"T_FROM_CHANGED", W};
  const Finding distance = {"T_CREATEDATECOMPILANCE_DIFFERENCE", W};
  const Finding issueDate = {"T_CREATEDATE_WARNING", W};
  const Finding deadline = {"T_DEADLINE_WARNING", W};
  const Finding currency = {"T_CHANGE_CURRENCY_ERROR", E};
  const Finding negative = {"T_NEGATIVE_ERROR", E};
  const Finding reminder = {"T_COMPILANCE_WARNING", W};
  const Finding comment = {"T_COMMENT_ERROR", E};
  const struct {
    Invoice::STATUS_TYPE status;
    std::vector<Finding> expected;
    // Number of errors among the expected findings. For OPEN_INVOICE there are ten messages, of
    // which zero, payment, ownSellerChanged, currency and negative are errors, which makes 5.
    int problems;
  } cases[] = {
    {Invoice::OPEN_INVOICE,
     {zero, payment, stock, buyerAccount, ownSellerChanged, distance, issueDate, deadline, currency, negative}, 5},
    {Invoice::PRODUCT_ISSUE,
     {zero, payment, stock, buyerAccount, ownSellerChanged, distance, issueDate, deadline, currency, negative}, 5},
    {Invoice::OPEN_STORNO, {zero, payment, stock, buyerAccount, ownSellerChanged, issueDate, reminder, comment}, 4},
    {Invoice::OPEN_CORRECTION, {zero, payment, stock, buyerAccount, ownSellerChanged, issueDate, reminder, comment}, 4},
    {Invoice::OPEN_ADVANCE, {zero, paymentWarning, issueDate, buyerAccount, ownSellerChanged}, 2},
    {Invoice::OPEN_INCOMING, {zero, payment, supplierChanged, buyerAccount, deadline, currency}, 3},
    {Invoice::OPEN_ORDER, {zero, payment, supplierChanged, buyerAccount, deadline, currency}, 3},
    {Invoice::OPEN_INCOMING_DELIVERY, {zero, paymentWarning, supplierChanged, buyerAccount, deadline}, 1},
    {Invoice::OPEN_OFFER, {zero, paymentWarning, buyerAccount, ownSellerChanged}, 2},
    {Invoice::OPEN_PROFORMA, {zero, paymentWarning, issueDate, deadline, buyerAccount, ownSellerChanged}, 2},
    {Invoice::OPEN_ADVANCE_REQUEST, {zero, paymentWarning, deadline, buyerAccount, ownSellerChanged}, 2},
    {Invoice::OPEN_DELIVERY, {zero, paymentWarning, deadline, stock, ownSellerChanged, buyerAccount}, 2},
    // Issued documents and other kinds get the line checks only.
    {Invoice::INVOICE, {zero}, 1},
    {Invoice::OPEN_ORDER_CONFIRMATION, {zero}, 1},
    {Invoice::LIST_INVOICES, {zero}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    std::unique_ptr<Invoice> made = draft(c.status);
    spoil(*made);
    messages.clear();
    // A leftover value that checkInvoice() has to reset. Without the reset an invoice would end at
    // 9 + 5 = 14, and the payment check would also see a nonzero counter and choose its other
    // text.
    made->problemCount = 9;
    EXPECT_EQ(int(c.expected.size()), made->checkInvoice(db, messages.list, "T_", c.status));
    EXPECT_EQ(c.expected, messages.findings());
    EXPECT_EQ(c.problems, made->problemCount);
  }
}

TEST_F(DocumentChecksTest, TheResultCountsOnlyTheMessagesOfThisRun) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_STORNO);
  // A message from before the run stays in the list but is left out of the result: the list ends
  // with 3 entries while checkInvoice() returns 2.
  messages.list.append(new Message("OLD", E, "", ""));
  EXPECT_EQ(2, made->checkInvoice(db, messages.list, "T_", Invoice::OPEN_STORNO));
  EXPECT_EQ(3, messages.list.no());
  // A single check called on its own adds to the counter without resetting it.
  made->checkComment(db, messages.list, "T_");
  // The run leaves one error, the missing reference in the comment, and the separate
  // checkComment() call reports it again, so 1 + 1 = 2.
  EXPECT_EQ(2, made->problemCount);
}

// The label is made once per check for all its messages: each check names
// the document as it stands then, and a single check afterwards too.
TEST_F(DocumentChecksTest, EveryCheckNamesTheDocumentAsItStandsThen) {
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  spoil(*made);
  // Returns how many messages carry a document label and compares each of these labels with the
  // expected one. The label is the part of the location from the first '[' to its end; locations
  // without a bracket are skipped and not counted.
  auto labelled = [&](const std::string& label) {
    int naming = 0;
    for (FX::FXint i = 0; i < messages.list.no(); i++) {
      const std::string location = str(messages.list[i]->location);
      if (location.find("[") == std::string::npos) continue;
      naming++;
      EXPECT_EQ(label, location.substr(location.find('['))) << str(messages.list[i]->code);
    }
    return naming;
  };
  messages.clear();
  made->checkInvoice(db, messages.list, "T_", Invoice::OPEN_INVOICE);
  // The lower bound makes sure that labels were really compared: with no labelled message the loop
  // would pass without testing anything. The date in the label is the issue date set by spoil().
  EXPECT_LT(5, labelled("[Vevő Bt. - 2024.03.14 - Szerkesztés alatt lévő kimenő számla]"));
  // The same document object is changed between two runs, so a label kept from the first run would
  // show the old buyer and date and fail the next comparison.
  made->buyer->name = "Másik Bt.";
  made->created = "2024.03.12";
  messages.clear();
  made->checkInvoice(db, messages.list, "T_", Invoice::OPEN_INVOICE);
  EXPECT_LT(5, labelled("[Másik Bt. - 2024.03.12 - Szerkesztés alatt lévő kimenő számla]"));
  messages.clear();
  // A reference, once set, goes in front of the buyer's name in the label. The payable total is
  // still negative, so checkSum() yields exactly one message to read it from.
  made->reference = "R-1";
  made->checkSum(messages.list, "T_");
  EXPECT_EQ(1, labelled("[R-1 - Másik Bt. - 2024.03.12 - Szerkesztés alatt lévő kimenő számla]"));
}

TEST_F(DocumentChecksTest, TheStatusAndTheClassDecideHowMuchAMissingTaxNumberWeighs) {
  // The update has no condition, so both sides of the documents drafted afterwards lack a tax
  // number and each row can expect a message for the buyer and one for the seller.
  sql("update t_partner set taxnr=NULL;");
  const struct {
    Invoice::STATUS_TYPE status;
    // Goes into novat. The value 4 raises the buyer's missing tax number from warning to error;
    // the seller's level follows from the status alone, as a warning for advances, offers,
    // proformas and advance requests and as an error for the other statuses listed.
    int documentClass;
    std::vector<Finding> expected;
  } cases[] = {
    {Invoice::OPEN_INVOICE, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", E}}},
    {Invoice::OPEN_INVOICE, 4, {{"T_TO_NO_TAXNR", E}, {"T_FROM_NO_TAXNR", E}}},
    {Invoice::PRODUCT_ISSUE, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", E}}},
    {Invoice::OPEN_STORNO, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", E}}},
    {Invoice::OPEN_CORRECTION, 4, {{"T_TO_NO_TAXNR", E}, {"T_FROM_NO_TAXNR", E}}},
    {Invoice::OPEN_ADVANCE, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", W}}},
    {Invoice::OPEN_OFFER, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", W}}},
    {Invoice::OPEN_PROFORMA, 4, {{"T_TO_NO_TAXNR", E}, {"T_FROM_NO_TAXNR", W}}},
    {Invoice::OPEN_ADVANCE_REQUEST, 0, {{"T_TO_NO_TAXNR", W}, {"T_FROM_NO_TAXNR", W}}},
    {Invoice::OPEN_DELIVERY, 0, {{"T_FROM_NO_TAXNR", E}, {"T_TO_NO_TAXNR", W}}},
    {Invoice::OPEN_INCOMING, 0, {{"T_FROM_NO_TAXNR", E}, {"T_TO_NO_TAXNR", W}}},
    {Invoice::OPEN_INCOMING_DELIVERY, 4, {{"T_FROM_NO_TAXNR", E}, {"T_TO_NO_TAXNR", E}}},
    {Invoice::OPEN_ORDER, 0, {{"T_FROM_NO_TAXNR", E}, {"T_TO_NO_TAXNR", W}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    std::unique_ptr<Invoice> made = draft(c.status);
    made->novat = c.documentClass;
    messages.clear();
    made->checkInvoice(db, messages.list, "T_", c.status);
    // Keeps only the tax number messages in their reported order, because the order differs as
    // well: outgoing invoices name the buyer first, while deliveries and incoming documents name
    // the seller first.
    std::vector<Finding> taxNumbers;
    for (const Finding& found : messages.findings()) {
      if (found.code.find("NO_TAXNR") != std::string::npos) taxNumbers.push_back(found);
    }
    EXPECT_EQ(c.expected, taxNumbers);
  }
}

TEST_F(DocumentChecksTest, TheUsersMessageSettingsApplyToTheChecks) {
  // The entries are comma separated, leave out the "T_" prefix of the caller and may be shorter
  // than the code: CHANGE_CURRENCY drops T_CHANGE_CURRENCY_ERROR, and DEADLINE below raises
  // T_DEADLINE_WARNING to an error.
  settings->DropMessages->setValue("ZERO_QUANTITY,CHANGE_CURRENCY");
  settings->ErrorMessages->setValue("DEADLINE");
  Korvane::RewritingMessageList rewriting(&app);
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  spoil(*made);
  made->checkInvoice(db, rewriting, "T_", Invoice::OPEN_INVOICE);
  std::vector<Finding> found;
  for (FX::FXint i = 0; i < rewriting.no(); i++) {
    found.push_back({str(rewriting[i]->code), rewriting[i]->level});
    // The code and level are copied before the message is deleted. The list still holds the
    // pointers afterwards, so its entries must not be read after this loop.
    delete rewriting[i];
  }
  // Eight of the ten messages of a spoiled invoice remain, in their old order. Only the deadline
  // has changed its level.
  EXPECT_EQ((std::vector<Finding>{{"T_CHOOSE_PAYMENT", E},
                                  {"T_MUCH_ITEM", W},
                                  {"T_TO_NO_BANKACCOUNT", W},
                                  {"T_FROM_CHANGED", E},
                                  {"T_CREATEDATECOMPILANCE_DIFFERENCE", W},
                                  {"T_CREATEDATE_WARNING", W},
                                  {"T_DEADLINE_WARNING", E},
                                  {"T_NEGATIVE_ERROR", E}}),
            found);
  // The counter belongs to the checks, whatever the settings show.
  EXPECT_EQ(5, made->problemCount);
}

TEST_F(DocumentChecksTest, AStornoOfAStoredDocumentLeavesThePartnersAlone) {
  const struct {
    int baseId;
    // Only a positive base id, a stored document, skips the partner checks. The emptied buyer city
    // works as the probe: its message appears exactly when the partners are checked.
    bool partnersChecked;
  } cases[] = {{7, false}, {0, true}, {-1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baseId);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_STORNO);
    made->buyer->city = "";
    made->baseInvoiceId = c.baseId;
    made->comment = "2024/000001";
    messages.clear();
    made->checkInvoice(db, messages.list, "T_", Invoice::OPEN_STORNO);
    EXPECT_EQ(c.partnersChecked, messages.find("T_TO_CITY") != nullptr);
    // The reminder about the fulfilment date has a different limit from the partner checks. With
    // id 0 the partners are checked but no reminder comes; only a negative id brings both.
    EXPECT_EQ(c.baseId < 0, messages.find("T_COMPILANCE_WARNING") != nullptr);
  }
}

// The deadline exemption needs both conditions, the status OPEN_INVOICE and a proforma as base. An
// offer as base, or a product issue made from a proforma, is still warned.
TEST_F(DocumentChecksTest, AnInvoiceOfAProFormaKeepsItsDeadline) {
  const struct {
    Invoice::STATUS_TYPE status;
    int baseStatus;
    bool warned;
  } cases[] = {{Invoice::OPEN_INVOICE, Invoice::PROFORMA, false},
               {Invoice::OPEN_INVOICE, Invoice::OFFER, true},
               {Invoice::PRODUCT_ISSUE, Invoice::PROFORMA, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    std::unique_ptr<Invoice> made = draft(c.status);
    made->baseStatus = c.baseStatus;
    // Seven days before the expected 2024.03.23, so the warning would come in each row if the base
    // did not matter.
    made->deadline = "2024.03.16";
    messages.clear();
    made->checkInvoice(db, messages.list, "T_", c.status);
    EXPECT_EQ(c.warned, messages.find("T_DEADLINE_WARNING") != nullptr);
  }
}

// Two independent choices are tested in all four combinations: problemCount before the call
// selects the wording, and asError selects the level and whether the counter grows.
TEST_F(DocumentChecksTest, AMissingPaymentModeIsNamedByTheCounterAndWeighedByTheCaller) {
  const char* chosen = "A számlához nem választott ki fizetési módot!";
  const char* required = "A számlához kötelező fizetési módot kiválasztani!";
  const struct {
    // With 0 the text says that no mode was chosen; with a problem already counted it says that
    // choosing one is mandatory. As an error the counter goes from 2 to 3, as a warning it stays
    // at 2.
    int counterBefore;
    bool asError;
    const char* text;
    unsigned level;
    int counterAfter;
  } cases[] = {{0, true, chosen, E, 1}, {0, false, chosen, W, 0}, {2, true, required, E, 3}, {2, false, required, W, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->setPayment("");
    made->problemCount = c.counterBefore;
    messages.clear();
    made->checkPayment(messages.list, "X", c.asError);
    ASSERT_EQ(1, messages.list.no());
    const Message* message = messages.list[0];
    // The code is the caller's prefix put directly in front of the check's own name, with no
    // separator added.
    EXPECT_EQ("XCHOOSE_PAYMENT", str(message->code));
    EXPECT_EQ(c.level, message->level);
    EXPECT_EQ(c.text, str(message->text));
    EXPECT_EQ("Számla: Fizetési mód\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő kimenő számla]",
              str(message->location));
    EXPECT_EQ(nullptr, message->intData);
    EXPECT_EQ(nullptr, message->focusEvent);
    EXPECT_EQ(nullptr, message->repairEvent);
    EXPECT_EQ(c.counterAfter, made->problemCount);
  }
  // After a counted line problem the whole sequence asks for the mode.
  std::unique_ptr<Invoice> empty = draft(Invoice::OPEN_ADVANCE);
  empty->setPayment("");
  // Removing the line makes an earlier check count a problem, so the payment check later in the
  // sequence starts from a nonzero counter. The level remains a warning because an advance does
  // not treat the missing mode as an error.
  empty->eraseItem(0);
  messages.clear();
  empty->checkInvoice(db, messages.list, "T_", Invoice::OPEN_ADVANCE);
  ASSERT_NE(nullptr, messages.find("T_CHOOSE_PAYMENT"));
  EXPECT_EQ(required, str(messages.find("T_CHOOSE_PAYMENT")->text));
  EXPECT_EQ(W, messages.find("T_CHOOSE_PAYMENT")->level);
}

// Checks the format first, then the order of numbers, then the distance from today. A format error
// or a date before the last issued one is reported alone, without the warnings that compare with
// today.
TEST_F(DocumentChecksTest, TheIssueDateKeepsTheOrderOfTheNumbersAndFollowsToday) {
  const struct {
    const char* created;
    // Last issued date, empty if there is none. It may use dashes, while the document's own date
    // must use dots: "2024-03-15" as issue date is a format error.
    const char* lastIssued;
    // A date after today, such as 2024.03.16, brings CREATEDATE_FUTURE on top of the warning,
    // unless future dates are accepted or the last issued document already has that date.
    Invoice::FUTUREDATE_TYPE future;
    // When false, only the format is checked: 2024.03.01 passes although it is before both the
    // last issued date and today.
    bool numbered;
    std::vector<std::string> expected;
    int problems;
  } cases[] = {
    {"2024.03.15", "2024.03.10", Invoice::FUTUREDATE_DEFAULT, true, {}, 0},
    {"2024.03.14", "2024.03.10", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_WARNING"}, 0},
    {"2024.03.09", "2024.03.10", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_ERROR"}, 1},
    // The last issued date is stored with dashes.
    {"2024.03.09", "2024-03-10", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_ERROR"}, 1},
    {"2024.03.16", "2024.03.10", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_WARNING", "CREATEDATE_FUTURE"}, 0},
    {"2024.03.16", "2024.03.10", Invoice::FUTUREDATE_ACCEPTED, true, {"CREATEDATE_WARNING"}, 0},
    {"2024.03.16", "", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_WARNING", "CREATEDATE_FUTURE"}, 0},
    {"2024.03.16", "2024.03.16", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_WARNING"}, 0},
    {"2024.03.01", "2024.03.10", Invoice::FUTUREDATE_DEFAULT, false, {}, 0},
    {"2024-03-15", "", Invoice::FUTUREDATE_DEFAULT, false, {"CREATEDATE_FORMATERROR"}, 1},
    {"2024.13.01", "", Invoice::FUTUREDATE_DEFAULT, true, {"CREATEDATE_FORMATERROR"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.created) + " after " + c.lastIssued);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->created = c.created;
    made->lastGeneratedDate = c.lastIssued;
    made->setFutureDate(c.future);
    made->problemCount = 0;
    messages.clear();
    made->checkCreateDate(db, messages.list, "", c.numbered);
    EXPECT_EQ(c.expected, messages.codes());
    EXPECT_EQ(c.problems, made->problemCount);
  }
}

TEST_F(DocumentChecksTest, TheDocumentLevelMessagesCarryTheirTextsAndLocations) {
  const std::string label = "[Vevő Bt. - 2024.03.16 - Szerkesztés alatt lévő kimenő számla]";
  // One document with all the faults at once. The expected list follows the order of the calls
  // below, so the calls and the list have to be changed together.
  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  made->created = "2024.03.16";
  // The earliest accepted fulfilment for an issue on 2024.03.16 is 2024.03.01, fifteen days
  // earlier, and 2024.02.29 is the day before it.
  made->compilance = "2024.02.29";
  // The delay of the draft's payment mode is 8 days, so the text proposes 2024.03.16 + 8 =
  // 2024.03.24 in place of this date.
  made->deadline = "2024.03.17";
  made->comment = "";
  made->payable = dec("-0.01");
  made->previousCurrency = "EUR";
  // An advance line makes the currency change a refused one; with only entered lines
  // checkWantedCurrency() would accept it without a message.
  made->items[0]->sourceType = InvoiceItem::SOURCE_ADVANCE;
  made->checkCreateDate(db, messages.list, "", true);
  made->checkCreateDateCompilanceDifferences(db, messages.list, "");
  made->checkDeadline(db, messages.list, "", true);
  made->warningCompilance(db, messages.list, "");
  made->checkWantedCurrency(db, messages.list, "");
  made->checkSum(messages.list, "");
  made->checkComment(db, messages.list, "");
  // A second call is needed because the order error and the today warnings exclude each other. The
  // date is given with dashes and has to appear with dots in the text.
  made->lastGeneratedDate = "2024-03-20";
  made->checkCreateDate(db, messages.list, "", true);
  const std::vector<ShownMessage> expected = {
    {"CREATEDATE_WARNING",
     "A Kiállítás dátuma eltér az aktuális dátumtól, ezért szükség lehet a kiállítási dátum átállítására\n"
     "\"2024.03.16\" dátumról \"2024.03.15\" dátumra.",
     "Számla: Kiállítás dátuma\n" + label},
    {"CREATEDATE_FUTURE",
     "A Kiállítás dátuma későbbi, mint a mai nap. Biztosan szeretné, hogy\n \"2024.03.16\"-ig ne lehessen számlát "
     "rögzíteni? (a sorszámozás folyamatossága miatt)",
     "Számla: Kiállítás dátuma\n" + label},
    {"CREATEDATECOMPILANCE_DIFFERENCE",
     "A Teljesítési határidő dátuma ( \"2024.02.29\" ) és a Kiállítás dátuma ( \"2024.03.16\" ) \nközötti "
     "különbség meghaladja a 15 napot! ( legkorábbi dátum: \"2024.03.01\" )",
     "Számla: Teljesítési határidő\n" + label},
    {"DEADLINE_WARNING",
     "A kiválasztott fizetési mód, valamint a kiállítás dátuma miatt szükség lehet a fizetési határidő "
     "átállítására\n\"2024.03.17\" dátumról \"2024.03.24\" dátumra.",
     "Számla: Fizetési határidő\n" + label},
    {"COMPILANCE_WARNING",
     "A Teljesítési határidő dátumának az eredeti számlán szereplő\nTeljesítési határidő dátumával azonosnak kell "
     "lennie!",
     "Számla: Teljesítés dátuma\n" + label},
    {"CHANGE_CURRENCY_ERROR",
     "A pénznem megváltoztatásával (HUF->EUR) a beillesztett előlegek és szállítólevélből származó tételek "
     "elvesznek!",
     "Számla / Pénznem\n" + label},
    {"NEGATIVE_ERROR", "A számla végösszege negatív!", "Számla: Végösszeg\n" + label},
    {"COMMENT_ERROR", "A számla megjegyzésében nem szerepel a hivatkozott számla sorszáma!",
     "Számla: Megjegyzés\n" + label},
    {"CREATEDATE_ERROR",
     "A Kiállítás dátuma a sorszámozás folyamatossága miatt\nnem lehet régebbi, mint a legutóbbi: \"2024.03.20\"",
     "Számla: Kiállítás dátuma\n" + label},
  };
  ASSERT_EQ(expected, messages.shown());
  // The refused currency travels with the message as separate data, besides being part of the
  // text. The pointer is asserted first because the next line dereferences it.
  ASSERT_NE(nullptr, messages.find("CHANGE_CURRENCY_ERROR")->textData);
  EXPECT_EQ("EUR", str(*messages.find("CHANGE_CURRENCY_ERROR")->textData));
}

// The limit itself is accepted: for an issue on 2024.03.16 the earliest date is 2024.03.01 and
// that fulfilment passes, while an issue one day later moves the limit to 2024.03.02 and the same
// fulfilment is reported.
TEST_F(DocumentChecksTest, AFulfilmentMoreThanFifteenDaysBeforeTheIssueIsReported) {
  const struct {
    const char* fulfilment;
    const char* issue;
    // Issue date minus 15 days across month and year ends. For 03.05 this is 02.19 in the leap
    // year 2024 but 02.18 in 2023. The day 2024.04.31 is read as 05.01, which gives 04.16.
    const char* earliest;  // empty: no message
  } cases[] = {
    {"2024.03.01", "2024.03.17", "2024.03.02"},
    {"2024.03.01", "2024.03.16", ""},
    {"2024.03.20", "2024.03.16", ""},
    {"2023.12.01", "2024.01.10", "2023.12.26"},
    {"2024.02.01", "2024.03.05", "2024.02.19"},
    {"2023.02.01", "2023.03.05", "2023.02.18"},
    // The 31st of a short month rolls into the next.
    {"2024.03.16", "2024.04.31", "2024.04.16"},
    {"2024-02-01", "2024.03.05", ""},
    {"2024.02.00", "2024.03.05", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fulfilment) + " " + c.issue);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->compilance = c.fulfilment;
    made->created = c.issue;
    messages.clear();
    made->checkCreateDateCompilanceDifferences(db, messages.list, "");
    // An empty string stands for silence, which covers fulfilments within the limit, those after
    // the issue date, and dates that cannot be read, such as one with dashes or a day 00.
    if (*c.earliest == 0) {
      EXPECT_EQ(0, messages.list.no());
      continue;
    }
    ASSERT_EQ(1, messages.list.no());
    EXPECT_EQ(W, messages.list[0]->level);
    const std::string text = str(messages.list[0]->text);
    EXPECT_NE(std::string::npos, text.find(std::string("( legkorábbi dátum: \"") + c.earliest + "\" )")) << text;
  }
}

TEST_F(DocumentChecksTest, TheExpectedDeadlineIsTheIssueDatePlusThePaymentDelay) {
  // Two modes with unusable delays. A negative and a NULL delay both count as zero days, like an
  // unset mode, so the expected deadline is the issue date.
  sql("insert into t_payment (t_payment_id, name, delay) values (20, 'Hibás', -3), (21, 'Üres', NULL);");
  const struct {
    const char* payment;
    const char* issue;
    // With a delay of 8 days, 2024.02.25 gives 2024.03.04 across the leap day and 2023.12.28 gives
    // 2024.01.05. The nonexistent 2024.04.31 rolls over to 2024.05.01 even with no delay to add.
    const char* expected;
  } cases[] = {
    {"Átutalás", "2024.03.15", "2024.03.23"},
    {"Átutalás", "2024.02.25", "2024.03.04"},
    {"Átutalás", "2023.12.28", "2024.01.05"},
    {"Készpénz", "2024.04.31", "2024.05.01"},
    {"Csekk", "2024.03.15", "2024.03.20"},
    {"Barter", "2024.03.15", "2024.03.15"},
    {"Hibás", "2024.03.15", "2024.03.15"},
    {"Üres", "2024.03.15", "2024.03.15"},
    {"", "2024.03.15", "2024.03.15"},
    // A date that does not read gives the deadline back.
    {"Átutalás", "2024-03-15", "2024.03.23"},
    {"Átutalás", "2024.03.32", "2024.03.23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.payment) + " " + c.issue);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->setPayment(c.payment);
    EXPECT_EQ(c.expected, str(made->getDateWithOffset(db, c.issue)));
  }
}

TEST_F(DocumentChecksTest, ADeadlineBeforeTheExpectedOneIsWarnedWhenTheStatusAsks) {
  const struct {
    const char* deadline;
    // Switches only the comparison with the expected 2024.03.23. The format is checked in both
    // cases, so an empty deadline is an error even when this is false.
    bool checkDelay;
    std::vector<Finding> expected;
  } cases[] = {
    {"2024.03.23", true, {}},
    {"2024.04.01", true, {}},
    {"2024.03.22", true, {{"DEADLINE_WARNING", W}}},
    {"2024.03.01", false, {}},
    {"2024-03-23", true, {{"DEADLINE_FORMATERROR", E}}},
    {"", false, {{"DEADLINE_FORMATERROR", E}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deadline);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->deadline = c.deadline;
    made->problemCount = 0;
    messages.clear();
    made->checkDeadline(db, messages.list, "", c.checkDelay);
    EXPECT_EQ(c.expected, messages.findings());
    // The conditional binds weaker than ||, so the whole test before the question mark decides.
    // The empty check must stay first, since expected[0] may not be read from an empty vector.
    EXPECT_EQ(c.expected.empty() || c.expected[0].level == W ? 0 : 1, made->problemCount);
  }
}

TEST_F(DocumentChecksTest, AnAdvanceInvoiceOfAnIssuedRequestIsFulfilledOnItsLastPayment) {
  document(7, Invoice::ADVANCE_REQUEST);
  // The latest payment overall, 2024-03-12, belongs to document 8. It is there to show that only
  // the payments of the base document count, which makes 2024.03.10 the last one for document 7.
  sql("insert into t_settlement (t_settlement_id, date, amount, t_invoice_1) values (1, '2024-03-01', 10, 7), "
      "(2, '2024-03-10', 20, 7), (3, '2024-03-12', 5, 8);");
  const struct {
    int baseId;
    int baseStatus;
    // The payment date is compared only for a new document based on an advance request. An already
    // stored one, or one based on a proforma, may keep a different fulfilment date.
    bool isNew;
    const char* fulfilment;
    // "2024.3.10" names the right day but gives two errors: it fails the format, and it also
    // differs from the "2024.03.10" of the payment.
    std::vector<Finding> expected;
  } cases[] = {
    {7, Invoice::ADVANCE_REQUEST, true, "2024.03.10", {}},
    {7, Invoice::ADVANCE_REQUEST, true, "2024.03.15", {{"COMPILANCE_ADVANCE_ERROR", E}}},
    {9, Invoice::ADVANCE_REQUEST, true, "2024.03.10", {{"COMPILANCE_ADVANCE_NODATE_ERROR", E}}},
    {0, Invoice::ADVANCE_REQUEST, true, "2024.03.10", {{"COMPILANCE_ADVANCE_NODATE_ERROR", E}}},
    {7, Invoice::ADVANCE_REQUEST, false, "2024.03.15", {}},
    {7, Invoice::PROFORMA, true, "2024.03.15", {}},
    {7, Invoice::ADVANCE_REQUEST, true, "2024.3.10",
     {{"COMPILANCE_FORMATERROR", E}, {"COMPILANCE_ADVANCE_ERROR", E}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fulfilment);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_ADVANCE);
    made->baseInvoiceId = c.baseId;
    made->baseStatus = c.baseStatus;
    made->isNew = c.isNew;
    made->compilance = c.fulfilment;
    made->problemCount = 0;
    messages.clear();
    made->checkCompilance(db, messages.list, "");
    EXPECT_EQ(c.expected, messages.findings());
    // All findings of this check are errors, so the counter equals the number of messages.
    EXPECT_EQ(int(c.expected.size()), made->problemCount);
  }

  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_ADVANCE);
  made->baseInvoiceId = 7;
  made->baseStatus = Invoice::ADVANCE_REQUEST;
  made->compilance = "2024.03.15";
  messages.clear();
  made->checkCompilance(db, messages.list, "");
  ASSERT_EQ(1, messages.list.no());
  EXPECT_EQ("A Teljesítési határidő dátuma ( \"2024.03.15\" ) eltér\naz előlegbekérőben szereplő utolsó kiegyenlítés "
            "dátumától ( \"2024.03.10\" )!",
            str(messages.list[0]->text));
  EXPECT_EQ("Számla: Teljesítés dátuma\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő előlegszámla]",
            str(messages.list[0]->location));
  ASSERT_NE(nullptr, messages.list[0]->textData);
  // The date of the last payment is handed over as data in the dotted form used by the document,
  // although it is stored with dashes.
  EXPECT_EQ("2024.03.10", str(*messages.list[0]->textData));

  // The same document now points to a base without payments. The check then reports the missing
  // settlements, with another location, and does not compare dates.
  made->baseInvoiceId = 9;
  messages.clear();
  made->checkCompilance(db, messages.list, "");
  ASSERT_EQ(1, messages.list.no());
  EXPECT_EQ("A felhasznált előlegbekérőben törölte a kiegyenlítéseket!", str(messages.list[0]->text));
  EXPECT_EQ("Számla / Kiegyenlítések\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő előlegszámla]",
            str(messages.list[0]->location));
}

TEST_F(DocumentChecksTest, ACurrencyChangeIsAcceptedUnlessAdvanceOrDeliveredLinesWouldBeLost) {
  const struct {
    InvoiceItem::ITEM_SOURCE_TYPE source;
    const char* previous;
    // A change is refused only if there is one pending and an advance or delivered line exists. A
    // delivered line alone, with no previous currency, gives no message.
    bool refused;
  } cases[] = {
    {InvoiceItem::SOURCE_ENTERED, "EUR", false},
    {InvoiceItem::SOURCE_ADVANCE, "EUR", true},
    {InvoiceItem::SOURCE_DELIVERY, "EUR", true},
    {InvoiceItem::SOURCE_DELIVERY, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    productLine(made.get(), "1", "1000")->sourceType = c.source;
    made->previousCurrency = c.previous;
    // The second run shows what the first one left behind. An accepted change clears
    // previousCurrency, so the check has nothing more to do; a refused one stays pending and is
    // reported again.
    for (int run = 0; run < 2; run++) {
      messages.clear();
      made->checkWantedCurrency(db, messages.list, "");
      EXPECT_EQ(c.refused ? 1 : 0, messages.list.no());
      EXPECT_EQ(c.refused ? c.previous : "", str(made->previousCurrency));
    }
  }
}

// The limit is zero itself, which passes, and the smallest step below it, -0.01, is already
// refused.
TEST_F(DocumentChecksTest, OnlyANegativePayableTotalIsAnError) {
  const struct {
    const char* payable;
    bool refused;
  } cases[] = {{"0", false}, {"0.01", false}, {"-0.01", true}, {"-1000", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payable);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->payable = dec(c.payable);
    messages.clear();
    made->checkSum(messages.list, "");
    EXPECT_EQ(c.refused ? 1 : 0, messages.list.no());
  }
}

TEST_F(DocumentChecksTest, AnImportedDocumentMustBeOfAKnownKindAndNameTheOwner) {
  const std::string sellerText = "A megadott számlatípushoz az Eladó neve eltér az ismerttől!\nimport xml: Más Kft.\n"
                                 "      ismert: Saját Kft.";
  const std::string buyerText = "A megadott számlatípushoz a Vevő neve eltér az ismerttől!\nimport xml: Más Kft.\n"
                                "      ismert: Saját Kft.";
  const struct {
    Invoice::STATUS_TYPE status;
    // Name given to the side that should be the owner. "saját KFT." passes for the known "Saját
    // Kft.", so the comparison ignores case.
    const char* ownerName;
    std::string code;
    std::string text;
    std::string location;
  } cases[] = {
    {Invoice::OPEN_INVOICE, "saját KFT.", "", "", ""},
    {Invoice::OPEN_INVOICE, "Más Kft.", "IMPINVALID_PARTNER_OWNER", sellerText,
     "Importált Számla\nfejlec/szamlainfo/szamlatipusa\nfejlec/elado/nev\n"},
    {Invoice::OPEN_INCOMING, "Más Kft.", "IMPINVALID_PARTNER_OWNER", buyerText,
     "Importált Számla\nfejlec/szamlainfo/szamlatipusa\nfejlec/vevo/nev"},
    {Invoice::STATUS_TYPE(0), "Más Kft.", "IMPINVALID_IMPORTTYPE",
     "A megadott számlatípus a rendszer számára ismeretlen!\n", "Importált számla\nfejlec/szamlainfo/szamlatipusa\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Status 0 stands for an unknown kind, so the draft is made as an ordinary invoice and
    // receives that status afterwards.
    std::unique_ptr<Invoice> made = draft(c.status == 0 ? Invoice::OPEN_INVOICE : c.status);
    // The status is set before ownerIsSeller is read, so the name below goes to the side the owner
    // has in this document: the seller for OPEN_INVOICE, the buyer for OPEN_INCOMING.
    made->setStatus(c.status);
    (made->ownerIsSeller ? made->seller : made->buyer)->name = c.ownerName;
    made->problemCount = 0;
    messages.clear();
    made->checkData(db, messages.list, "IMP");
    if (c.code.empty()) {
      EXPECT_EQ(0, messages.list.no());
      continue;
    }
    // The unknown kind also has a wrong owner name, yet only the kind is reported: the name check
    // is not made for it.
    ASSERT_EQ(1, messages.list.no());
    EXPECT_EQ(c.code, str(messages.list[0]->code));
    EXPECT_EQ(E, messages.list[0]->level);
    EXPECT_EQ(c.text, str(messages.list[0]->text));
    EXPECT_EQ(c.location, str(messages.list[0]->location));
    EXPECT_EQ(1, made->problemCount);
  }
}

TEST_F(DocumentChecksTest, VatRatesOfTheWrongSideOfTheRateChangeAreWarnedPerLine) {
  // Maps a VAT rate to the zero-based rows that use it. The lambda is called at once so that the
  // filled map can be const and all cases start from the same rows.
  const std::map<double, FX::FXArray<int>> rowsByRate = [] {
    std::map<double, FX::FXArray<int>> rows;
    rows[0.25].append(3);
    rows[0.25].append(1);
    rows[0.18].append(0);
    rows[0.2].append(2);
    return rows;
  }();
  const struct {
    const char* fulfilment;
    // Rows in reporting order, which is not the order of the map's keys: the rows of 25% come
    // first, in the order they were added, and then the row of 18%. From 2009.07.01 on only the
    // row of 20% is warned. Unreadable dates give nothing.
    std::vector<int> rows;
  } cases[] = {
    {"2009.06.30", {3, 1, 0}},
    {"2009.07.01", {2}},
    {"2011.01.01", {2}},
    {"2009-06-30", {}},
    {"2009.06.32", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fulfilment);
    std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
    made->compilance = c.fulfilment;
    made->problemCount = 0;
    messages.clear();
    made->checkCompilanceVatRateChange(db, messages.list, "", rowsByRate);
    EXPECT_EQ(c.rows, messages.rows());
    for (FX::FXint i = 0; i < messages.list.no(); i++) {
      EXPECT_EQ("COMPILANCE_VATRATE_WARNING", str(messages.list[i]->code));
      EXPECT_EQ(W, messages.list[i]->level);
    }
    EXPECT_EQ(0, made->problemCount);
  }
  EXPECT_EQ(size_t(3), rowsByRate.size());

  std::unique_ptr<Invoice> made = draft(Invoice::OPEN_INVOICE);
  made->compilance = "2009.06.30";
  messages.clear();
  made->checkCompilanceVatRateChange(db, messages.list, "", rowsByRate);
  ASSERT_EQ(3, messages.list.no());
  EXPECT_EQ("A hatályos jogszabályok a 2009.07.01. előtti teljesítésű számláknál\n még a 20%-os ÁFA-kulcsot írják elő! "
            "( a(z) 4. sorban )",
            str(messages.list[0]->text));
  // The 18% rate has a wording of its own: for 25% the text names 20% as the prescribed rate,
  // while here it says that the rate may not be used yet.
  EXPECT_EQ("A hatályos jogszabályok a 2009.07.01. előtti teljesítésű számláknál\n még nem engedélyezik a 18%-os "
            "ÁFA-kulcs használatát! ( a(z) 1. sorban )",
            str(messages.list[2]->text));
  EXPECT_EQ("Számla: Tételek listája\n[Vevő Bt. - 2024.03.15 - Szerkesztés alatt lévő kimenő számla]",
            str(messages.list[0]->location));
  made->compilance = "2009.07.01";
  messages.clear();
  made->checkCompilanceVatRateChange(db, messages.list, "", rowsByRate);
  ASSERT_EQ(1, messages.list.no());
  EXPECT_EQ("A hatályos jogszabályok a 2009.07.01. és az annál későbbi teljesítésű számláknál\n már a 25%-os "
            "ÁFA-kulcsot írják elő! ( a(z) 3. sorban )",
            str(messages.list[0]->text));
}

TEST_F(DocumentChecksTest, TheSmallRulesOfTheChecks) {
  // Dates with dashes and with dots are compared as equals, the same day is not later, and an
  // empty date counts as earlier than a given one.
  EXPECT_TRUE(Invoice::isfirstlater("2024-03-16", "2024.03.15"));
  EXPECT_FALSE(Invoice::isfirstlater("2024.03.15", "2024-03-15"));
  EXPECT_FALSE(Invoice::isfirstlater("", "2024.01.01"));
  EXPECT_TRUE(Invoice::isfirstlater("2024.01.01", ""));
  EXPECT_FALSE(Invoice::needplacename("HRSZ"));
  EXPECT_FALSE(Invoice::needplacename("hrsz"));
  EXPECT_TRUE(Invoice::needplacename("utca"));
  EXPECT_TRUE(Invoice::needplacename(""));

  // Statuses in which needregnocheck(1) holds; an argument of 0 turns it off for them too.
  // PRODUCT_ISSUE is not among them, although its check sequence matches that of OPEN_INVOICE in
  // the tests above.
  const Invoice::STATUS_TYPE asking[] = {Invoice::OPEN_INVOICE, Invoice::OPEN_STORNO, Invoice::OPEN_CORRECTION,
                                         Invoice::OPEN_ADVANCE, Invoice::OPEN_OFFER, Invoice::OPEN_PROFORMA,
                                         Invoice::OPEN_ADVANCE_REQUEST, Invoice::OPEN_DELIVERY};
  const Invoice::STATUS_TYPE notAsking[] = {Invoice::OPEN_INCOMING, Invoice::INVOICE, Invoice::PRODUCT_ISSUE,
                                            Invoice::OPEN_ORDER};
  // A single document serves both loops, because the answer follows from the status set just
  // before each call.
  Invoice made(0);
  for (Invoice::STATUS_TYPE status : asking) {
    made.setStatus(status);
    EXPECT_TRUE(made.needregnocheck(1)) << status;
    EXPECT_FALSE(made.needregnocheck(0)) << status;
  }
  for (Invoice::STATUS_TYPE status : notAsking) {
    made.setStatus(status);
    EXPECT_FALSE(made.needregnocheck(1)) << status;
  }

  made.addVATItem(new Korvane::VATItem("27%", dec("0.27"), dec("100"), 0, dec("100")));
  // An item with a default-constructed rate must not pass for one with a rate of 0%, which the
  // last expectation of this test verifies.
  made.addVATItem(new Korvane::VATItem("AM", FXExt::FXDecimal(), dec("100"), 0, dec("100")));
  EXPECT_TRUE(made.hasItemWithVatRate(dec("0.27")));
  // Rates are compared by value, so "0.270" finds the item entered as "0.27" despite the extra
  // digit.
  EXPECT_TRUE(made.hasItemWithVatRate(FXExt::FXDecimal("0.270", 4)));
  EXPECT_FALSE(made.hasItemWithVatRate(dec("0.2")));
  EXPECT_FALSE(made.hasItemWithVatRate(dec("0")));
}

}

// The messages' texts are filled without the formatter: they must read as
// the formatter makes them, whatever the (translated) text holds.
TEST(CheckMessageTexts, AFilledTextReadsAsTheFormattedOne) {
  const struct {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
    {"", "a", "b"},
    {"no conversion", "a", "b"},
    {"%s", "Eladó", "b"},
    {"A(z) %s (\"%s\") adatai", "Vevő", "Kiss ev."},
    {"Számla: %s adatai\n%s", "Eladó", "[2024.03.15 - Szerkesztés alatt lévő kimenő számla]"},
    {"100%% of %s and %s", "a", "b"},
    {"%%s is not a conversion, %s is", "this", "b"},
    {"a value with %%: %s", "50%s", "b"},
    {"padded %5s|%s", "ab", "c"},
    {"ends in a lone %", "a", "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // In the row where the first value is "50%s" the inserted text must stay as it is: reading it
    // again for conversions would put the second value inside the first.
    EXPECT_EQ(str(FX::FXStringFormat(c.text, c.first, c.second)),
              str(Korvane::InvoiceCheckMessages::filled(c.text, {c.first, c.second})));
  }
  // The list of values may also hold just one entry, matching a text with a single conversion.
  EXPECT_EQ("only Eladó", str(Korvane::InvoiceCheckMessages::filled("only %s", {"Eladó"})));
  const char* numbered[] = {"a(z) %d. sorban!", "%d", "100%% of %d", "no number", "padded %3d|"};
  for (const char* text : numbered) {
    // Zero, one digit, more digits than the width of %3d, and a negative number. The width is only
    // a minimum, so 12345 must appear in full.
    for (int number : {0, 7, 12345, -3}) {
      EXPECT_EQ(str(FX::FXStringFormat(text, number)), str(Korvane::InvoiceCheckMessages::filled(text, number))) << text;
    }
  }
}
