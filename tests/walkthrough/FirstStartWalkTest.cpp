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

}
