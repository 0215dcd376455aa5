/*
 * Opens a window whose pages come partly from plug-ins and checks their order, how OK and Cancel
 * pass through them, and the focus notice. Two test plug-ins are linked into the application's
 * data folder and loaded from there. Their pages report each call on standard error and answer
 * with the number typed into their fields, so the tests capture that output and compare it as
 * text. Plug-ins must be loaded before a window is opened, since the window gathers its pages when
 * it is built.
 */
#include "FormTestSupport.h"
#include "PanelProvider.h"
#include "PanelisedWindow.h"
#include "PluginContainer.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using KorvaneTest::text;

const std::string ONE = "KorvanePluginTestPanelOne";
const std::string TWO = "KorvanePluginTestPanelTwo";

// The smallest concrete window: one page of its own and a checkAll that returns 0, so what the
// tests observe comes from the base class and the plug-in pages.
class ItemWindow : public Korvane::PanelisedWindow {
public:
  explicit ItemWindow(Korvane::Tobrel* app, FX::FXMDIClient* client)
      : PanelisedWindow(client, "Termék", app->icon_product, nullptr, FX::MDI_TRACKING, 0, 0, 600, 400) {}
  void createGUI(FX::FXComposite* page) override { new FX::FXLabel(page, "Saját oldal"); }
  int checkAll() override { return 0; }
};

