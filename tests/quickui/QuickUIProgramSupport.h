#ifndef KORVANE_TEST_QUICKUIPROGRAMSUPPORT_H
#define KORVANE_TEST_QUICKUIPROGRAMSUPPORT_H

#include "../editor/EditorTestSupport.h"
#include "IncomingProductWindow.h"
#include "QuickIncomingInvoiceTable.h"
#include "QuickUIContainer.h"
#include "QuickUITestSupport.h"
#include "WidgetActions.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <string>

namespace KorvaneTest {

// The started program with the stock, product-group and quick stock
// plug-ins in its plug-in folder, over the stock tests' catalogue and two
// product groups; the owner is partner 1, "Vevő Bt." partner 2.
class QuickProgramTest : public EditorWindowTest {
protected:
  void SetUp() override {
    EditorWindowTest::SetUp();
    if (IsSkipped()) return;
    for (const char* name : {"KorvanePluginInventory", "KorvanePluginProductGroup", "KorvanePluginQuickUI"})
      installPlugin(program.dataFolder(), name);
    withPlugins = true;
  }
  void TearDown() override {
    EditorWindowTest::TearDown();
    EXPECT_TRUE(stray.asked.empty()) << stray.asked.front().caption;
  }

  // `settings` is more of the Program section, then other sections.
  void startQuick(const std::string& settings = "") {
    start(settings);
    sql(STOCK_CATALOGUE);
    sql(QUICK_GROUPS);
  }

  Korvane::Plugin::QuickUI::QuickUIContainer* quick() {
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<Korvane::Plugin::QuickUI::QuickUIContainer*>(app().plugins[i])) return found;
    return nullptr;
  }
  // The entry of the main window's new-document menu that shows `text`.
  FX::FXMenuCommand* entry(const std::string& text) {
    return withText<FX::FXMenuCommand>(window->getNewDocumentPane(), text);
  }
  // Chooses the entry as a click on it does.
  void choose(const std::string& text) {
    FX::FXMenuCommand* command = entry(text);
    ASSERT_NE(nullptr, command) << text;
    command->getTarget()->handle(command, FXSEL(FX::SEL_COMMAND, command->getSelector()), nullptr);
    runEvents();
  }
  using EditorWindowTest::choose;

  // Types `text` into a search combo key by key and lets the typing pause run out.
  void typeSearch(FXExt::FXSmartCombo* combo, const std::string& text) {
    for (char c : text) keyStroke(combo->getTextField(), FX::FXint((unsigned char)c), std::string(1, c).c_str());
    fireTimeout(&app(), combo, FXExt::FXSmartCombo::ID_LOAD_TIMER);
    runEvents();
  }
  // Picks the row `id` of the combo's list, as a click in it does.
  void pick(FXExt::FXSmartCombo* combo, const char* id) {
    ASSERT_TRUE(combo->getList()->setSelectedItemId(id)) << id;
    combo->handle(combo->getList(), FXSEL(FX::SEL_COMMAND, FXExt::FXSmartCombo::ID_LIST), nullptr);
    runEvents();
  }

  std::string stock() { return query(STOCK_BY_PRODUCT); }

  // Answers, with its refusing button, any box that a test did not expect.
  ScriptedAnswers stray;
};

}

#endif
