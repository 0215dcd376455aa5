/*
 * Tests how a version is read from a web page and what the program does with it. The parser is
 * first run alone on literal pages; after that the whole check runs inside an in-process program
 * whose VersionAddress points at a local server. A test sets the server's reply with answer(),
 * runs check() and compares the boxes it returns, then reads the stored day back with lastCheck().
 * The program's own version is 2020.06.30, so a page counts as newer when its text sorts after
 * that.
 */
#include "DatabaseTestSupport.h"
#include "FXCURL.h"
#include "InProcessProgram.h"
#include "ScriptedAnswers.h"
#include "StandIns.h"
#include "TobrelSettings.h"
#include "VersionCheck.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace KorvaneTest;

namespace {

// The last div that has a class attribute decides, and its class must be exactly software_version:
// a second class name or a later classed div gives an empty version. The text ends at the first
// child element, so "2021.<b>01</b>.05" gives "2021.", while a page cut off in the middle still
// gives what was read up to there.
TEST(VersionOfPage, IsTheTextRightAfterTheLastClassedDivWhenItIsTheVersionElement) {
  struct Case { const char* page; const char* version; } cases[] = {
    {"<html><div class=\"software_version\">2021.01.05</div></html>", "2021.01.05"},
    {"<html><div>x</div><div class=\"software_version\">2021.01.05</div><div>y</div></html>", "2021.01.05"},
    {"<html><div class=\"software_version big\">2021.01.05</div></html>", ""},
    {"<html><div class=\"software_version\">2021.01.05</div><div class=\"other\">later</div></html>", ""},
    {"<html><div class=\"software_version\">2021.<b>01</b>.05</div></html>", "2021."},
    {"<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><div class=\"software_version\">2030.1.1</div></body></html>",
     "2030.1.1"},
    {"<html><div x:class=\"software_version\" xmlns:x=\"urn:x\">2022.02.02</div></html>", "2022.02.02"},
    {"<html><p class=\"software_version\">2099.01.01</p></html>", ""},
    {"<html><div class=\"software_version\">2021.01", "2021.01"},
    {"not xml at all", ""},
    {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.version, text(Korvane::versionOfPage(c.page))) << c.page;
}

class VersionCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
    ASSERT_TRUE(page.ok());
    ASSERT_TRUE(other.ok());
    // The settings are written before start(), so that the program comes up with the local server
    // as its version address.
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "VersionAddress=" + page.url("/verzio") + "\n");
    program.start();
    ScriptedAnswers none;
    program.app().getDB()->init();
  }

  // Sets the reply for every request from now on, until the next call. The server's handler reads
  // the same field, hence the lock.
  void answer(const HttpResponse& response) {
    std::lock_guard<std::mutex> hold(lock);
    next = response;
  }
  std::string lastCheck() { return text(program.app().settings->loadDBSetting("LastVersionCheck", "(never)")); }

  // Runs the check in the form given and answers the boxes it shows.
  std::vector<AskedBox> check(bool requested) {
    // The scripted OK has to be in scope while checkVersion runs, since the boxes are shown from
    // inside that call. A non-null pointer marks a check the user asked for, null one that the
    // program makes by itself.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    int data = 1;
    Korvane::checkVersion(&program.app(), requested ? &data : nullptr);
    return answers.asked;
  }

  InProcessProgram program;
  // The lock and the reply are declared before the server whose handler uses them. Members are
  // destroyed in reverse order, so the server goes first.
  std::mutex lock;
  HttpResponse next = versionPage("2020.06.30");
  LocalHttpServer page{[this](const HttpRequest&) {
    std::lock_guard<std::mutex> hold(lock);
    return next;
  }};
  // No setting points here. Its request list shows whether reading a page made the program fetch
  // something else.
  LocalHttpServer other{[](const HttpRequest&) { return versionPage("2099.12.31"); }};
};