class PanelisedWindowTest : public KorvaneTest::FormTest {
protected:
  // The test plug-ins, the first of the list loaded first.
  void loadPlugins(const std::vector<std::string>& order) {
    const std::string folder = std::string(app.dataFolder.text()) + "plugins";
    ASSERT_TRUE(KorvaneTest::makeFolders(folder));
    for (size_t i = 0; i < order.size(); i++) {
      // Each plug-in is made to depend on the one before it in the list, which fixes the load
      // order. For {ONE, TWO} the second file says that TWO depends on ONE, so ONE is loaded
      // first.
      const std::string depends = i > 0 ? "Depends=" + order[i - 1] + "\n" : "";
      ASSERT_TRUE(KorvaneTest::writeFile(folder + "/" + order[i] + ".plugin", "[LoadInfo]\n" + depends));
      const std::string built = std::string(KORVANE_TEST_PLUGIN_DIR) + "/lib" + order[i] + ".so";
      ASSERT_EQ(0, symlink(built.c_str(), (folder + "/lib" + order[i] + ".so").c_str())) << built;
    }
    testing::internal::CaptureStderr();
    app.loadPlugins();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(FX::FXint(order.size()), app.plugins.no());
  }
  ItemWindow* openWindow() {
    ItemWindow* item = new ItemWindow(&app, client);
    open(item);
    return item;
  }
  std::vector<std::string> pageButtons(ItemWindow* item) {
    std::vector<std::string> texts;
    // A window without plug-in pages has no button group at all, so this gives an empty list
    // instead of following a null pointer.
    if (!item->getPageButtons()) return texts;
    for (FX::FXWindow* b = item->getPageButtons()->getFirst(); b; b = b->getNext())
      texts.push_back(text(static_cast<FX::FXButton*>(b)->getText()));
    return texts;
  }
  std::vector<std::string> codeNames(ItemWindow* item) {
    std::vector<std::string> names;
    for (auto* handler : item->getHandlers()) names.push_back(text(handler->getCodeName()));
    return names;
  }
  // A page's answer field, as the user fills it in: 0 for OK, 1 for Cancel.
  FX::FXTextField* answerField(ItemWindow* item, int page, int which) {
    // Pages are counted as in the switcher, where 0 is the window's own page, so plug-in pages
    // start at 1. The two answer fields are the panel's children 1 and 2.
    FX::FXWindow* panel = item->getSwitcher()->childAtIndex(page)->getFirst();
    return static_cast<FX::FXTextField*>(panel->childAtIndex(1 + which));
  }
  // Sends the command straight to the window as if it came from its OK button. Returns what the
  // pages printed and passes the window's result back through answer.
  std::string pressed(ItemWindow* item, FX::FXSelector id, long& answer) {
    testing::internal::CaptureStderr();
    answer = item->handle(item->getOkButton(), FXSEL(FX::SEL_COMMAND, id), nullptr);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(PanelisedWindowTest, PagesFollowTheOwnPageInCollationOrderWhateverTheLoadOrder) {
  struct Case {
    std::vector<std::string> loaded;
    std::vector<std::string> codeNames;
  } cases[] = {
      {{ONE, TWO}, {TWO, TWO, ONE}},
      {{TWO, ONE}, {ONE, ONE, TWO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded[0]);
    // The previous case's plug-ins and their folder are removed completely, because symlink fails
    // when the name already exists.
    for (FX::FXint i = 0; i < app.plugins.no(); i++) delete app.plugins[i];
    app.plugins.clear();
    KorvaneTest::removeTree(std::string(app.dataFolder.text()) + "plugins");
    loadPlugins(c.loaded);
    ItemWindow* item = openWindow();
    EXPECT_EQ((std::vector<std::string>{"Alapadatok", "Árak", "Raktár", "Raktár"}), pageButtons(item));
    std::vector<std::string> names = codeNames(item);
    // Equal names keep the order of the walk, the last-loaded plug-in first.
    EXPECT_EQ(c.codeNames[1], names[1]);
    // Two pages are called "Raktár", and the name cannot decide between them. With ONE loaded
    // before TWO, the page of TWO comes first, and with the order reversed the page of ONE does.
    EXPECT_EQ(c.codeNames[2], names[2]);
    EXPECT_EQ(4, item->getSwitcher()->numChildren());
    EXPECT_EQ(item->getHandlers()[0]->getPanel(), item->getPanel(TWO.c_str()));
    EXPECT_EQ(nullptr, item->getPanel("KorvanePluginNincs"));
    if (c.loaded[0] == ONE) saveScreenshot(item, "PanelisedWindow");
    item->close(TRUE);
  }
}

TEST_F(PanelisedWindowTest, OkAndCancelReachEveryPageAndStopAtTheFirstNegativeAnswer) {
  loadPlugins({ONE, TWO});
  ItemWindow* item = openWindow();
  long answer = 0;
  EXPECT_EQ("page Árak ok\npage Raktár ok\npage Raktár ok\n", pressed(item, Korvane::DBForm::ID_OK, answer));
  EXPECT_EQ(1, answer);

  // Page 2 now refuses OK, so page 3 is not asked and the window returns -1.
  answerField(item, 2, 0)->setText("-1");
  EXPECT_EQ("page Árak ok\npage Raktár ok\n", pressed(item, Korvane::DBForm::ID_OK, answer));
  EXPECT_EQ(-1, answer);

  // The fields for OK and Cancel are separate, so the -1 on page 2 does not affect Cancel. A
  // positive 7 stops nothing, and as the answer of the last page it becomes the window's result.
  answerField(item, 3, 1)->setText("7");
  EXPECT_EQ("page Árak cancel\npage Raktár cancel\npage Raktár cancel\n",
            pressed(item, Korvane::DBForm::ID_CANCEL, answer));
  EXPECT_EQ(7, answer);
  // The window stays: its own OK and Cancel are the concrete window's.
  EXPECT_EQ(1, childCount());
}

TEST_F(PanelisedWindowTest, ShowingAPluginPageCallsItsOnFocusAndTheOwnPageNone) {
  loadPlugins({ONE, TWO});
  ItemWindow* item = openWindow();
  FX::FXWindow* raktar = item->getPageButtons()->childAtIndex(2);
  testing::internal::CaptureStderr();
  click(raktar);
  EXPECT_EQ(2, item->getSwitcher()->getCurrent());
  runEvents();
  click(item->getPageButtons()->childAtIndex(0));
  EXPECT_EQ(0, item->getSwitcher()->getCurrent());
  // One line of output for two page changes: showing "Raktár" notifies its page, and going back to
  // the window's own page notifies none.
  EXPECT_EQ("page Raktár focus\n", testing::internal::GetCapturedStderr());
}

TEST_F(PanelisedWindowTest, AWindowNoPageAcceptsHasNoPageButtonsAndItsOkAnswersZero) {
  loadPlugins({ONE});
  Korvane::Plugin::PluginModule* page = app.plugins[0]->modules[0];
  // Removing the module from the list does not free it, hence the delete on the next line. The
  // plug-in itself stays loaded but has no page left to offer.
  app.plugins[0]->modules.remove(page);
  delete page;
  ItemWindow* item = openWindow();
  EXPECT_EQ(nullptr, item->getPageButtons());
  EXPECT_EQ(2, item->getButtonRow()->numChildren());
  EXPECT_EQ(1, item->getSwitcher()->numChildren());
  // Starts at a value the window would not return by chance, so the 0 below has to come from the
  // call.
  long answer = -5;
  EXPECT_EQ("", pressed(item, Korvane::DBForm::ID_OK, answer));
  EXPECT_EQ(0, answer);
  EXPECT_EQ("", pressed(item, Korvane::DBForm::ID_CANCEL, answer));
  EXPECT_EQ(0, answer);
  EXPECT_EQ(nullptr, item->getPanel(ONE.c_str()));
}

}
