#ifndef KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERWINDOW_H
#define KORVANE_PLUGIN_TEAORBROWSER_TEAORBROWSERWINDOW_H

#include "CodeBrowserWindow.h"
#include "TEAORTreeData.h"

#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace TEAORBrowser {

class TEAORBrowserContainer;

namespace UI {

// The activity-code list as a tree, downloaded when the window is made;
// the selected entry's code is copied to the clipboard.
class TEAORBrowserWindow : public CodeBrowserWindow {
  FXDECLARE(TEAORBrowserWindow)
public:
  TEAORBrowserWindow(TobrelWindow* mainWindow, TEAORBrowserContainer* container);

  // The window, its menu and key table, then the list's download.
  void create() override;

  FX::FXTreeList* getTree() const { return tree; }

protected:
  TEAORBrowserWindow() {}
  FX::FXString currentCode() const override;

private:
  FX::FXString address;
  FX::FXTreeList* tree = nullptr;
  std::vector<std::unique_ptr<TEAORTreeData>> entries;
};

}
}
}
}

#endif