TEST_F(VersionCheckTest, ANewerVersionIsAnnouncedInBothFormsAndTheDayRecorded) {
  answer(versionPage("2021.01.05"));
  for (bool requested : {false, true}) {
    // Puts an old day back before each form, so that the second pass can't succeed on the day the
    // first one stored.
    program.app().settings->saveDBSetting("LastVersionCheck", "2001-01-01");
    std::vector<AskedBox> boxes = check(requested);
    ASSERT_EQ(1u, boxes.size()) << requested;
    EXPECT_EQ(FXExt::FXPrompt::Warning, boxes[0].kind);
    EXPECT_EQ("Verziófrissítés keresése", boxes[0].caption);
    EXPECT_EQ("A www.zentrik.hu/korvane oldalon megjelent a 2021.01.05 verzió!", boxes[0].text);
    EXPECT_EQ(daysBack(0), lastCheck());
  }
  std::vector<HttpRequest> requests = page.requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("GET", requests[0].method);
  EXPECT_EQ("/verzio", requests[0].target);
  EXPECT_EQ("Korvane-2020.06.30 (static)", requests[0].header("User-Agent"));
}

TEST_F(VersionCheckTest, TheProgramsOwnOrAnOlderVersionIsToldOnlyOnRequest) {
  // The empty text and "2020.06.3" count as older too: each is a beginning of "2020.06.30", and a
  // shorter beginning sorts before the longer text.
  for (const char* version : {"2020.06.30", "2020.06.29", "", "2020.06.3"}) {
    answer(versionPage(version));
    EXPECT_TRUE(check(false).empty()) << version;
    std::vector<AskedBox> boxes = check(true);
    ASSERT_EQ(1u, boxes.size()) << version;
    EXPECT_EQ(FXExt::FXPrompt::Information, boxes[0].kind);
    EXPECT_EQ("Ön a legfrissebb Korvane programverzióval rendelkezik!", boxes[0].text);
    EXPECT_EQ(daysBack(0), lastCheck());
  }
  // Text order, not dates: a one-digit month sorts after every two-digit one.
  answer(versionPage("2020.6.1"));
  ASSERT_EQ(1u, check(false).size());
}

TEST_F(VersionCheckTest, AFailedOrRefusedFetchRecordsNothingAndSaysSoWhenAsked) {
  struct Case { const char* what; int status; bool closed; } cases[] = {
    {"not found", 404, false}, {"server error", 500, false}, {"redirect loop end", 304, false},
    {"no server", 200, true},
  };
  for (const Case& c : cases) {
    program.app().settings->saveDBSetting("LastVersionCheck", "2001-01-01");
    // The body offers a newer version on purpose: if the status were ignored, an announcement
    // would appear instead of the error.
    HttpResponse response = versionPage("2099.01.01");
    response.status = c.status;
    answer(response);
    // The address is not put back afterwards, so the case with the closed port has to stay last in
    // the table.
    if (c.closed) program.app().settings->VersionAddress->setValue("http://127.0.0.1:1/verzio");
    std::vector<AskedBox> quiet = check(false);
    std::vector<AskedBox> requested = check(true);
    // A fetch that failed is always told; an error page only when asked.
    ASSERT_EQ(c.closed ? 1u : 0u, quiet.size()) << c.what;
    ASSERT_EQ(1u, requested.size()) << c.what;
    EXPECT_EQ(FXExt::FXPrompt::Error, requested[0].kind);
    EXPECT_EQ("Verziófrissítés keresése", requested[0].caption);
    // Only the beginning is compared here, as the rest of the message depends on how the fetch
    // failed. For an error status the full text is known and is compared below.
    EXPECT_EQ(0u, requested[0].text.find("Hiba történt a letöltés során!\nA hibaüzenet:")) << requested[0].text;
    if (!c.closed) {
      EXPECT_EQ("Hiba történt a letöltés során!\nA hibaüzenet:HTTP " + std::to_string(c.status), requested[0].text);
    }
    EXPECT_EQ("2001-01-01", lastCheck()) << c.what;
  }
}

