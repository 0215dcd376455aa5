/*
 * Runs the rate-downloading thread with real settings and a prepared database while a local server
 * plays the rate service. The tests follow one path: the thread asks day by day backwards from
 * today until a day has rates, then stores the rates and their date in one step. Most tests call
 * run() directly on the test's own thread and look at the database and errorText afterwards. The
 * last one starts a real thread and checks how its end reaches a window, which needs a display and
 * an event loop.
 */
#include "DatabaseTestSupport.h"
#include "LocalHttpServer.h"
#include "MNBThread.h"
#include "PrivateDisplay.h"
#include "ScriptedAnswers.h"
#include "StandIns.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <string>
#include <vector>

using KorvaneTest::HttpRequest;
using KorvaneTest::HttpResponse;
using KorvaneTest::LocalHttpServer;
using KorvaneTest::TempEnvironment;
using KorvaneTest::dateOf;
using KorvaneTest::daysBack;
using KorvaneTest::ratesAnswer;
using KorvaneTest::text;

namespace {

// A started program's settings with a prepared database; the rate service is
// a local stand-in that publishes rates only for the day `publishedDay`
// before today.
class MNBThreadTest : public ::testing::Test {
protected:
  // Outlives the application object, which closes its connection to it.
  std::unique_ptr<KorvaneTest::PrivateDisplay> display;
  Korvane::Tobrel app;
  std::unique_ptr<Korvane::TobrelSettings> settings;
  TobrelDatabase* db = nullptr;
  // Counted in days before today. A test may change it before a run to move the one day that has
  // rates.
  int publishedDay = 2;
  // Guards the list of asked dates, which the server's handler appends to. The tests read the list
  // after run() has returned.
  std::mutex lock;
  std::vector<std::string> asked;
  // Records the date of each request and sends rates for the published day alone. Any other day
  // gets a well-formed answer without rates, as on a holiday, which makes the thread go on to the
  // day before.
  LocalHttpServer server{[this](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    asked.push_back(dateOf(request));
    if (dateOf(request) != daysBack(publishedDay)) return ratesAnswer("");
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;310,77&lt;/Rate&gt;&lt;Rate unit=\"100\" "
                       "curr=\"JPY\"&gt;250,5&lt;/Rate&gt;");
  }};

  void SetUp() override {
    ASSERT_TRUE(server.ok());
    std::string prefix = TempEnvironment::root() + "/inst";
    KorvaneTest::makeFolders(prefix + "/bin");
    KorvaneTest::makeFolders(prefix + "/etc");
    // The marker is set before the settings are constructed, because they receive the path markers
    // in their constructor.
    app.pathMarkers.setVariable("BINARY_DIR", (prefix + "/bin").c_str());
    settings.reset(new Korvane::TobrelSettings(&app, &app.pathMarkers));
    app.settings = settings.get();
    db = settings->database;
    ASSERT_EQ(0, KorvaneTest::usePreparedDatabase(db));
    settings->MNBAddress->setValue(server.url("").c_str());
  }

  void TearDown() override {
    // The settings are destroyed while the application they were given still exists, and the
    // application's plain pointer is then cleared so that it does not outlive them.
    settings.reset();
    app.settings = nullptr;
  }

  std::string rate(const char* code) {
    return text(db->query(FX::FXString("select rate from t_currency where name='") + code + "'", true));
  }
  std::string lastDate() { return text(settings->loadDBSetting("LastCurrencyDate", "none")); }
};

// Today and yesterday have no rates, so three requests are made and the stored date is that of two
// days ago, not today's. JPY becomes 250.5 / 100 = 2.505, while USD and HUF, absent from the
// answer, keep their rates.
TEST_F(MNBThreadTest, TheNearestPublishedDayIsStored) {
  Korvane::MNBThread thread(&app, db, nullptr);
  EXPECT_EQ(1, thread.run());
  EXPECT_EQ((std::vector<std::string>{daysBack(0), daysBack(1), daysBack(2)}), asked);
  EXPECT_EQ("310.77", rate("EUR"));
  EXPECT_EQ("2.505", rate("JPY"));
  EXPECT_EQ("224.0", rate("USD"));
  EXPECT_EQ("1.0", rate("HUF"));
  EXPECT_EQ(daysBack(2), lastDate());
  EXPECT_EQ("", text(thread.errorText));
}

// With rates published 30 days back, the search gives up after ten requests, for days 0 to 9. This
// still counts as success: run() returns 1, the old rates stay and the date of day 9 is stored.
TEST_F(MNBThreadTest, TenEmptyDaysStoreTheOldRatesAndTheTenthDay) {
  publishedDay = 30;
  Korvane::MNBThread thread(&app, db, nullptr);
  EXPECT_EQ(1, thread.run());
  EXPECT_EQ(10u, asked.size());
  EXPECT_EQ("293.0", rate("EUR"));
  EXPECT_EQ(daysBack(9), lastDate());
}

TEST_F(MNBThreadTest, AFailedDownloadStoresNothing) {
  {
    // The server is destroyed with this block, which leaves the settings pointing at an address
    // that no longer answers.
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    settings->MNBAddress->setValue(gone.url("").c_str());
  }
  settings->saveDBSetting("LastCurrencyDate", "2001-01-01");
  Korvane::MNBThread thread(&app, db, nullptr);
  EXPECT_EQ(-1, thread.run());
  EXPECT_NE("", text(thread.errorText));
  EXPECT_EQ("293.0", rate("EUR"));
  EXPECT_EQ("2001-01-01", lastDate());
}

