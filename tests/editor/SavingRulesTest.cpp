/*
 * Tests the decisions behind OK, cancel and printing as plain function calls, with no window or
 * database involved. Tables pair a status and a situation with the expected answer. The question
 * functions say which buttons to show, and the path functions turn the button clicked into the
 * next step, so both are checked from the same row and have to be changed together.
 */
#include "InvoiceTestSupport.h"
#include "SavingRules.h"

#include <gtest/gtest.h>

using namespace Korvane::SavingRules;
using FXExt::FXPrompt;
using KorvaneTest::dec;
using KorvaneTest::str;

namespace {

// The loops below use this list to pin down the statuses that a table doesn't name. A new status
// is covered by them only once it is added here.
const int everyStatus[] = {101, 102, 103, 104, 151, 152, 153, 154, 201, 202, 251, 252, 301, 302,
                           303, 351, 352, 353, 401, 451, 452, 501, 502, 551, 552, 601, 651, 801};

TEST(SavingRules, WhichStatusesPrintInWhichModeAndWithHowManyCopies) {
  struct Case {
    int status;
    bool printed;  // with PrintIncomingInvoice off and PrintProForma on
    int mode;
    bool printedIncoming;  // with PrintIncomingInvoice on
    int copies;            // before the prompt, with NrOfCopies 3
  } cases[] = {
    {151, true, 1, true, 3},   {152, true, 1, true, 3},   {153, true, 1, true, 3},   {154, true, 1, true, 3},
    {251, false, 0, true, 3},  {252, false, 0, true, 3},  {351, true, 1, true, 1},   {352, true, 1, true, 3},
    {353, true, 1, true, 3},   {451, true, 1, true, 3},   {452, false, 0, false, 3}, {551, false, 0, false, 3},
    {552, false, 0, false, 3}, {651, false, 0, false, 3}, {801, false, 0, false, 3}, {101, false, 0, false, 3},
    {301, false, 0, false, 1}, {302, false, 0, false, 3}, {104, false, 0, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The second argument is the PrintIncomingInvoice setting and the third PrintProForma.
    const PrintPlan plan = printPlan(c.status, false, true);
    EXPECT_EQ(c.printed, plan.print);
    EXPECT_EQ(c.mode, plan.mode);
    const PrintPlan incoming = printPlan(c.status, true, true);
    EXPECT_EQ(c.printedIncoming, incoming.print);
    // The mode under this setting is compared only for documents that print: 2 for the incoming
    // invoices 251 and 252, 1 for the others.
    if (incoming.print) {
      EXPECT_EQ(c.status == 251 || c.status == 252 ? 2 : 1, incoming.mode);
    }
    // The offers 301 and 351 start from one copy whatever the setting is; the others take over its
    // 3, even those that don't print.
    EXPECT_EQ(c.copies, copiesBeforePrompt(c.status, 3));
    EXPECT_EQ(c.status == 301 || c.status == 351, isOffer(c.status));
  }
  // PrintProForma off keeps an issued pro forma from the printer, and nothing else.
  for (int status : everyStatus) EXPECT_EQ(status != 352 && printPlan(status, false, true).print,
                                           printPlan(status, false, false).print) << status;
}

TEST(SavingRules, OkChecksTheEditingStatusesUnlessTheDocumentIsKeptForEditing) {
  // No rule on the last two digits could replace this list: 801 is checked on OK, 601 is not.
  const int checked[] = {101, 102, 103, 104, 201, 202, 301, 302, 303, 401, 501, 502, 801};
  for (int status : everyStatus) {
    const bool expected = std::find(std::begin(checked), std::end(checked), status) != std::end(checked);
    EXPECT_EQ(expected, checkedOnOk(status, false)) << status;
    // The second argument overrides the status, so a draft can be saved with its errors.
    EXPECT_FALSE(checkedOnOk(status, true)) << status;
  }
}

TEST(SavingRules, EachCheckResultAsksItsQuestionAndEachAnswerTakesItsPath) {
  const FX::FXuint YES = FX::MBOX_CLICKED_YES, NO = FX::MBOX_CLICKED_NO, CANCEL = FX::MBOX_CLICKED_CANCEL,
                   OK = FX::MBOX_CLICKED_OK;
  struct Case {
    // 1 stands for errors, which rule out issuing, 2 for warnings, which the user may accept, and
    // 0 for nothing to ask.
    int result;
    int status;
    FXPrompt::Kind kind;
    FX::FXuint buttons;
    const char* caption;
    // Compared with the whole text, line breaks included.
    const char* textStart;
    // The same button can mean opposite things. For result 1, CANCEL returns to editing at status
    // 101 but closes without saving at 801, where OK is the way back.
    std::vector<std::pair<FX::FXuint, OkPath>> paths;
  } cases[] = {
    {1, 101, FXPrompt::Warning, FX::MBOX_YES_NO_CANCEL, "Érvénytelen számlaadatok! (figyelmeztetés)",
     "Így a számla nem állítható ki (nem nyomtatható)!\nKívánja későbbi szerkesztésre elmenteni?",
     {{YES, OK_KEEP_AND_GO_ON}, {NO, OK_CLOSE_WITHOUT_SAVING}, {CANCEL, OK_BACK_TO_EDITING}}},
    {1, 801, FXPrompt::Warning, FX::MBOX_OK_CANCEL, "Érvénytelen számlaadatok! (figyelmeztetés)",
     "Így a számla nem állítható ki (nem nyomtatható)!\nKívánja folytatni az adatok rögzítését?",
     {{OK, OK_BACK_TO_EDITING}, {CANCEL, OK_CLOSE_WITHOUT_SAVING}}},
    {2, 301, FXPrompt::Question, FX::MBOX_YES_NO_CANCEL, "Számlaadatok (figyelmeztetés)",
     "A számlához figyelmeztetések tartoznak!\nÍgy akarja kiállítani?\n\nIgen: Számla mentése\nNem: Számla "
     "eldobása\nMégsem: Visszatérés a számla szerkesztéséhez (javításához).",
     {{YES, OK_GO_ON}, {NO, OK_CLOSE_WITHOUT_SAVING}, {CANCEL, OK_BACK_TO_EDITING}}},
    {2, 801, FXPrompt::Question, FX::MBOX_OK_CANCEL, "Számlaadatok (figyelmeztetés)",
     "A számlához figyelmeztetések tartoznak!\nÍgy akarja kiállítani?\n", {{OK, OK_GO_ON}, {CANCEL, OK_BACK_TO_EDITING}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + "/" + std::to_string(c.status));
    Question question;
    // The question is an output parameter, filled when the function returns true, so a false here
    // must stop the test before the fields are read.
    ASSERT_TRUE(okQuestion(c.result, c.status, question));
    EXPECT_EQ(c.kind, question.kind);
    EXPECT_EQ(c.buttons, question.buttons);
    EXPECT_EQ(c.caption, str(question.caption));
    EXPECT_EQ(c.textStart, str(question.text));
    for (const auto& path : c.paths) EXPECT_EQ(path.second, okPath(c.result, c.status, path.first)) << path.first;
  }
  Question none;
  // With nothing to complain about there is no box, hence no clicked button: okPath gets 0 as the
  // answer and goes on.
  EXPECT_FALSE(okQuestion(0, 101, none));
  EXPECT_EQ(OK_GO_ON, okPath(0, 101, 0));
}

TEST(SavingRules, MegsemAsksWhetherToKeepTheDocumentExceptOnAProductIssue) {
  struct Case {
    int status;
    // Passed on as the second argument. With it true, at status 151, the question is about closing
    // the window, and YES runs OK without keeping the document as a draft.
    bool closed;
    const char* caption;
    CancelPath yes;
  } cases[] = {
    {101, false, "Számla adatainak rögzítése", CANCEL_KEEP_AND_RUN_OK},
    {151, true, "Biztosan bezárja az ablakot?", CANCEL_RUN_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Question question;
    ASSERT_TRUE(cancelQuestion(c.status, c.closed, question));
    EXPECT_EQ(FX::MBOX_YES_NO_CANCEL, question.buttons);
    EXPECT_EQ(c.caption, str(question.caption));
    EXPECT_EQ(c.yes, cancelPath(c.status, c.closed, FX::MBOX_CLICKED_YES));
    // NO and CANCEL lead to the same paths in both rows; only YES depends on the case.
    EXPECT_EQ(CANCEL_CLOSE, cancelPath(c.status, c.closed, FX::MBOX_CLICKED_NO));
    EXPECT_EQ(CANCEL_BACK_TO_EDITING, cancelPath(c.status, c.closed, FX::MBOX_CLICKED_CANCEL));
  }
  Question question;
  // The comma operator runs cancelQuestion first and then reads the text it has filled in.
  EXPECT_EQ("Módosította a számla adatait.\nKívánja elmenteni későbbi felhasználáshoz?",
            (cancelQuestion(101, false, question), str(question.text)));
  EXPECT_FALSE(cancelQuestion(801, true, question));
  // As no question is asked at 801, the window closes whatever the answer; even YES doesn't save.
  EXPECT_EQ(CANCEL_CLOSE, cancelPath(801, true, FX::MBOX_CLICKED_YES));
}

TEST(SavingRules, APaidUpProFormaOrAdvanceRequestOffersItsInvoice) {
  struct Case {
    const char* what;
    bool request;
    // Paid means at least the payable amount: 1300 for 1270 still brings the offer, 1269.99 does
    // not.
    const char* payable;
    const char* settled;
    int followUps;
    const char* last;
    bool ask;
    bool late;
    // With today at 2024.03.15, fifteen days back is 2024.02.29, as 2024 is a leap year. A payment
    // on that day keeps its own date. One on 2024.02.28 is a day too old, so the fulfilment moves
    // up to 2024.02.29 and the text names both dates.
    const char* fulfilment;
    const char* text;
  } cases[] = {
    {"paid 15 days ago", false, "1270", "1270", 0, "2024.02.29", true, false, "2024.02.29",
     "A pro forma számla kiegyenlítése megtörtént.\nKívánja most kiállítani a számlát?"},
    {"paid 16 days ago", false, "1270", "1300", 0, "2024.02.28", true, true, "2024.02.29",
     "A pro forma számla kiegyenlítése több mint 15 napja megtörtént.\nKívánja most kiállítani a számlát "
     "\"2024.02.29\" teljesítéssel (\"2024.02.28\" helyett)?"},
    {"a request paid today", true, "500", "500", 0, "2024.03.15", true, false, "2024.03.15",
     "Az előlegbekérő kiegyenlítése megtörtént.\nKívánja most kiállítani az előlegszámlát?"},
    {"a request paid long ago", true, "500", "500", 0, "2023.12.31", true, true, "2024.02.29",
     "Az előlegbekérő kiegyenlítése több mint 15 napja megtörtént.\nKívánja most kiállítani az előlegszámlát "
     "\"2024.02.29\" teljesítéssel (\"2023.12.31\" helyett)?"},
    {"short of the total", false, "1270", "1269.99", 0, "2024.03.15", false, false, "", ""},
    {"an invoice exists", false, "1270", "1270", 1, "2024.03.15", false, false, "", ""},
    {"no settlement date", false, "1270", "1270", 0, "", false, false, "", ""},
    {"a date of another form", false, "1270", "1270", 0, "2024-03-15", false, false, "", ""},
    {"a thirteenth month", false, "1270", "1270", 0, "2024.13.01", false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Today is passed in as text, so the results don't depend on the clock. A last payment date
    // that is empty, written with dashes or has month 13 gives no offer, with empty fulfilment and
    // text.
    const SettledOffer offer = settledOffer(c.request, dec(c.payable), dec(c.settled), c.followUps, c.last, "2024.03.15");
    EXPECT_EQ(c.ask, offer.ask);
    EXPECT_EQ(c.late, offer.late);
    EXPECT_EQ(c.fulfilment, str(offer.fulfilment));
    EXPECT_EQ(c.text, str(offer.text));
  }
}

}
