/*
 * Runs the built program from a fresh installation on a private display and answers its boxes by
 * their titles. One test goes through the setup wizard to its end, the other quits it against the
 * warning. After the program has ended, each test checks the titles answered, the way the program
 * ended, its standard error and the database it left behind.
 */
#include "DatabaseTestSupport.h"
#include "PrivateDisplay.h"
#include "ProgramRunner.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;

namespace {

// The built program on a fresh HOME under Xvfb, with nothing recorded yet.
class ProgramWizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no program is started
    // without a display.
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    display.use();
  }

  // Members are destroyed in reverse order, so the display outlives the installation that uses it.
  PrivateDisplay display;
  Installation installation;
};

TEST_F(ProgramWizardTest, AFirstStartShowsTheWizardOverTheMainWindowAndItsFinishStartsTheProgram) {
  bool windowSeen = false;
  std::vector<std::string> answered;
  // Each pair is a window title and the key sent to it. A pair is not used up by its first match:
  // the wizard is listed once but answered four times, once for each page.
  ProgramResult result = installation.runUntilWindowShows(
      {}, windowSeen,
      {{"Árfolyamok időszakos frissítése", "Escape"}, {"Programfrissítés keresése", "Escape"},
       {"Beállítások: NAV E-Számla", "Escape"}, {"Beállítás varázsló", "Return"}, {"Tesztadatok létrehozása", "Return"},
       {"Kilépés", "Return"}},
      answered);
  EXPECT_TRUE(windowSeen);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(0, result.exitCode) << result.err;
  // A normal start with every plug-in says nothing on standard error.
  EXPECT_EQ("", result.err);
  // The boxes are answered only once the main window shows; the online
  // invoice plug-in asks for its credentials; Enter goes through the wizard's
  // four pages, also from the fields that take the focus.
  EXPECT_EQ((std::vector<std::string>{"Árfolyamok időszakos frissítése", "Programfrissítés keresése",
                                      "Beállítások: NAV E-Számla", "Beállítás varázsló", "Beállítás varázsló",
                                      "Beállítás varázsló", "Beállítás varázsló", "Tesztadatok létrehozása", "Kilépés"}),
            answered);
  auto db = openDatabase(installation.prefix() + "/etc/Korvane.db");
  // Finishing the wizard and accepting the test data leave one active vendor and four other
  // partners; the refused wizard in the next test leaves none.
  EXPECT_EQ("1", text(db->query("select count(*) from t_partner where vendor=1 and active=1", true)));
  EXPECT_EQ("4", text(db->query("select count(*) from t_partner where vendor=0", true)));
  EXPECT_NE(std::string::npos, readFile(installation.settingsFile()).find("RunWizard=false"));
}

TEST_F(ProgramWizardTest, QuittingTheRefusedWizardEndsTheProgramWithItsMessage) {
  bool windowSeen = false;
  std::vector<std::string> answered;
  ProgramResult result = installation.runUntilWindowShows(
      {}, windowSeen,
      {{"Árfolyamok időszakos frissítése", "Escape"}, {"Programfrissítés keresése", "Escape"},
       {"Beállítások: NAV E-Számla", "Escape"}, {"Beállítás varázsló", "Escape"},
       {"Biztosan kilép a Beállítás varázslóból?", "Return"}},
      answered);
  EXPECT_TRUE(windowSeen);
  EXPECT_FALSE(result.timedOut);
  // Either a nonzero exit code or a signal satisfies this, so the test does not fix which way the
  // program ends.
  EXPECT_NE(0, result.exitCode + result.signal);
  EXPECT_NE(std::string::npos,
            result.err.find("A felhasználó kilépett a beállítás varázslóból a figyelmeztetés ellenére is."))
      << result.err;
  // The size is checked first because end() - 2 is invalid on a shorter list. Only the last two
  // titles are compared, so the earlier boxes may vary.
  ASSERT_GE(answered.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{"Beállítás varázsló", "Biztosan kilép a Beállítás varázslóból?"}),
            std::vector<std::string>(answered.end() - 2, answered.end()));
  auto db = openDatabase(installation.prefix() + "/etc/Korvane.db");
  EXPECT_EQ("0", text(db->query("select count(*) from t_partner", true)));
}

}
