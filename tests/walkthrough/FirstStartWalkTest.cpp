#include "WalkthroughSupport.h"

using namespace KorvaneTest;

namespace {

class FirstStartWalk : public Walkthrough {};

TEST_F(FirstStartWalk, TheWizardSetsUpATestCompanyWithTheOfficeCatalogue) {
  firstStart([&](Korvane::SetupWizard* wizard, int page) {
    shot(wizard, "wizard-" + std::to_string(page + 1));
  });
  shot(window, "main-window");
  EXPECT_GT(program.app().settings->getOwnerId(), 0);
  EXPECT_EQ("0", value("select value from t_settings where name='LIVEMODE'"));
  EXPECT_NE("0", value("select count(*) from t_product where productnr like 'IR-%'"));
}

}
