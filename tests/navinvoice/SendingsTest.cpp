/*
 * Checks how invoice sendings are worded, recorded and followed up. The first tests call free
 * functions and static rules with tables of inputs: service location, answer message, status
 * mapping. The NavSendings tests run the store against a database and follow a sending's life:
 * record inserts it and links the one it supersedes, storeSubmission writes the service's first
 * answer, storeProcessing the later verdict. Between these steps the look-ups latestOf,
 * unsubmitted, openTransactions and dueForResend must pick the right rows. Rows are read back with
 * plain SQL, so the column contents are tested along with the return values.
 */
#include "InvoiceTestSupport.h"

#include "InvoiceEntityPlugin.h"
#include "NAVInvoiceModel.h"
#include "NAVInvoiceWindow.h"
#include "NAVSendings.h"
#include "NAVTexts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace KorvaneTest;
namespace NAVInvoice = Korvane::Plugin::NAVInvoice;
namespace Store = Korvane::Plugin::NAVInvoice::Model;

namespace {

// Only a v2 at the end counts as the version folder. A missing closing slash is added to it, and
// any other ending gets v2/ appended, so a location ending in v1/ becomes v1/v2/ and is not
// rewritten. An empty location turns into "/v2/", which isSecureLocation refuses in a later test.
TEST(NavTexts, TheServiceLocationEndsInTheVersionFolder) {
  const struct {
    const char* given;
    const char* fixed;
  } cases[] = {
      {"https://h/invoiceService/v2", "https://h/invoiceService/v2/"},
      {"https://h/invoiceService/v2/", "https://h/invoiceService/v2/"},
      {"https://h/invoiceService", "https://h/invoiceService/v2/"},
      {"https://h/invoiceService/v1/", "https://h/invoiceService/v1/v2/"},
      {"", "/v2/"},
  };
  for (const auto& c : cases) {
    FX::FXString location = c.given;
    NAVInvoice::fixServiceLocation(location);
    EXPECT_EQ(c.fixed, str(location)) << c.given;
  }
}

// The look-up goes by the text of the tags. A prefixed ns2:message does not match, a closing tag
// that comes before the opening one gives nothing, and neither does an element left open. A
// message element at the very start of the answer also yields an empty text.
TEST(NavTexts, TheMessageIsTheFirstUnprefixedMessageElement) {
  const struct {
    const char* answer;
    const char* message;
  } cases[] = {
      {"<r><message>X</message></r>", "X"},
      {"<r><a/></r>", ""},
      {"<r><ns2:message>X</ns2:message></r>", ""},
      {"<message>at the start</message>", ""},
      {"<r><message>first</message><message>second</message></r>", "first"},
      {"<r></message><message>X</r>", ""},
      {"<r><message>open", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message, str(NAVInvoice::getMessage(c.answer))) << c.answer;
}

TEST(NavTexts, ClosingTagsEndTheirLines) {
  // The line break follows a closing tag only: the self-closing c element stays on the line of the
  // d element after it. In the next check "<" and "/" are separated by a space, so they form no
  // closing tag and the text comes back unchanged.
  EXPECT_EQ("<a><b>t</b>\n<c/><d>u</d>\n", str(NAVInvoice::prettify("<a><b>t</b><c/><d>u</d>")));
  EXPECT_EQ("a < / b", str(NAVInvoice::prettify("a < / b")));
  EXPECT_EQ("", str(NAVInvoice::prettify("")));
}

// The scheme is compared without regard to case but must stand at the very first character, so a
// leading space is enough for a refusal.
TEST(NavTexts, OnlyHttpsLocationsArePostedTo) {
  EXPECT_TRUE(NAVInvoice::isSecureLocation("https://h/v2/"));
  EXPECT_TRUE(NAVInvoice::isSecureLocation("HTTPS://h/v2/"));
  for (const char* refused : {"http://h/v2/", "", "/v2/", "ftp://h/", " https://h/"})
    EXPECT_FALSE(NAVInvoice::isSecureLocation(refused)) << refused;
}

// Pins the numbers stored in t_navsyncstatus_1. Submission gives 1 (no answer), 2 (accepted with a
// transaction id) or 3 (error); processing gives 4 to 7. The comparison of the service's words is
// exact, so "done" and " DONE" change nothing.
TEST(NavSendingRules, ProcessingStatusesAndSubmissionsMapOntoTheStoredStatuses) {
  const struct {
    const char* navValue;
    int status;  // 0: no change
    bool keepsAnswer;
  } statuses[] = {
      {"DONE", 4, false}, {"ABORTED", 5, true}, {"RECEIVED", 6, false}, {"PROCESSING", 7, false},
      {"", 0, false},     {"done", 0, false},   {"SAVED", 0, false},    {" DONE", 0, false},
  };
  for (const auto& c : statuses) {
    // A null result means that the word is unknown and the stored status stays. The table writes
    // this as 0, which is no stored status.
    const Store::ProcessingStatus* verdict = Store::processingStatus(c.navValue);
    EXPECT_EQ(c.status, verdict ? verdict->status : 0) << c.navValue;
    if (verdict) {
      EXPECT_EQ(c.keepsAnswer, verdict->keepsAnswer) << c.navValue;
    }
  }
  const struct {
    int http;
    const char* transactionId;
    int status;
  } submissions[] = {{200, "T1", 2}, {200, "", 3}, {500, "", 3}, {401, "", 3}, {0, "", 1}};
  for (const auto& c : submissions)
    EXPECT_EQ(c.status, Store::submissionStatus(c.http, c.transactionId)) << c.http << " " << c.transactionId;
  // The sending window resends what the service has not taken.
  const bool resendable[] = {false, true, false, true, false, true, false, false};
  // The index into resendable is the status itself: 1, 3 and 5 may be sent again, that is no
  // answer, error and aborted. Status 0 is checked as the value below the range.
  for (int status = 0; status <= 7; status++)
    EXPECT_EQ(resendable[status], NAVInvoice::NAVInvoiceWindow::canResend(status)) << status;
  // The after-save hook reports issued invoices, stornos, corrections and advance invoices to a buyer with a tax number.
  for (int status : {101, 102, 103, 151, 152, 153, 154, 201, 251, 451, 801})
    EXPECT_EQ(status > 150 && status < 155, NAVInvoice::InvoiceEntityPlugin::reports(status, "22222222-1-08")) << status;
  EXPECT_FALSE(NAVInvoice::InvoiceEntityPlugin::reports(151, ""));
  // The limit counts characters, not bytes: the five characters kept here take seven bytes in
  // UTF-8. A limit beyond the end returns the whole text.
  EXPECT_EQ("Árvíz", str(Store::firstCharacters("Árvíztűrő", 5)));
  EXPECT_EQ("ab", str(Store::firstCharacters("ab", 1000)));
}

// 2024-03-15 12:00:00 local time.
long noon() {
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. With tm_isdst at -1
  // mktime works out daylight saving itself, which keeps the hour at 12 in any time zone.
  std::tm local = {};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return static_cast<long>(std::mktime(&local));
}

// Gives each test a database with the sendings table and two documents, 1 and 2, whose ids and
// references the recorded sendings use. The base SetUp has to run first, because initDb and
// document work on the database it prepares.
class NavSendings : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    Store::initDb(db);
    document(1, 151, "reference='SZ-2024/000001', t_partner_1=1, t_partner_2=2");
    document(2, 151, "reference='SZ-2024/000002', t_partner_1=1, t_partner_2=2");
  }

