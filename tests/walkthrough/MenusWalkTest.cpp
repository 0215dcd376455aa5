#include "CatalogueListWindows.h"
#include "InsideModal.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;

namespace {

class MenusWalk : public Walkthrough {
protected:
  static bool handles(FX::FXObject* target, FX::FXSelector selector) {
    for (const FX::FXMetaClass* kind = target->getMetaClass(); kind; kind = kind->getBaseClass())
      if (kind->search(FXSEL(FX::SEL_COMMAND, selector))) return true;
    return false;
  }
  // Every command widget under `in` (menu panes of buttons and cascades
  // included) whose target has no command handler for its message.
  void deadCommands(FX::FXWindow* in, const std::string& path, std::vector<std::string>& dead) {
    for (FX::FXWindow* w = in->getFirst(); w; w = w->getNext()) {
      std::string here = path;
      if (auto* label = dynamic_cast<FX::FXLabel*>(w)) here += "/" + text(label->getText());
      const bool command = dynamic_cast<FX::FXMenuCommand*>(w) || (dynamic_cast<FX::FXButton*>(w) && !dynamic_cast<FX::FXMenuButton*>(w));
      // The child-window area hands its commands to the active window.
      const bool forwarded = w->getTarget() && w->getTarget()->isMemberOf(FXMETACLASS(FX::FXMDIClient));
      if (command && w->getTarget() && !forwarded &&
          !handles(w->getTarget(), w->getSelector()))
        dead.push_back(here + " [" + w->getClassName() + " " + std::to_string(w->getSelector()) + " " + text(w->getParent()->getClassName()) + "] -> " + w->getTarget()->getClassName());
      if (command && !w->getTarget()) dead.push_back(here + " -> (none)");
      FX::FXPopup* pane = nullptr;
      if (auto* title = dynamic_cast<FX::FXMenuTitle*>(w)) pane = title->getMenu();
      if (auto* cascade = dynamic_cast<FX::FXMenuCascade*>(w)) pane = cascade->getMenu();
      if (auto* button = dynamic_cast<FX::FXMenuButton*>(w)) pane = button->getMenu();
      if (pane) deadCommands(pane, here, dead);
      deadCommands(w, here, dead);
    }
  }
};

TEST_F(MenusWalk, EveryMenuEntryAndButtonOfTheMainWindowAndTheEditorIsHandled) {
  firstStart();
  auto* drafts = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Nyitott számlák", "Kimenő"});
  ASSERT_NE(nullptr, drafts);
  send(drafts->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  ASSERT_NE(nullptr, newest<Korvane::InvoiceDataWindow>());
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
  InsideModal settings(app(), false, [&](FX::FXTopWindow* top) { deadCommands(top, "settings", dead); });
  chooseMenu("Beállítások", "Beállítások");
  EXPECT_TRUE(settings.ran);
  EXPECT_TRUE(dead.empty()) << ::testing::PrintToString(dead);
}

}