// The rates and their date are stored together or not at all.
TEST_F(MNBThreadTest, ARefusedRateOrDateStoresNeither) {
  // One trigger refuses a rate and the other refuses the date. In either case EUR must be back at
  // 293.0 although its own update is not the refused one, which needs a common transaction around
  // all the updates.
  const char* const triggers[] = {
    "before update on t_currency when new.name='JPY'",
    "before update on t_settings when new.name='LastCurrencyDate'",
  };
  settings->saveDBSetting("LastCurrencyDate", "2001-01-01");
  for (const char* trigger : triggers) {
    ASSERT_EQ(0, db->execute(nullptr, FX::FXString("create trigger refuse ") + trigger + " begin select raise(abort, 'refused'); end;", true));
    Korvane::MNBThread thread(&app, db, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, thread.run()) << trigger;
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE("", text(thread.errorText)) << trigger;
    EXPECT_EQ("293.0", rate("EUR")) << trigger;
    EXPECT_EQ("2.26", rate("JPY")) << trigger;
    EXPECT_EQ("2001-01-01", lastDate()) << trigger;
    // Dropped so that the next round can create a trigger under the same name.
    ASSERT_EQ(0, db->execute(nullptr, "drop trigger refuse;", true));
  }
}

TEST_F(MNBThreadTest, TheServiceIsReachedThroughTheProgramsSettings) {
  ASSERT_TRUE(settings->save());
  std::string ini = KorvaneTest::readFile(TempEnvironment::root() + "/inst/etc/Korvane.ini");
  EXPECT_NE(std::string::npos, ini.find("MNBAddress=" + server.url(""))) << ini;
  EXPECT_NE(std::string::npos, ini.find("MNBNamespace=http://www.mnb.hu/webservices/")) << ini;
  // Checks that the address is written after the [Program] heading. If the heading were missing,
  // find would give npos, the largest value, and the comparison would fail.
  EXPECT_LT(ini.find("[Program]"), ini.find("MNBAddress=")) << ini;
  settings->MNBAddress->reset();
  EXPECT_EQ("https://www.mnb.hu", text(settings->MNBAddress->getValue()));
}

// A window that counts the end notifications it receives.
class RatesWindow : public FX::FXMainWindow {
  FXDECLARE(RatesWindow)
protected:
  // FXIMPLEMENT generates a function that creates the object without arguments, so this
  // constructor has to exist.
  RatesWindow() {}

public:
  // Must equal the id the thread sends with SEL_SELECTED, otherwise the map below would not route
  // the message to onRefreshed.
  enum { ID_REFRESHED = 0 };
  RatesWindow(FX::FXApp* app) : FX::FXMainWindow(app, "rates") {}
  long onRefreshed(FX::FXObject*, FX::FXSelector, void*) {
    refreshed++;
    return 1;
  }
  int refreshed = 0;
};

FXDEFMAP(RatesWindow) RatesWindowMap[] = {
  FXMAPFUNC(FX::SEL_SELECTED, RatesWindow::ID_REFRESHED, RatesWindow::onRefreshed),
};

FXIMPLEMENT(RatesWindow, FX::FXMainWindow, RatesWindowMap, ARRAYNUMBER(RatesWindowMap))

TEST_F(MNBThreadTest, AWindowIsToldOfTheEndOnTheGUIThread) {
  display.reset(new KorvaneTest::PrivateDisplay());
  if (!display->ok()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  display->use();
  int argc = 1;
  char name[] = "korvane";
  char* argv[] = {name, nullptr};
  // The qualified name calls the FXApp version of init directly. The private display must be in
  // use by now, because init connects to it.
  app.FX::FXApp::init(argc, argv);
  RatesWindow* window = new RatesWindow(&app);
  app.create();

  // A failure is told before and after its box.
  struct { const char* what; int published; bool reachable; int told; } cases[] = {
    {"a download", 0, true, 1},
    {"a failure", 0, false, 2},
  };
  for (const auto& c : cases) {
    publishedDay = c.published;
    if (!c.reachable) {
      LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
      settings->MNBAddress->setValue(gone.url("").c_str());
    }
    window->refreshed = 0;
    // The failure's box is answered.
    KorvaneTest::ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    Korvane::MNBThread thread(&app, db, window);
    thread.start();
    thread.join();
    // The thread has ended, yet the window has heard nothing: the notice waits until this thread
    // runs its event loop, which is what keeps the handler off the worker thread.
    EXPECT_EQ(0, window->refreshed) << c.what;
    // Waits up to 50 rounds of 10 ms, about half a second, and stops as soon as the count is no
    // longer 0. Both notices of a failure must therefore arrive within a single runWhileEvents
    // call, which also shows the box and has it answered.
    for (int round = 0; round < 50 && window->refreshed == 0; round++) {
      app.runWhileEvents();
      usleep(10000);
    }
    EXPECT_EQ(c.told, window->refreshed) << c.what;
    EXPECT_EQ(c.reachable, thread.errorText.empty()) << c.what;
  }
  // The failed second case must not have touched the rate stored by the first.
  EXPECT_EQ("310.77", rate("EUR"));
  delete window;
}

}
