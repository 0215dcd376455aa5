// Builds the toolkit widgets that only plug-ins use, from the program's own
// symbols: a check-box tree, a dual list and a folder watcher.

#include "FXCheckBoxTreeList.h"
#include "FXDualList.h"
#include "FXFSMonitor.h"
#include "PluginContainer.h"

namespace {

class WidgetsContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit WidgetsContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestWidgets", "Teszt elemek", "1.0", "Csak bővítmények elemei") {}

  int init() override { return 1; }
};

}

// A group tree of two levels with the child checked, a dual list with two
// available columns, and a watcher of `folder` reporting through `signal`.
extern "C" void korvane_test_build_widgets(FX::FXComposite* parent, const char* folder, FX::FXGUISignal* signal,
                                           FXExt::FXCheckBoxTreeList** tree, FXExt::FXDualList** dual,
                                           FXExt::FXFSMonitor** monitor) {
  *tree = new FXExt::FXCheckBoxTreeList(parent, nullptr, 0,
                                        FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES |
                                            FXExt::CHECKBOXTREELIST_PROPAGATE | FX::LAYOUT_FILL_X);
  FX::FXTreeItem* group = (*tree)->appendItem(nullptr, "Termékcsoportok", nullptr, nullptr, false, nullptr);
  (*tree)->appendItem(group, (*tree)->createItem("Vasáru", nullptr, nullptr, true, nullptr));
  *dual = new FXExt::FXDualList(parent, "Elérhető", "Kiválasztott", FX::LAYOUT_FILL_X);
  (*dual)->appendFromListItem("Név");
  (*dual)->appendFromListItem("Ár");
  *monitor = new FXExt::FXFSMonitor(parent->getApp(), folder, FXExt::FXFSMonitor::CLOSED_AFTER_WRITE, signal);
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new WidgetsContainer(app);
}
