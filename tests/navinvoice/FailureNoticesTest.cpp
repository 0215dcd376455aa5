#include "NavProgramSupport.h"

#include "Invoice.h"
#include "NotificationWindow.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <functional>

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

// Notifications stay up for the whole test.
const char* const LASTING = "PassiveMessageLength=600";

class NavFailureNotices : public NavProgramTest {
protected:
  std::string issue() {
    const int id = stored(Invoice::INVOICE);
    settle();
    return query("select reference from t_invoice where t_invoice_id=" + std::to_string(id));
  }

  // The texts of the notifications shown, by key.
  std::map<std::string, std::string> shown() {
    std::map<std::string, std::string> all;
    FX::FXDict& notifications = app().notifications;
    for (FX::FXint pos = notifications.first(); pos < notifications.size(); pos = notifications.next(pos))
      all[notifications.key(pos)] = str(static_cast<Korvane::NotificationWindow*>(notifications.data(pos))->getText());
    return all;
  }

  static std::string failed(const std::string& reference, const std::string& reason) {
    return "Nem sikerült elküldeni a számlát a NAV-hoz: " + reference + "\n" + reason;
  }
};

// A sending that did not get through is told under its invoice's key, with
// the reason the client got; the same reason once a run.
TEST_F(NavFailureNotices, AFailureIsToldWithTheInvoiceAndItsReason) {
  startReporting(std::string(LASTING) + navSection());
  int closedPort;
  {
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    closedPort = gone.port();
  }
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::function<std::string()> poll;  // runs the status pass when given
    std::string reason;
  } cases[] = {
      {"refused with its code",
       [&] {
         service->plan(NavPlan::usual());
         service->plan(NavPlan::error(500, "OPERATION_FAILED"));
       },
       nullptr, "A NAV elutasította, hibakód: OPERATION_FAILED"},
      {"rejected at its status query", [&] { service->statuses({"ABORTED"}); },
       [&] {
         if (!nav()->nextPassPolls()) cycle();
         cycle();
         return std::string();
       },
       "A NAV elutasította a számlát."},
      {"the host not reachable",
       [&] {
         nav()->serviceLocation = fx("https://127.0.0.1:" + std::to_string(closedPort) + "/invoiceService/v2/");
         nav()->setClient();
       },
       nullptr, std::string("A NAV szolgáltatása nem érhető el: ") + curl_easy_strerror(CURLE_COULDNT_CONNECT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app().closeNotifications();
    c.prepare();
    testing::internal::CaptureStderr();
    const std::string reference = issue();
    if (c.poll) c.poll();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::map<std::string, std::string>{{"NAV_" + reference, failed(reference, c.reason)}}), shown());
  }
  // The same failure of the same invoice again is not told again; a success is, as the setting says.
  app().closeNotifications();
  const int unreachable = lastSending();
  const std::string reference = sendingField("reference", unreachable);
  sql("update t_navsync set t_navsyncstatus_1=3, attempted=0, date='2000-01-01 00:00:00.000000' where t_navsync_id=" +
      std::to_string(unreachable) + ";");
  testing::internal::CaptureStderr();
  if (nav()->nextPassPolls()) cycle();
  cycle();
  testing::internal::GetCapturedStderr();
  EXPECT_LT(unreachable, lastSending());
  EXPECT_EQ((std::map<std::string, std::string>{}), shown());
}

// Without credentials every submission is refused: that is told once a run
// of the program, naming the first invoice, not at every save.
TEST_F(NavFailureNotices, MissingCredentialsAreToldOnceARun) {
  const std::string section = std::string(LASTING) + "\n[KorvanePluginNAVESzamla]\nHideWizard=1\nServiceLocation=" +
                              service->serviceLocation() + "\nLogFile=" + programLog + "\n";
  const std::string reason =
      "Nincsenek megadva a NAV belépési adatai (felhasználónév, jelszó, XML aláírókulcs, XML cserekulcs).";
  startReporting(section);
  testing::internal::CaptureStderr();
  const std::string first = issue();
  const std::string second = issue();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::map<std::string, std::string>{{"NAV_" + first, failed(first, reason)}}), shown());
  EXPECT_EQ("3 3", query("select group_concat(t_navsyncstatus_1, ' ') from t_navsync"));

  // The next start tells it again, once.
  ProgramWindowTest::start(true);
  FX::FXCURL::CA_PATH = fx(service->caFile());
  testing::internal::CaptureStderr();
  const std::string third = issue();
  const std::string fourth = issue();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ((std::map<std::string, std::string>{{"NAV_" + third, failed(third, reason)}}), shown());
  // Each token exchange with an empty login is refused, and breaks the interface's schema.
  EXPECT_EQ(4u, service->rejections().size());
  startService();
}

}