  // Builds a new store for each call, so whatever one call sees of another has gone through the
  // database.
  Store::Sendings store() { return Store::Sendings(db); }

  // id|status|superseded by|transaction|answer of every sending, in id order.
  std::string sendings() {
    // Joining a NULL with || makes the whole text NULL, and group_concat skips NULLs, so without
    // coalesce a row with an empty column would vanish from the result. A "-" therefore means
    // NULL, while nothing between two bars means an empty string. The inner select fixes the order
    // of the rows.
    return query("select group_concat(t_navsync_id || '|' || t_navsyncstatus_1 || '|' || coalesce(t_navsync_1, '-') || "
                 "'|' || coalesce(transactionid, '-') || '|' || coalesce(responsexml, '-'), ' ') from (select * from "
                 "t_navsync order by t_navsync_id)");
  }

  std::vector<int> idsOf(const std::vector<Store::Sending>& rows) {
    std::vector<int> ids;
    for (const Store::Sending& row : rows) ids.push_back(row.id);
    return ids;
  }
};

// The fifth argument of record is the id of the sending being superseded, or 0 for none. latestOf
// answers 0 while the reference has no sending.
TEST_F(NavSendings, ASendingSupersedesTheLatestOfItsReferenceAndKeepsItsOwnResult) {
  EXPECT_EQ(0, store().latestOf("SZ-2024/000001"));
  const int first = store().record("<a/>", "CREATE", "SZ-2024/000001", 1, 0, noon());
  ASSERT_LT(0, first);
  EXPECT_EQ(first, store().latestOf("SZ-2024/000001"));
  // Two sendings of one invoice in one second.
  const int second = store().record("<b/>", "CREATE", "SZ-2024/000001", 1, first, noon());
  ASSERT_LT(first, second);
  EXPECT_EQ("2024-03-15 12:00:00.000000", query("select date from t_navsync where t_navsync_id=" + std::to_string(second)));
  // The answers arrive in reverse order, the newer sending's first. Each must land in the row of
  // its own id, even though the first sending is already superseded by then.
  ASSERT_TRUE(store().storeSubmission(second, 200, "T2", "<ok/>"));
  ASSERT_TRUE(store().storeSubmission(first, 500, "", "<error/>"));
  const std::string f = std::to_string(first);
  const std::string s = std::to_string(second);
  EXPECT_EQ(f + "|3|" + s + "||<error/> " + s + "|2|-|T2|<ok/>", sendings());

  // A 200 answer without an id is an error kept to its first 1,000 characters; no answer leaves status 1.
  const int third = store().record("<c/>", "CREATE", "SZ-2024/000002", 2, 0, noon());
  const int fourth = store().record("<d/>", "CREATE", "SZ-2024/000002", 2, third, noon());
  // The text is 3,003 characters long, so the stored part is the opening tag and 997 of the x
  // characters.
  const std::string huge = "<p>" + std::string(3000, 'x');
  ASSERT_TRUE(store().storeSubmission(third, 200, "", huge.c_str()));
  ASSERT_TRUE(store().storeSubmission(fourth, 0, "", "<httpError>gone</httpError>"));
  EXPECT_EQ(huge.substr(0, 1000), query("select responsexml from t_navsync where t_navsync_id=" + std::to_string(third)));
  EXPECT_EQ("3", query("select t_navsyncstatus_1 from t_navsync where t_navsync_id=" + std::to_string(third)));
  EXPECT_EQ("1", query("select t_navsyncstatus_1 from t_navsync where t_navsync_id=" + std::to_string(fourth)));

  Store::Sending loaded;
  ASSERT_TRUE(store().load(second, loaded));
  EXPECT_EQ("<b/>", str(loaded.invoiceXml));
  EXPECT_EQ("<ok/>", str(loaded.responseXml));
  EXPECT_EQ(2, loaded.status);
  EXPECT_EQ(1, loaded.invoiceId);
  EXPECT_FALSE(store().load(999, loaded));
}

