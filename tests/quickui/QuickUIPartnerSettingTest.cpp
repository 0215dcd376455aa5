/*
 * Checks how the stored partner setting splits into id and name.
 */
#include "QuickUIContainer.h"

#include <gtest/gtest.h>

using Korvane::Plugin::QuickUI::QuickUIContainer;

namespace {

TEST(QuickUIPartnerSetting, GivesTheIdBeforeTheFirstColonAndTheNameAfterIt) {
  // Without a colon the whole text is the name, so "12" gives id 0. An id that is no number or
  // exceeds an int also gives 0, but the name stays.
  struct Case {
    const char* setting;
    int id;
    const char* name;
  } cases[] = {
    {"0:", 0, ""},
    {"12:Vevő Bt.", 12, "Vevő Bt."},
    {"Vevő Bt.", 0, "Vevő Bt."},
    {"12", 0, "12"},
    {"", 0, ""},
    {":", 0, ""},
    {"abc:Vevő", 0, "Vevő"},
    {"7:Kft.: Győr", 7, "Kft.: Győr"},
    {"99999999999:Túl nagy", 0, "Túl nagy"},
    {"-3:Negatív", -3, "Negatív"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, QuickUIContainer::partnerIdOf(c.setting)) << c.setting;
    EXPECT_EQ(c.name, std::string(QuickUIContainer::partnerNameOf(c.setting).text())) << c.setting;
  }
}

}
