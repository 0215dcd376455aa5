/*
 * Opens document and catalogue windows beside the main window, then collects the commands that
 * nothing handles, there and in the settings dialog. The windows are opened first so that their
 * buttons and menus are searched too.
 */
#include "CatalogueListWindows.h"
#include "InsideModal.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;

namespace {

class MenusWalk : public Walkthrough {};

TEST_F(MenusWalk, EveryMenuEntryAndButtonOfTheMainWindowAndTheEditorIsHandled) {
  firstStart();
  ASSERT_NE(nullptr, newOutgoingInvoice());
  for (const char* list : {"Partnerek", "Termékek", "Szolgáltatások"}) {
    chooseMenu("Beállítások", list);
    auto* opened = newest<Korvane::CatalogueListWindow>();
    ASSERT_NE(nullptr, opened) << list;
    send(opened->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  }
  // Two document windows, then a list and an editor for each catalogue.
  EXPECT_EQ(8u, children<FX::FXMDIChild>().size());
  std::vector<std::string> dead;
  deadCommands(window, "", dead);
  // Has to exist before the menu choice, which returns only after the dialog has ended.
  InsideModal settings(app(), false, [&](FX::FXTopWindow* top) { deadCommands(top, "settings", dead); });
  chooseMenu("Beállítások", "Beállítások");
  EXPECT_TRUE(settings.ran);
  EXPECT_TRUE(dead.empty()) << ::testing::PrintToString(dead);
}

}