// record makes two changes, the new row and the link in the superseded one, and they must succeed
// or fail together. The insert trigger refuses the first and the update trigger the second.
// SQLite's abort undoes only the refused statement, so the new row of the second case has to be
// rolled back by record itself.
TEST_F(NavSendings, ARefusedStatementLeavesNothingAndARetryGivesTheCleanRows) {
  const int first = store().record("<a/>", "CREATE", "SZ-2024/000001", 1, 0, noon());
  const std::string before = sendings();
  for (const char* trigger : {"before insert on t_navsync", "before update on t_navsync"}) {
    SCOPED_TRACE(trigger);
    sql(std::string("create trigger refuse ") + trigger + " begin select raise(abort, 'refused'); end;");
    // Captures the error output of the expected failure to keep it out of the test log; its
    // wording is not checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, store().record("<b/>", "MODIFY", "SZ-2024/000001", 1, first, noon()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(before, sendings());
    sql("drop trigger refuse;");
  }
  const int retried = store().record("<b/>", "MODIFY", "SZ-2024/000001", 1, first, noon());
  EXPECT_EQ(std::to_string(first) + "|1|" + std::to_string(retried) + "|-|- " + std::to_string(retried) + "|1|-|-|-",
            sendings());
  // A failed look-up is no "no sending".
  sql("alter table t_navsync rename to t_navsync_away;");
  testing::internal::CaptureStderr();
  // A failed query gives -1, where 0 would claim that the reference was never sent and the next
  // sending would supersede nothing.
  EXPECT_EQ(-1, store().latestOf("SZ-2024/000001"));
  std::vector<Store::Sending> rows;
  EXPECT_FALSE(store().unsubmitted(rows));
  testing::internal::GetCapturedStderr();
  sql("alter table t_navsync_away rename to t_navsync;");
}

