/*
 * Walks through the first start of the program and checks what the setup wizard leaves behind. One
 * test pictures the wizard's pages and reads the outcome from the main window and the database;
 * the other opens the settings window and goes through its pages. In both, firstStart() has to run
 * before the checks, since they read the window, settings and tables it sets up.
 */
#include "SettingsWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;

namespace {

class FirstStartWalk : public Walkthrough {};

TEST_F(FirstStartWalk, TheWizardSetsUpATestCompanyWithTheOfficeCatalogue) {
  // A desktop in a language of its own: the toolkit's texts are Hungarian still.
  setenv("LC_MESSAGES", "C.UTF-8", 1);
  setenv("LANGUAGE", "en", 1);
  firstStart([&](Korvane::SetupWizard* wizard, int page) {
    shot(wizard, "wizard-" + std::to_string(page + 1));
  });
  shot(window, "main-window");
  FX::FXStatusLine* status = findWidget<FX::FXStatusLine>(window);
  ASSERT_NE(nullptr, status);
  EXPECT_EQ("Kész.", text(status->getNormalText()));
  EXPECT_GT(program.app().settings->getOwnerId(), 0);
  EXPECT_EQ("0", value("select value from t_settings where name='LIVEMODE'"));
  EXPECT_NE("0", value("select count(*) from t_product where productnr like 'IR-%'"));
}

TEST_F(FirstStartWalk, TheSettingsPagesShowWhatTheWizardSet) {
  firstStart();
  std::vector<std::string> seen;
  // Set up before the menu choice, because chooseMenu comes back only when the modal dialog has
  // ended. A failing ASSERT in here leaves the lambda, not the test.
  InsideModal inside(app(), false, [&](FX::FXTopWindow* top) {
    auto* settings = dynamic_cast<Korvane::SettingsWindow*>(top);
    ASSERT_NE(nullptr, settings);
    const struct { const char* page; const char* subPage; const char* caption; } pages[] = {
      {"Számla", "Számla adatok", "Számla adatok"}, {"Számla", "Számlakép", "Számlakép"},
      {"Számla", "Nyomtatás", "Nyomtatás"},         {"Készlet", nullptr, "Készlet beállításai"},
      {"Program", "Program beállításai", "Program beállításai"}, {"Program", "Üzenetek", "Üzenetek"},
      {"Kiegészítők", nullptr, "Kiegészítők kezelése"},
    };
    for (const auto& p : pages) {
      press(withText<FX::FXButton>(settings, p.page));
      if (p.subPage) press(withText<FX::FXButton>(settings, p.subPage));
      settings->layout();
      shot(settings, std::string("settings-") + p.caption);
      FX::FXLabel* caption = withText<FX::FXLabel>(settings, p.caption);
      // A label on a hidden page keeps its own shown flag, so its parent is asked as well.
      if (caption && caption->shown() && caption->getParent()->shown()) seen.push_back(p.caption);
      if (std::string(p.caption) == "Nyomtatás") {
        FXExt::FXPrinterList* printer = controlAfter<FXExt::FXPrinterList>(settings, "Nyomtató:");
        ASSERT_NE(nullptr, printer);
        EXPECT_EQ("file:" + prints + "/%ID.pdf", text(printer->getText()));
      }
    }
  });
  chooseMenu("Beállítások", "Beállítások");
  // If the dialog never came, the checks in the lambda would be skipped silently; this catches it.
  EXPECT_TRUE(inside.ran);
  EXPECT_EQ(7u, seen.size()) << ::testing::PrintToString(seen);
}

}
