/*
 * Checks that a plug-in can build three widgets for its host and that they then work in the host's
 * window and event loop. The test starts the program with the plug-in listed, finds the build
 * function in the loaded library and gets three pointers back from it. The tree is checked as
 * built, the dual list by a move command, and the monitor by a file written into its folder, whose
 * path reaches the PathTaker through the signal.
 */
#include "DatabaseTestSupport.h"
#include "FXCheckBoxTreeList.h"
#include "FXDualList.h"
#include "FXFSMonitor.h"
#include "GuiTestSupport.h"
#include "InProcessProgram.h"
#include "PluginContainer.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using KorvaneTest::text;

using BuildWidgets = void (*)(FX::FXComposite*, const char*, FX::FXGUISignal*, FXExt::FXCheckBoxTreeList**,
                              FXExt::FXDualList**, FXExt::FXFSMonitor**);

// Takes the watcher's paths.
class PathTaker : public FX::FXObject {
public:
  std::string last;
  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    if (FXSELTYPE(selector) != FX::SEL_IO_READ) return 0;
    // The receiver owns the string that comes as data: it is copied first and then deleted here.
    FX::FXString* path = static_cast<FX::FXString*>(data);
    last = text(*path);
    delete path;
    return 1;
  }
};

TEST(PluginWidgets, APlugInBuildsTheTreeTheDualListAndTheWatcherFromTheProgramsSymbols) {
  KorvaneTest::InProcessProgram program;
  if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
  program.plugin("KorvanePluginTestWidgets", "[LoadInfo]\n");
  Korvane::Tobrel& app = program.start(true);
  ASSERT_EQ(1, app.plugins.no());
  BuildWidgets build = reinterpret_cast<BuildWidgets>(dlsym(app.plugins[0]->library, "korvane_test_build_widgets"));
  ASSERT_NE(nullptr, build);

  const std::string folder = KorvaneTest::TempEnvironment::work() + "/figyelt";
  ASSERT_TRUE(KorvaneTest::makeFolders(folder));
  PathTaker taker;
  FX::FXGUISignal signal(&app, &taker, 3);
  FX::FXMainWindow* window = new FX::FXMainWindow(&app, "Bővítmény", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 400);
  FXExt::FXCheckBoxTreeList* tree = nullptr;
  FXExt::FXDualList* dual = nullptr;
  FXExt::FXFSMonitor* monitor = nullptr;
  // Building before create() lets the window create the new children along with itself.
  build(window, folder.c_str(), &signal, &tree, &dual, &monitor);
  window->create();
  window->show();
  KorvaneTest::runEvents(&app);

  EXPECT_STREQ("FXExt::FXCheckBoxTreeList", tree->getClassName());
  FXExt::FXCheckBoxTreeItem* group = static_cast<FXExt::FXCheckBoxTreeItem*>(tree->getFirstItem());
  EXPECT_EQ(2, group->checkState);
  EXPECT_EQ(1, static_cast<FXExt::FXCheckBoxTreeItem*>(group->getFirst())->checkState);

  // Index 1 is the second row; after the move one row stays behind and the moved one is row 0 of
  // the other list.
  dual->getFromList()->selectItem(1);
  dual->handle(nullptr, FXSEL(FX::SEL_COMMAND, FXExt::FXDualList::ID_MAKE_SELECTED), nullptr);
  EXPECT_EQ(1, dual->getFromList()->getNumItems());
  EXPECT_EQ("Ár", text(dual->getToList()->getItemText(0)));

  ASSERT_TRUE(KorvaneTest::writeFile(folder + "/rendelés.xml", "<rendeles/>"));
  while (taker.last.empty()) app.runOneEvent();
  EXPECT_EQ(folder + "/rendelés.xml", taker.last);
  // The monitor goes while the signal and the taker still live; the window then deletes its own
  // children.
  monitor->stop();
  delete monitor;
  delete window;
}

}
