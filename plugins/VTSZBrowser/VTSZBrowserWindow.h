#ifndef KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERWINDOW_H
#define KORVANE_PLUGIN_VTSZBROWSER_VTSZBROWSERWINDOW_H

#include "CodeBrowserWindow.h"

namespace Korvane {

class OnDemandTreeBrowser;

namespace Plugin {
namespace VTSZBrowser {

class VTSZBrowserContainer;

namespace UI {

// The tariff list as a tree whose levels are downloaded when first opened;
// the selected entry's code is copied to the clipboard.
class VTSZBrowserWindow : public CodeBrowserWindow {
  FXDECLARE(VTSZBrowserWindow)
public:
  VTSZBrowserWindow(TobrelWindow* mainWindow, VTSZBrowserContainer* container);

  OnDemandTreeBrowser* getTree() const { return tree; }

protected:
  VTSZBrowserWindow() {}
  FX::FXString currentCode() const override;

private:
  OnDemandTreeBrowser* tree = nullptr;
};

}
}
}
}

#endif
