#include "NavProgramSupport.h"

#include "Invoice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

// The program reporting to the stand-in, with every due sending resent at
// the next resend pass.
class NavResubmission : public NavStartedTest {
protected:
  // Lets the next resend pass take every sending of status 1 or 3.
  void resendPass() {
    NavContainer::resendAfterSeconds = -60;
    if (nav()->nextPassPolls()) cycle();
    cycle();
  }

  std::string latest(const std::string& column, const std::string& reference) {
    return query("select coalesce(" + column + ", 'NULL') from t_navsync where t_navsync_1 is null and reference='" +
                 reference + "'");
  }
};

// The requests of one operation about one invoice number, in the stand-in's log.
size_t postedAbout(const NavStandIn& service, const std::string& operation, const std::string& number) {
  size_t found = 0;
  for (const HttpRequest& request : service.requests()) {
    if (request.target.substr(request.target.rfind('/') + 1) != operation) continue;
    const std::string about = operation == "manageInvoice" ? textOf(unbase64(textOf(request.body, "invoiceData")), "invoiceNumber")
                                                           : textOf(request.body, "invoiceNumber");
    if (about == number) found++;
  }
  return found;
}

// A post that got no answer is followed by a question, never by a blind
// second post: the service's own record decides whether it is posted again.
TEST_F(NavResubmission, ASubmissionWithoutAnAnswerIsAskedForBeforeItIsPostedAgain) {
  int closedPort;
  {
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    closedPort = gone.port();
  }
  const struct {
    const char* name;
    std::function<void()> fail;     // before the invoice is issued
    std::function<void()> recover;  // once its first submission failed
    size_t posts;                   // manageInvoice requests of its number the stand-in saw
  } cases[] = {
      {"taken, then its answer timed out",
       [&] {
         Korvane::NAV::BasicRequest::timeoutSeconds = 1;
         service->plan(NavPlan::usual());
         service->plan(NavPlan::usual(1500));
       },
       [] { Korvane::NAV::BasicRequest::timeoutSeconds = 5; }, 1},
      {"dropped before it was taken", [&] { service->plan(NavPlan::usual()); service->plan(NavPlan::drop()); }, [] {}, 2},
      {"the service refused the connection",
       [&] {
         nav()->serviceLocation = fx("https://127.0.0.1:" + std::to_string(closedPort) + "/invoiceService/v2/");
         nav()->setClient();
       },
       [&] {
         nav()->serviceLocation = fx(service->serviceLocation());
         nav()->setClient();
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    testing::internal::CaptureStderr();
    const int id = stored(Invoice::INVOICE);
    settle();
    testing::internal::GetCapturedStderr();
    c.recover();
    const std::string number = query("select reference from t_invoice where t_invoice_id=" + std::to_string(id));
    EXPECT_EQ("1", latest("t_navsyncstatus_1", number));
    EXPECT_EQ("1", latest("attempted", number));

    resendPass();
    EXPECT_EQ(1u, postedAbout(*service, "queryInvoiceData", number));
    EXPECT_EQ(c.posts, postedAbout(*service, "manageInvoice", number));
    const std::map<std::string, HeldInvoice> held = service->heldInvoices();
    ASSERT_EQ(1u, held.count(number));
    EXPECT_EQ(held.at(number).transactionId, latest("transactionid", number));
    EXPECT_EQ("2", latest("t_navsyncstatus_1", number));
    cycle();
    EXPECT_EQ("4", latest("t_navsyncstatus_1", number));
    // A second resend pass has nothing to ask.
    resendPass();
    EXPECT_EQ(1u, postedAbout(*service, "queryInvoiceData", number));
  }
}

// The service refuses a second report of a number it holds, at once or at
// its status query: the sending takes the first report's transaction and
// is done, never "Elutasítva".
TEST_F(NavResubmission, ANumberTheServiceHoldsAlreadyTakesItsFirstTransaction) {
  const struct {
    const char* name;
    bool refusedAtOnce;
  } cases[] = {{"refused at once", true}, {"aborted at its status query", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = stored(Invoice::INVOICE);
    settle();
    const std::string number = query("select reference from t_invoice where t_invoice_id=" + std::to_string(id));
    const std::string first = latest("transactionid", number);
    ASSERT_FALSE(first.empty());
    // Its answer was a refusal that the service did not mean: the sending is resent blind.
    sql("update t_navsync set t_navsyncstatus_1=3, transactionid='', attempted=0 where reference='" + number + "';");
    if (c.refusedAtOnce) {
      service->plan(NavPlan::usual());
      service->plan(NavPlan::error(400, "INVOICE_NUMBER_NOT_UNIQUE"));
    }
    resendPass();
    EXPECT_EQ(2u, postedAbout(*service, "manageInvoice", number));
    if (!c.refusedAtOnce) cycle();
    EXPECT_EQ(first, latest("transactionid", number));
    EXPECT_EQ("2", latest("t_navsyncstatus_1", number));
    EXPECT_EQ(1u, postedAbout(*service, "queryInvoiceData", number));
    if (c.refusedAtOnce) cycle();
    cycle();
    cycle();
    EXPECT_EQ("4", latest("t_navsyncstatus_1", number));
    EXPECT_EQ("0", query("select count(*) from t_navsync where t_navsyncstatus_1=5"));
    EXPECT_EQ(2u, postedAbout(*service, "manageInvoice", number));
  }
}

// An answer that arrives while another program holds the database is
// stored once the lock is gone: the busy wait takes a short lock, a longer
// one keeps the answer for the next pass. It is never posted again for it.
TEST_F(NavResubmission, AnAnswerThatArrivesWhileTheDatabaseIsHeldIsStored) {
  const struct {
    const char* name;
    bool shortLock;  // released two seconds after it was taken
  } cases[] = {{"held for two seconds", true}, {"held until the store gave up", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OtherConnection other(program.databaseFile());
    std::thread release;
    service->plan(NavPlan::usual());
    NavPlan held = NavPlan::usual();
    held.arrival = [&] {
      writtenBeside = true;
      EXPECT_TRUE(other.run("begin exclusive;"));
      if (c.shortLock) release = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        EXPECT_TRUE(other.run("rollback;"));
      });
    };
    service->plan(held);
    testing::internal::CaptureStderr();
    const int id = stored(Invoice::INVOICE);
    // The pass ends once its store went through or gave up.
    settle();
    const std::string warnings = testing::internal::GetCapturedStderr();
    if (release.joinable()) release.join();
    if (c.shortLock) {
      EXPECT_EQ(0u, nav()->answersKept());
    } else {
      EXPECT_NE(std::string::npos, warnings.find("is kept until it can be stored")) << warnings;
      EXPECT_EQ(1u, nav()->answersKept());
      EXPECT_EQ("1", other.value("select t_navsyncstatus_1 from t_navsync where t_invoice_1=" + std::to_string(id)));
      EXPECT_TRUE(other.run("rollback;"));
    }
    writtenBeside = false;

    const std::string number = query("select reference from t_invoice where t_invoice_id=" + std::to_string(id));
    resendPass();
    EXPECT_EQ(0u, nav()->answersKept());
    EXPECT_EQ(service->transactionIds().back(), latest("transactionid", number));
    EXPECT_EQ("2", latest("t_navsyncstatus_1", number));
    cycle();
    EXPECT_EQ("4", latest("t_navsyncstatus_1", number));
    EXPECT_EQ(1u, postedAbout(*service, "manageInvoice", number));
    EXPECT_EQ(0u, postedAbout(*service, "queryInvoiceData", number));
    EXPECT_EQ("1", query("select count(*) from t_navsync where reference='" + number + "'"));
  }
}

class NavKilledProgram : public NavProgramTest {};

// The program killed after the service took its submission and before the
// answer came: after the restart the service is asked, and the invoice is
// reported once, with the first transaction.
TEST_F(NavKilledProgram, AfterARestartTheServiceIsAskedAndNothingIsSentTwice) {
  service->plan(NavPlan::usual());
  service->plan(NavPlan::usual(5000));
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_LE(0, child);
  if (child == 0) {
    startReporting();
    stored(Invoice::INVOICE);
    for (;;) {
      KorvaneTest::runEvents(&program.app());
      usleep(2000);
    }
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (service->heldInvoices().empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::map<std::string, HeldInvoice> held = service->heldInvoices();
  ASSERT_EQ(1u, held.size());
  const std::string number = held.begin()->first;

  // The restart, on the books the killed program left.
  ProgramWindowTest::start(true);
  FX::FXCURL::CA_PATH = fx(service->caFile());
  EXPECT_EQ("ok", query("PRAGMA integrity_check"));
  EXPECT_EQ("1|1", query("select t_navsyncstatus_1 || '|' || attempted from t_navsync"));
  NavContainer::resendAfterSeconds = -60;
  if (nav()->nextPassPolls()) cycle();
  cycle();
  cycle();
  EXPECT_EQ(1u, postedAbout(*service, "manageInvoice", number));
  EXPECT_EQ(1u, postedAbout(*service, "queryInvoiceData", number));
  EXPECT_EQ(held.at(number).transactionId + "|4",
            query("select transactionid || '|' || t_navsyncstatus_1 from t_navsync where t_navsync_1 is null"));
}

}