// A sending is due when its status is 1 or 3, nothing supersedes it, it has its XML and it is
// older than the limit. The limit is strict: with a window of 180 seconds a sending aged 181 is
// due and one aged 180 is not.
TEST_F(NavSendings, OnlyUnfinishedSubmissionsOlderThanTheWindowAreResent) {
  const long now = noon();
  const struct {
    int status;
    long age;  // seconds before now
    bool latest;
    bool resent;
  } cases[] = {
      {1, 240, true, true},  {3, 240, true, true},   {3, 120, true, false}, {2, 240, true, false},
      {4, 240, true, false}, {5, 240, true, false},  {6, 240, true, false}, {7, 240, true, false},
      {3, 240, false, false}, {1, 181, true, true},  {1, 180, true, false},
  };
  std::vector<int> expected;
  // Without its XML a sending is never submitted again.
  for (const char* xml : {"", "NULL"}) {
    // These two rows meet the other conditions, with status 1 and an age of 240 seconds, so only
    // the empty or NULL XML keeps them out. They are not added to expected.
    const int id = store().record("", "CREATE", "R", 1, 0, now - 240);
    sql(std::string("update t_navsync set invoicexml=") + (*xml ? xml : "''") + " where t_navsync_id=" + std::to_string(id) + ";");
  }
  for (const auto& c : cases) {
    const int id = store().record("<x/>", "CREATE", "R", 1, 0, now - c.age);
    // A row counts as superseded once t_navsync_1 is filled; pointing it at itself does that
    // without a further row.
    sql("update t_navsync set t_navsyncstatus_1=" + std::to_string(c.status) +
        (c.latest ? "" : ", t_navsync_1=" + std::to_string(id)) + " where t_navsync_id=" + std::to_string(id) + ";");
    // Ids are collected in the order of recording, so the comparison below also requires
    // dueForResend to return its rows in that order.
    if (c.resent) expected.push_back(id);
  }
  std::vector<Store::Sending> due;
  ASSERT_TRUE(store().dueForResend(now - 180, due));
  EXPECT_EQ(expected, idsOf(due));
  ASSERT_FALSE(due.empty());
  EXPECT_EQ("<x/>", str(due[0].invoiceXml));
  EXPECT_EQ("CREATE", str(due[0].operation));
  EXPECT_EQ("R", str(due[0].reference));
}

// Sendings a and b share transaction T1 and b supersedes a; c has T2, and the last one was never
// submitted. A verdict goes to each row with the transaction's id, superseded or not, and leaves
// the other transaction alone.
TEST_F(NavSendings, AStatusVerdictReachesEverySendingOfTheTransaction) {
  const int a = store().record("<a/>", "CREATE", "SZ-2024/000001", 1, 0, noon());
  store().storeSubmission(a, 200, "T1", "<sent/>");
  const int b = store().record("<a/>", "CREATE", "SZ-2024/000001", 1, a, noon());
  store().storeSubmission(b, 200, "T1", "<sent/>");
  const int c = store().record("<c/>", "CREATE", "SZ-2024/000002", 2, 0, noon());
  store().storeSubmission(c, 200, "T2", "<sent/>");
  const int never = store().record("<n/>", "CREATE", "N", 2, 0, noon());

  std::vector<std::pair<FX::FXString, FX::FXString>> open;
  ASSERT_TRUE(store().openTransactions(open));
  // Three submitted sendings give two entries, since T1 is listed once for both of its rows.
  ASSERT_EQ(2u, open.size());
  std::vector<Store::Sending> unsubmitted;
  ASSERT_TRUE(store().unsubmitted(unsubmitted));
  EXPECT_EQ(std::vector<int>{never}, idsOf(unsubmitted));

  const struct {
    const char* verdict;
    const char* statuses;  // of a, b, c
    const char* answer;    // of b
  } cases[] = {
      {"RECEIVED", "6 6 2", "<sent/>"}, {"unknown", "6 6 2", "<sent/>"}, {"", "6 6 2", "<sent/>"},
      {"PROCESSING", "7 7 2", "<sent/>"}, {"ABORTED", "5 5 2", "<verdict/>"}, {"DONE", "4 4 2", "<verdict/>"},
  };
  // The verdicts build on one another, so their order matters. An unknown or empty one succeeds
  // and leaves status 6 from RECEIVED. Only ABORTED stores its answer; DONE comes after it and
  // shows the same <verdict/> because it leaves the stored answer as it is.
  for (const auto& v : cases) {
    ASSERT_TRUE(store().storeProcessing("T1", v.verdict, "<verdict/>")) << v.verdict;
    EXPECT_EQ(v.statuses, query("select group_concat(t_navsyncstatus_1, ' ') from (select t_navsyncstatus_1 from t_navsync "
                                "where t_navsync_id in (" + std::to_string(a) + "," + std::to_string(b) + "," +
                                std::to_string(c) + ") order by t_navsync_id)"))
        << v.verdict;
    EXPECT_EQ(v.answer, query("select responsexml from t_navsync where t_navsync_id=" + std::to_string(b))) << v.verdict;
  }
  open.clear();
  ASSERT_TRUE(store().openTransactions(open));
  // T1 now has the final status 4 and is no longer asked about, while T2 still waits at status 2.
  ASSERT_EQ(1u, open.size());
  EXPECT_EQ("T2", str(open[0].first));
  EXPECT_EQ("SZ-2024/000002", str(open[0].second));
}

}
