/*
 * Runs the built program once as a separate process, from its first start to its end, and checks
 * what it leaves behind. SetUp arranges an installation folder of its own, and the settings file
 * sends the program to two local servers, one for exchange rates and one for the version page. The
 * boxes are answered while it runs; after it has ended, the test compares the requests the servers
 * received, the database and the settings file.
 */
#include "DatabaseTestSupport.h"
#include "LocalHttpServer.h"
#include "OwnerRecord.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "StandIns.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <mutex>
#include <unistd.h>

using namespace KorvaneTest;

namespace {

// The built program on a fresh HOME under Xvfb, its outside services local
// HTTPS stand-ins trusted through the installation's own CA bundle.
class WindowedProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
    ASSERT_TRUE(authority.ok());
    ASSERT_TRUE(bank.ok() && versions.ok());
    const std::string share = installation.prefix() + "/share";
    // The share entry is a symbolic link, so unlink removes the link and leaves its target alone.
    // A real folder takes its place, which lets the test put in its own CA bundle without writing
    // into the build.
    ASSERT_EQ(0, unlink(share.c_str()));
    ASSERT_TRUE(makeFolders(share + "/korvane/plugins"));
    ASSERT_EQ(0, symlink(KORVANE_BUILD_PREFIX "/share/locale", (share + "/locale").c_str()));
    ASSERT_TRUE(linkUpgradeScripts(share + "/korvane/dbpatch"));
    ASSERT_TRUE(recordOwner(share + "/korvane/dbpatch"));
    for (const char* entry : {"sound", "testdata"}) {
      ASSERT_EQ(0, symlink((std::string(KORVANE_BUILD_PREFIX "/share/korvane/") + entry).c_str(),
                           (share + "/korvane/" + entry).c_str()));
    }
    ASSERT_TRUE(writeFile(share + "/korvane/cacert.pem", authority.certificatePem()));
  }

  PrivateDisplay display;
  Installation installation;
  // Declared before the servers, whose initialisers ask it for their certificates. The lock and
  // the request list also come before the bank server, because its handler uses them.
  TestCertificateAuthority authority;
  std::mutex lock;
  std::vector<HttpRequest> rateRequests;
  // Keeps each request for the test to look at later. The rates are escaped, since they travel as
  // text inside the answer's own XML, and they use a decimal comma.
  LocalHttpServer bank{[this](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    rateRequests.push_back(request);
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;401,25&lt;/Rate&gt;&lt;Rate unit=\"100\" curr=\"JPY\"&gt;"
                       "250,5&lt;/Rate&gt;");
  }, authority.issue("IP:127.0.0.1")};
  LocalHttpServer versions{[](const HttpRequest&) { return versionPage("2030.01.01"); }, authority.issue("IP:127.0.0.1")};
};

TEST_F(WindowedProgramTest, AFirstStartAsksDownloadsChecksAndEndsInOrderOnSigint) {
  writeFile(installation.settingsFile(), "[Program]\nRunWizard=false\nMNBAddress=" + bank.url("/arfolyamok") +
                                             "\nVersionAddress=" + versions.url("/verzio") + "\n");
  bool windowSeen = false;
  std::vector<std::string> answered;
  // Each pair is a box's title and the key that answers it. The titles actually met are collected
  // in `answered`, so their order can be checked as well.
  ProgramResult result = installation.runUntilWindowShows(
      {}, windowSeen,
      {{"Árfolyamok időszakos frissítése", "Return"}, {"Programfrissítés keresése", "Return"},
       {"Verziófrissítés keresése", "Return"}, {"Kilépés", "Return"}},
      answered);
  EXPECT_TRUE(windowSeen);
  EXPECT_FALSE(result.timedOut);
  // No signal together with exit code 0 means that the process ended by itself and was not killed.
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ(0, result.exitCode) << result.err;
  EXPECT_EQ((std::vector<std::string>{"Árfolyamok időszakos frissítése", "Programfrissítés keresése",
                                      "Verziófrissítés keresése", "Kilépés"}),
            answered);

  ASSERT_FALSE(rateRequests.empty());
  EXPECT_EQ(daysBack(0), dateOf(rateRequests[0]));
  std::vector<HttpRequest> checks = versions.requests();
  ASSERT_EQ(1u, checks.size());
  EXPECT_EQ("Korvane-2020.06.30 (static)", checks[0].header("User-Agent"));

  auto db = openDatabase(installation.prefix() + "/etc/Korvane.db");
  // The bank sent "401,25" for one unit, so the comma has been turned into a decimal point.
  EXPECT_EQ("401.25", text(db->query("select rate from t_currency where name='EUR'", true)));
  EXPECT_EQ(daysBack(0), text(db->query("select value from t_settings where name='LastVersionCheck'", true)));

  const std::string written = readFile(installation.settingsFile());
  // None of these keys was in the file written above, so finding them shows that the program saved
  // its settings.
  for (const char* key : {"DownloadCurrenciesAtStart=7", "CheckVersionAtStart=7", "HorizontalSplitter=",
                          "VerticalSplitter=", "ClosedInvoiceTreeNodes=", "Width=", "Height=", "X=", "Y="}) {
    EXPECT_NE(std::string::npos, written.find(key)) << key << "\n" << written;
  }
  // The line end makes this match the value 0 alone and not a number that merely starts with it.
  EXPECT_EQ(std::string::npos, written.find("HorizontalSplitter=0\n")) << written;
}

}