TEST_F(VersionCheckTest, APageOfOutsideInputExpandsNoEntityAndFetchesNothingElse) {
  // The file holds a version newer than the program's, as do the other server's page and the
  // internal entity. Had an entity been expanded, the box would be a Warning with 2099.12.31 and
  // not the Information one.
  const std::string secret = TempEnvironment::root() + "/secret.txt";
  writeFile(secret, "2099.12.31");
  const std::string pages[] = {
    "<!DOCTYPE html [<!ENTITY v SYSTEM \"file://" + secret + "\">]><html><div class=\"software_version\">&v;</div></html>",
    "<!DOCTYPE html [<!ENTITY v SYSTEM \"" + other.url("/v") + "\">]><html><div class=\"software_version\">&v;</div></html>",
    "<!DOCTYPE html SYSTEM \"" + other.url("/dtd") + "\"><html><div class=\"software_version\">&v;</div></html>",
    "<!DOCTYPE html [<!ENTITY v \"2099.12.31\">]><html><div class=\"software_version\">&v;</div></html>",
  };
  for (const std::string& body : pages) {
    HttpResponse response;
    response.body = body;
    answer(response);
    EXPECT_TRUE(check(false).empty()) << body;
    std::vector<AskedBox> boxes = check(true);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(FXExt::FXPrompt::Information, boxes[0].kind) << body;
  }
  EXPECT_TRUE(other.requests().empty());
}

TEST_F(VersionCheckTest, DamagedOrHugePagesAreNoNewerVersion) {
  // The only classed div comes first and holds an older version, so reading all 50 MiB must still
  // end without an announcement.
  std::string huge = "<html><div class=\"software_version\">2020.01.01</div>";
  huge.reserve(50u << 20);
  while (huge.size() < (50u << 20)) huge += "<p>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</p>";
  huge += "</html>";
  // The last body needs its explicit length, because a plain literal would end at the embedded
  // NUL. It is split after \0 since "\02099" would be read as the octal escape \020 followed by
  // "99".
  const std::string bodies[] = {"{\"version\": \"2099.01.01\"}", "<html><div class=\"software_", huge,
                                std::string("<html><div class=\"software_version\">2020\0" "2099</div></html>", 54)};
  for (const std::string& body : bodies) {
    HttpResponse response;
    response.body = body;
    answer(response);
    std::vector<AskedBox> boxes = check(false);
    // On a loaded machine the huge page may outlast the time-out: that is a
    // failed fetch and its box, never an announcement.
    if (body.size() == huge.size()) {
      ASSERT_GE(1u, boxes.size());
      if (!boxes.empty()) {
        EXPECT_EQ(FXExt::FXPrompt::Error, boxes[0].kind);
      }
    } else {
      EXPECT_TRUE(boxes.empty()) << body.substr(0, 40);
    }
  }
}

TEST_F(VersionCheckTest, AServerOfAnUnknownAuthorityIsAFailedFetch) {
  // Two authorities are needed: the bundle holds a valid certificate, but of the one that did not
  // issue the server's. The fetch thus fails over the issuer and not over an unreadable bundle.
  TestCertificateAuthority trusted, unknown;
  ASSERT_TRUE(trusted.ok() && unknown.ok());
  LocalHttpServer secure([](const HttpRequest&) { return versionPage("2099.01.01"); }, unknown.issue("IP:127.0.0.1"));
  const std::string bundle = TempEnvironment::root() + "/cacert.pem";
  writeFile(bundle, trusted.certificatePem());
  const FX::FXString previous = FX::FXCURL::CA_PATH;
  FX::FXCURL::CA_PATH = bundle.c_str();
  program.app().settings->VersionAddress->setValue(secure.url("/verzio").c_str());
  std::vector<AskedBox> boxes = check(false);
  // CA_PATH is static and outlives this test. It is restored before the assertions, because a
  // failing ASSERT returns at once and would leave the test bundle set.
  FX::FXCURL::CA_PATH = previous;
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FXExt::FXPrompt::Error, boxes[0].kind);
  EXPECT_EQ("(never)", lastCheck());
}

}
